#pragma once

#include "content/boxed.h"
#include "content/dorvel_content.h"

namespace kivra {

/// What an FAQ row shows.
struct FaqReplyOptionType {
    enum Mode { showReply, showText, showList };

    Mode mode = showText;
    qint64 index = 0;  ///< For `showReply`: the chosen one of the content's `linkList`.

    bool operator==(const FaqReplyOptionType &) const = default;
};

struct FaqReplyOptionModel {
    FaqReplyOptionType type;
    Boxed<DorvelContent> content;
};

}  // namespace kivra
