/*
 * Defines the codec that the header declares for choosable items.
 */
#include "content/dorvel_link_list.h"

namespace kivra {

KIVRA_DEFINE_CODEC(DorvelLinkList);

}  // namespace kivra
