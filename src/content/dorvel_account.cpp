/*
 * Holds the one-time definitions behind the account record and its codec.
 */
#include "content/dorvel_account.h"

namespace kivra {

KIVRA_DEFINE_LARGE_RECORD(DorvelAccount);
KIVRA_DEFINE_CODEC(DorvelAccount);

}  // namespace kivra
