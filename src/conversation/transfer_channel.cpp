#include "conversation/transfer_channel.h"

#include "base/console.h"
#include "content/dorvel_content_type.h"
#include "content/text_bounds.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace kivra {

TransferChannel::TransferChannel(ChatSession &session, ChatHistory &history, QObject *parent)
    : QObject(parent),
      m_session(session),
      m_history(history),
      m_transGetMsg(std::make_unique<Router<TransferGetMsgRequest, TransferGetMsgResponse>>())
{
    // A message is acknowledged once it is on disk, which may be a moment after it came.
    m_history.whenSaved(this, [this](const QSet<QString> &msgIds, int withoutId) {
        if (m_session.isClosed())
            return;  // Offered again at the next start, which finds it saved.
        // A tick that came meanwhile polls once the bank has heard, which it would otherwise answer with these again.
        QStringList acknowledged(msgIds.cbegin(), msgIds.cend());
        for (int each = 0; each < withoutId; ++each)
            acknowledged << QString();
        for (const QString &msgId : std::as_const(acknowledged)) {
            ++m_acknowledgementsOnTheWay;
            m_transCheckMsg.get(TransferCheckGetMsg::URLInput{m_session.aSessionId(), msgId}, qApp,
                                [this](const auto & /*answer*/) {
                                    if (--m_acknowledgementsOnTheWay == 0 && m_pollsOnceWritten)
                                        poll();
                                });
        }
        // A write that failed is tried again at the bank's next offer.
        if (m_acknowledgementsOnTheWay == 0 && m_pollsOnceWritten)
            poll();
    });
}

void TransferChannel::initTransSession(const std::optional<QString> &experienceCloudId)
{
    const TransferInitSession::Input input{
        .sessionId = m_session.aSessionId(),
        .deeplinkData = deeplinkData(SDKObjects().customerData, experienceCloudId),
    };
    m_transInitSession.post(input, this, [this](const Result<TransferInitSession::Output> &reply) {
        if (m_session.isClosed())
            return;
        if (!reply || reply->code != 0)
            emit sessionStartFailed();
        else
            m_autoCompleteModels = reply->autoComplete;
    });
}

void TransferChannel::requestTransSendMsg(const std::optional<QString> &message, const std::optional<QString> &type,
                                          bool hideIndicator, const SendMsgParamType &parameterType)
{
    emit customerActive();
    const TransferSendMsg::Input input{
        .sessionId = m_session.aSessionId(),
        .textMessage = message,
        .parameter = parameterType,
        .type = type,
    };
    m_timeoutCount = 0;
    if (!m_session.isClosed() && !isPolling())
        beginRetryTimer();
    emit typingIndicatorWanted(hideIndicator);

    // A message sent just before the chat closes still goes out: the application, not the chat, carries it.
    QPointer<TransferChannel> channel = this;
    m_transSendMsg.post(input, qApp, [channel](const Result<TransferSendMsg::Output> &reply) {
        if (!channel || channel->m_session.isClosed() || (reply && reply->code == 0))
            return;
        after(failureBubbleDelay, channel, [channel] { emit channel->sendFailed(); });
    });
}

void TransferChannel::beginRetryTimer()
{
    // A poll still in flight keeps its place: restarting the timer never lets a second one out.
    m_retryTimer.startRepeating(pollInterval, [this] { requestTransGetMsg(); });
}

void TransferChannel::stopPolling()
{
    m_retryTimer.stop();
    m_transGetMsg.reset();  // Its request in flight too: no reply may land after this.
}

void TransferChannel::unwrapNetwork(const std::optional<NetworkError> &error)
{
    if (!error || error->errorKind || !error->message.contains(timeoutDescription))
        return;
    if (++m_timeoutCount >= timeoutsThatStopThePoll)
        m_retryTimer.stop();
}

void TransferChannel::requestTransGetMsg()
{
    hideTypingDotsLater();
    poll();
}

void TransferChannel::poll()
{
    if (m_isPollInFlight || !m_transGetMsg)
        return;
    // Polled before the message on its way to the disk is acknowledged, and the bank has heard it, the bank would
    // offer it again.
    m_pollsOnceWritten = m_history.isWritingMessagesOfTheBank() || m_acknowledgementsOnTheWay > 0;
    if (m_pollsOnceWritten)
        return;
    m_isPollInFlight = true;
    m_transGetMsg->get(TransferGetMsg::URLInput{m_session.aSessionId()}, this,
                       [this](const Result<TransferGetMsg::Output> &reply) { receive(reply); });
}

