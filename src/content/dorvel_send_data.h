#pragma once

#include "base/json.h"

namespace kivra {

/// The parameter of a `DorvelSendData`.
struct DorvelSendDataParameter {
    std::optional<QString> intent;
    KIVRA_JSON(intent)
};

/// Kept with its content, and never read.
struct DorvelSendData {
    std::optional<QString> secondBotIntent;
    std::optional<DorvelSendDataParameter> parameter;
    KIVRA_JSON(secondBotIntent, parameter)
};

}  // namespace kivra
