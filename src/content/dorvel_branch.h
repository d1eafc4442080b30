#pragma once

#include "base/json.h"

namespace kivra {

/// A district in which a branch can be picked.
struct DorvelArea {
    std::optional<QString> area;
    std::optional<QString> cityAndArea;  ///< Contains its city, and is contained in its branches' addresses.
    KIVRA_JSON(area, cityAndArea)
};

/// A branch at which a card can be collected.
struct DorvelBranch {
    std::optional<QString> branchName;
    std::optional<QString> addr;
    KIVRA_JSON(branchName, addr)
};

}  // namespace kivra
