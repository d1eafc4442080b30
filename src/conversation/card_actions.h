/// What a tap on a card's button or note asks of the chat, as plain values: the chat screen carries them out.
#pragma once

#include "base/dependencies.h"
#include "content/dorvel_card.h"
#include "services/transfer/send_msg_param_type.h"

#include <kivra/sdk_objects.h>

namespace kivra {

/// A message for the transfer service.
struct TransferSend {
    std::optional<QString> message;
    QString type;  ///< "1" or "2".
    bool hideIndicator = false;
    SendMsgParamType parameterType;
    bool operator==(const TransferSend &) const = default;
};

/// A message for the web service.
struct WebSend {
    QString message;
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> parameter;  ///< The link's parameter record as JSON text.
    bool operator==(const WebSend &) const = default;
};

/// The analytics event of a banner button.
struct TrackedAction {
    QString name;
    QVariantMap data;
    bool operator==(const TrackedAction &) const = default;
};

struct CardTapPlan {
    std::optional<QString> customerEcho;  ///< Shown as the customer's bubble; already sent by the plan.
    std::optional<QString> botText;       ///< Shown as the assistant's bubble.
    std::optional<TransferSend> transfer;
    std::optional<WebSend> web;
    std::optional<QString> openAddress;  ///< Handed to the opener, which refuses what is no web address.
    bool closesAfterOpening = false;
    std::optional<QString> clipboard;
    std::optional<QString> share;
    std::optional<QString> htmlAnswer;    ///< Shown in the chat as the assistant's page; nothing is sent.
    std::optional<QString> downloadPage;  ///< The host opens its download page there.
    std::optional<TrackedAction> tracked;
    bool clearsMenu = false;
    bool operator==(const CardTapPlan &) const = default;
};

/// The plan for a tap on a card's button, or nothing when the tap names no button of the card.
std::optional<CardTapPlan> planCardTap(const DorvelCard &card, const Dependencies &tap, NetworkEnvironment channel,
                                       const QString &downloadPageAddress);

/// The cards with the note of one of them opened or closed; nothing when the index is outside the list.
std::optional<QList<DorvelCard>> toggledNote(const QList<DorvelCard> &cards, qsizetype index);

}  // namespace kivra
