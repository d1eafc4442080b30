#pragma once

#include "base/json.h"

namespace kivra {

/// One way in which the speech service understood the customer. It is passed on to the bot.
struct AlternativeData {
    std::optional<double> confidence;
    std::optional<QString> content;
    std::optional<QString> content_with_tag;
    KIVRA_JSON(confidence, content, content_with_tag)

    bool operator==(const AlternativeData &) const = default;
};

}  // namespace kivra
