#pragma once

#include "base/json.h"

namespace kivra {

/// A titled date. Kept with its content, and never shown.
struct DorvelDateCard {
    std::optional<QString> dcTitle;
    std::optional<QString> dcDate;
    KIVRA_JSON(dcTitle, dcDate)
};

/// The time and place of an event. Kept with its content, and never shown.
struct DorvelDateView {
    std::optional<QString> dVtitle;
    std::optional<QString> dVDateStart;
    std::optional<QString> dVDateEnd;
    std::optional<QString> dVDateTime;
    std::optional<QString> dVPlace;
    KIVRA_JSON(dVtitle, dVDateStart, dVDateEnd, dVDateTime, dVPlace)
};

}  // namespace kivra