void TransferChannel::receive(const Result<TransferGetMsg::Output> &reply)
{
    m_isPollInFlight = false;
    if (m_session.isClosed())
        return;
    if (!reply) {
        unwrapNetwork(reply.error());
        return;
    }
    if (reply->code == TransferGetMsg::Output::nothingNew)
        return;
    m_timeoutCount = 0;

    // A message that was saved but not acknowledged before the application stopped is offered again after it starts.
    // One without an id is never a repeat: the empty id names no message.
    const QString msgId = reply->msgId.value_or(QString());
    const bool isRepeat = !msgId.isEmpty() && hasSeen(msgId);
    bool isShown = !isRepeat && reply->msgModel;
    // On disk before it is acknowledged: once acknowledged, the service never offers it again. The disk writes on
    // another thread, and what it has written is acknowledged then. One that the disk refused is shown all the same
    // and offered again, which is the next try to save it.
    if (isShown) {
        TransferGetMsg::Content kept = filterUnnecessaryMessage(reply->msgModel->content);
        kept.msgId = reply->msgId;
        if (!m_history.append(kept, true)) {
            // Shown now, it would be gone at the next start: it goes as a message that does not decode.
            console::log("A message of the bank too large to be saved whole is acknowledged and left out.");
            isShown = false;
        }
    } else if (isRepeat && m_history.isWaitingForDisk(msgId)) {
        m_history.saveMessages();
    }
    const bool waitsForDisk = (isShown || isRepeat) && m_history.isWaitingForDisk(msgId);
    if (!waitsForDisk)
        requestTransCheckMsg(msgId);  // Repeats too, or the service would offer them for ever.
    if (!isRepeat)
        noteSeen(msgId);
    if (!isShown)
        return;

    emit typingIndicatorWanted(false);
    after(typingBeforeAnswer, this, [this, envelope = reply->msgModel->content] {
        if (m_session.isClosed())
            return;
        emit typingIndicatorWanted(true);
        emit envelopeReceived(envelope);
    });
}

void TransferChannel::noteSeen(const QString &msgId)
{
    if (!msgId.isEmpty() && msgId.size() <= maximumIdLength)
        m_cacheSendedMsgId.insert(msgId);
}

void TransferChannel::requestTransCheckMsg(const QString &msgId)
{
    m_transCheckMsg.get(TransferCheckGetMsg::URLInput{m_session.aSessionId(), msgId}, qApp);
}

void TransferChannel::hideTypingDotsLater()
{
    after(typingDotsLinger, this, [this] {
        if (!m_session.isClosed())
            emit typingIndicatorWanted(true);
    });
}

TransferGetMsg::Content filterUnnecessaryMessage(const TransferGetMsg::Content &envelope)
{
    TransferGetMsg::Content kept = envelope;
    kept.content.clear();
    for (DorvelContent record : envelope.content) {
        const std::optional<DorvelContentType> kind = record.contentOfType();
        if (!kind || kind->is<DorvelContentType::FloatingStyle>() || kind->is<DorvelContentType::CreditBill>() ||
            kind->is<DorvelContentType::LinkList>() || kind->is<DorvelContentType::GoToPXW>() ||
            kind->is<DorvelContentType::DoInitNotify>())
            continue;
        record.isHistory = true;
        if (kind->is<DorvelContentType::Cards>() && record.cards) {
            for (DorvelCard &card : *record.cards) {
                if (card.cLinkDisable && card.cLinkDisable->toUpper().contains('Y'))
                    card.cLinkDisable = "A";
            }
        }
        kept.content.append(record);
    }
    return kept;
}

std::optional<QMap<QString, QString>> deeplinkData(const QString &customerData,
                                                   const std::optional<QString> &experienceCloudId)
{
    std::optional<QMap<QString, QString>> relay;
    const QJsonDocument document = QJsonDocument::fromJson(customerData.toUtf8());
    if (const QJsonValue member = document.object().value("relayToFlow"); member.isObject()) {
        const QJsonObject object = member.toObject();
        if (std::ranges::all_of(object, [](const QJsonValue &value) { return value.isString(); })) {
            relay.emplace();
            for (auto entry = object.begin(); entry != object.end(); ++entry)
                relay->insert(entry.key(), entry.value().toString());
        }
    }
    if (experienceCloudId) {
        if (!relay)
            relay.emplace();
        relay->insert("ecid", *experienceCloudId);
    }
    return relay;
}

}  // namespace kivra
