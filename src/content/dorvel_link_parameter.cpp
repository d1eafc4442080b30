/*
 * Defines the record support and the codec of link parameters.
 */
#include "content/dorvel_link_parameter.h"

namespace kivra {

KIVRA_DEFINE_LARGE_RECORD(DorvelLinkParameter);
KIVRA_DEFINE_CODEC(DorvelLinkParameter);

}  // namespace kivra
