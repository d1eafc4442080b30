#pragma once

#include "content/dorvel_content.h"
#include "content/mock_web_info.h"

namespace kivra {

/// A measured notice, and the record that it came from.
struct NoticesInput {
    MockWebInfo info;
    DorvelContent content;
};

}  // namespace kivra
