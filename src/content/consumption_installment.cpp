/*
 * Holds the one-time definitions behind both instalment records and the outer record's codec.
 */
#include "content/consumption_installment.h"

namespace kivra {

KIVRA_DEFINE_LARGE_RECORD(ReturnMap);
KIVRA_DEFINE_LARGE_RECORD(ConsumptionInstallment);
KIVRA_DEFINE_CODEC(ConsumptionInstallment);

}  // namespace kivra
