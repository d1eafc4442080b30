#pragma once

#include "base/json.h"

namespace kivra {

/// A reminder that a payment is due or overdue.
struct DorvelCountdownCard {
    std::optional<QString> cdcType;
    std::optional<QString> cdcTitle;
    std::optional<QString> cdcImage;
    std::optional<QString> cdcDigit;  ///< The days that are left.
    KIVRA_JSON(cdcType, cdcTitle, cdcImage, cdcDigit)

    bool isDue() const { return cdcType == QLatin1String("1"); }
};

}  // namespace kivra
