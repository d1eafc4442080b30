#pragma once

#include "base/json.h"

namespace kivra {

/// An opaque value that the server hands out with a form and gets back with the form's answer.
struct DorvelParameter {
    std::optional<QString> passing;
    KIVRA_JSON(passing)
};

}  // namespace kivra
