/*
 * Defines the record support and the codec of the rows.
 */
#include "content/dorvel_data_list.h"

namespace kivra {

KIVRA_DEFINE_LARGE_RECORD(DorvelDataList);
KIVRA_DEFINE_CODEC(DorvelDataList);

}  // namespace kivra
