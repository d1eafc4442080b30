/*
 * Turns a tap on a card into a `CardTapPlan` without carrying any of it out. `planCardTap` checks
 * the tapped index, then lets the link's `clAction` choose the echo, address, clipboard text or
 * page, while `send` adds the message for the active channel. The intent "newkvaopen" is handled
 * before that and returns early. Tracking and menu clearing follow the switch, so they apply to
 * each action that goes through it. `toggledNote` is independent of this and works on a copy of
 * the cards.
 */
#include "conversation/card_actions.h"

#include "base/text.h"

#include <QJsonDocument>

namespace kivra {
namespace {

constexpr qint64 openAddress = 4;
constexpr qint64 htmlAnswer = 10;
constexpr qint64 faqQuery = 11;
constexpr qint64 silentSend = 16;
constexpr qint64 copyText = 21;
constexpr qint64 shareText = 100;

/// Sends the link on the active channel: the web service gets its parts, the transfer service the whole link.
void send(CardTapPlan &plan, const DorvelCLink &link, NetworkEnvironment channel)
{
    // On this channel the plan gets no message from here; the echo and other effects set by the
    // caller remain.
    if (channel == NetworkEnvironment::app)
        return;
    if (channel == NetworkEnvironment::web) {
        std::optional<QString> parameter;
        if (link.clParameter)
            parameter = QString::fromUtf8(
                QJsonDocument(json::encode(*link.clParameter).toObject()).toJson(QJsonDocument::Compact));
        plan.web = WebSend{orEmpty(link.clAlt), link.clIntent, link.clSecondBotIntent, parameter};
        return;
    }
    // An `faqQuery` link goes out as type "1", every other link that comes through here as "2".
    plan.transfer =
        TransferSend{.type = link.clAction == faqQuery ? "1" : "2", .parameterType = SendMsgParamType::cLink(link)};
}

}  // namespace

std::optional<CardTapPlan> planCardTap(const DorvelCard &card, const Dependencies &tap, NetworkEnvironment channel,
                                       const QString &downloadPageAddress)
{
    const QList<DorvelCLink> links = card.cLinkList.value_or(QList<DorvelCLink>());
    if (!tap.cardBtnIndexPath || *tap.cardBtnIndexPath < 0 || *tap.cardBtnIndexPath >= links.size())
        return std::nullopt;
    const qsizetype button = *tap.cardBtnIndexPath;
    const DorvelCLink &link = links[button];
    CardTapPlan plan;

    // Compared in lower case, so any capitalisation matches. The early return leaves the echo and
    // tracking empty and `clearsMenu` false.
    if (link.clIntent && link.clIntent->toLower() == "newkvaopen") {
        plan.transfer = TransferSend{.message = link.clIntent,
                                     .type = "1",
                                     .parameterType = SendMsgParamType::normal({.intent = link.clIntent})};
        plan.downloadPage = downloadPageAddress;
        return plan;
    }

    // An absent text becomes an empty echo, so `customerEcho` is set even then.
    const auto echo = [&](const std::optional<QString> &text) { plan.customerEcho = orEmpty(text); };
    switch (link.clAction.value_or(0)) {
    case 2:
        echo(link.clText);
        send(plan, link, channel);
        break;
    case openAddress:
        // Without an address nothing opens and `closesAfterOpening` stays false, but the echo and
        // the message still go out.
        if (link.clUrl && !link.clUrl->isEmpty()) {
            plan.openAddress = link.clUrl;
            plan.closesAfterOpening = link.clParameter && link.clParameter->closeSdk == true;
        }
        echo(link.clAlt);
        send(plan, link, channel);
        break;
    case htmlAnswer:
        echo(link.clText);
        plan.htmlAnswer = orEmpty(link.clAlt);
        break;
    case faqQuery: {
        // A copy, because the card's link is const. It keeps its `clAction`, by which `send` picks
        // type "1".
        DorvelCLink query = link;
        query.identifierKey.value = newCardLinkKey();
        query.faqId = link.clAlt;
        query.intent = "queryFaqById";
        query.clDisable.reset();
        send(plan, query, channel);
        break;
    }
    case silentSend:
        send(plan, link, channel);
        break;
    case copyText: {
        plan.clipboard = link.clParameter ? orEmpty(link.clParameter->copyText) : QString();
        const QString hint = link.clParameter ? orEmpty(link.clParameter->hintMsg) : QString();
        if (!hint.isEmpty())
            plan.botText = hint;
        send(plan, link, channel);
        break;
    }
    case shareText:
        echo(link.clAlt);
        if (link.clParameter && link.clParameter->notifyText)
            plan.share = link.clParameter->notifyText;
        // Set directly instead of through `send`, so the transfer message is planned whatever the
        // channel.
        plan.transfer = TransferSend{.type = "2", .parameterType = SendMsgParamType::cLink(link)};
        break;
    default:
        echo(link.clAlt);
        send(plan, link, channel);
        break;
    }

    if (!orEmpty(link.clCustomerAction).isEmpty()) {
        // Buttons are counted from 1 here: index 0 gives "btn.1.click". The same name is also a
        // key in the event's data.
        const QString name = QString("app.pxw.kv.banner.endcard.btn.%1.click").arg(button + 1);
        plan.tracked = TrackedAction{name, {{name, "1"}, {"app.pxw.kv.process", orEmpty(link.clText)}}};
    }
    plan.clearsMenu = link.clAction != shareText;
    return plan;
}

std::optional<QList<DorvelCard>> toggledNote(const QList<DorvelCard> &cards, qsizetype index)
{
    if (index < 0 || index >= cards.size())
        return std::nullopt;
    QList<DorvelCard> changed = cards;
    // A card without a note is no failure: the list comes back unchanged, and only a bad index
    // gives nothing.
    if (changed[index].annoModel)
        changed[index].annoModel->isOpen = !changed[index].annoModel->isOpen;
    return changed;
}

}  // namespace kivra
