#pragma once

#include "base/json.h"
#include "content/boxed.h"
#include "content/dorvel_link_parameter.h"
#include "content/large_record.h"

namespace kivra {

/// One choosable item: a quick reply, an FAQ option or an entry of a voice-command menu. It goes back whole when
/// chosen.
struct DorvelLinkList {
    std::optional<qint64> lAction;  ///< What choosing it does.
    std::optional<QString> lText;   ///< The title, and the customer's bubble.
    std::optional<QString> lAlt;    ///< The bubble of action 1, and the message on the web channel.
    std::optional<QString> lUrl;    ///< Opened by action 4.
    std::optional<QString> lReply;
    std::optional<QString> lCustomerAction;
    std::optional<QString> lIntent;
    std::optional<QString> lSecondBotIntent;
    Boxed<DorvelLinkParameter> lParameter;
    KIVRA_JSON(lAction, lText, lAlt, lUrl, lReply, lCustomerAction, lIntent, lSecondBotIntent, lParameter)

    // The client's own: these never travel.
    bool isNeedRemoveMenu = true;  ///< Whether choosing it clears the menu above the input bar.
    bool isHideIndicator = false;  ///< Whether it is sent without showing the typing dots.
};

KIVRA_EXTERN_CODEC(DorvelLinkList);

}  // namespace kivra
