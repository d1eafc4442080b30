#pragma once

#include "base/json.h"

namespace kivra {

/// The left and right groups of labels on a fund card.
struct DorvelFundText {
    std::optional<QString> lLabel;
    std::optional<QString> lContent;
    std::optional<QString> lSubContent;
    std::optional<QString> rLabel;
    std::optional<QString> rContent1;
    std::optional<QString> rContent2;
    std::optional<QString> rSubContent1;
    std::optional<QString> rSubContent2;
    KIVRA_JSON(lLabel, lContent, lSubContent, rLabel, rContent1, rContent2, rSubContent1, rSubContent2)
};

}  // namespace kivra
