#pragma once

#include "net/request.h"

namespace kivra {

/// The side of a web-channel request on which nothing travels.
struct NothingSent {
    KIVRA_JSON()
};

}  // namespace kivra
