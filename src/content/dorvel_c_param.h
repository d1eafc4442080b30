#pragma once

#include "base/json.h"

namespace kivra {

/// One point of a history: `rate` and `date` for a fund, the others for an exchange rate.
struct DorvelCParam {
    std::optional<double> rate;
    std::optional<QString> date;
    std::optional<double> sellRate;
    std::optional<double> buyRate;
    std::optional<QString> exRateDate;  ///< As "yyyy/MM/dd".
    KIVRA_JSON(rate, date, sellRate, buyRate, exRateDate)
};

}  // namespace kivra
