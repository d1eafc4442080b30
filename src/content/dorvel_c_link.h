#pragma once

#include "base/json.h"
#include "content/boxed.h"
#include "content/dorvel_link_parameter.h"
#include "content/large_record.h"

namespace kivra {

/// A new UUID, "+" and the seconds since 1970.
QString newCardLinkKey();

/// One button of a card. It goes back whole when tapped.
struct DorvelCLink {
    json::Generated<QString> identifierKey{newCardLinkKey()};
    std::optional<qint64> clAction;  ///< What tapping it does.
    std::optional<QString> clText;
    std::optional<QString> clAlt;
    std::optional<QString> clReply;
    std::optional<QString> clUrl;
    std::optional<QString> clCustomerAction;
    std::optional<QString> clClick;
    std::optional<QString> clIntent;
    std::optional<QString> clSecondBotIntent;
    Boxed<DorvelLinkParameter> clParameter;
    std::optional<qint64> clClickCount;
    std::optional<bool> waitFlag;
    std::optional<QString> faqId;
    std::optional<QString> intent;
    std::optional<QString> clDisable;
    KIVRA_JSON(identifierKey, clAction, clText, clAlt, clReply, clUrl, clCustomerAction, clClick, clIntent,
               clSecondBotIntent, clParameter, clClickCount, waitFlag, faqId, intent, clDisable)

    QString title() const { return clText.value_or(clAlt.value_or(QString())); }
};

KIVRA_EXTERN_CODEC(DorvelCLink);

}  // namespace kivra
