#pragma once

#include "conversation/chat_history.h"
#include "conversation/chat_session.h"
#include "net/router.h"
#include "platform/scheduler.h"
#include "services/transfer/check_get_msg.h"
#include "services/transfer/init_session.h"
#include "services/transfer/send_msg.h"

namespace kivra {

/// The conversation with the transfer service: starting a session, sending, and the poll that fetches the
/// assistant's answers every 3 s, with never more than one poll in flight.
class TransferChannel : public QObject {
    Q_OBJECT

public:
    static constexpr Duration pollInterval = 3s;
    static constexpr Duration typingDotsLinger = 1s;       ///< After each tick of the poll.
    static constexpr Duration typingBeforeAnswer = 700ms;  ///< Dots shown before a received envelope.
    static constexpr Duration failureBubbleDelay = 300ms;
    static constexpr int timeoutsThatStopThePoll = 31;

    TransferChannel(ChatSession &session, ChatHistory &history, QObject *parent = nullptr);

    /// Starts the session with the visitor's analytics id, when there is one, and the relay data of the customer.
    void initTransSession(const std::optional<QString> &experienceCloudId);

    /// Sends one message. The outcome shows only as `sendFailed()`.
    void requestTransSendMsg(const std::optional<QString> &message, const std::optional<QString> &type,
                             bool hideIndicator, const SendMsgParamType &parameterType);

    /// Starts the poll when it is stopped.
    void beginRetryTimer();

    /// Stops the poll for good: nothing arrives after this.
    void stopPolling();

    /// Polls at once, and then every 3 s again.
    void resumePolling()
    {
        beginRetryTimer();
        requestTransGetMsg();
    }

    /// Pauses the poll until beginRetryTimer(), as the introduction does.
    void pausePolling() { m_retryTimer.stop(); }

    bool isPolling() const { return m_retryTimer.isActive(); }
    bool isPollInFlight() const { return m_isPollInFlight; }
    int timeoutCount() const { return m_timeoutCount; }
    void resetTimeouts() { m_timeoutCount = 0; }

    /// Counts a time-out: an error without kind whose message says so. The 31st stops the poll.
    void unwrapNetwork(const std::optional<NetworkError> &error);

    const QList<TransferInitSession::AutoComplete> &autoCompleteModels() const { return m_autoCompleteModels; }

    /// Whether the bank's message of that id has been shown in this conversation or is kept in its history. The
    /// poll and the web channel's fetches all ask, so that a message which more than one of them brings before it
    /// is acknowledged shows once.
    bool hasSeen(const QString &msgId) const { return m_cacheSendedMsgId.contains(msgId) || m_history.holds(msgId); }
    /// Ids that name no message, empty or longer than any, are not kept.
    void noteSeen(const QString &msgId);
    /// Forgets the ids seen, as a new conversation does.
    void forgetSeenMessages() { m_cacheSendedMsgId.clear(); }

signals:
    /// Every send: the customer is active.
    void customerActive();
    void typingIndicatorWanted(bool hidden);
    /// An envelope to show, after the typing dots have had their moment.
    void envelopeReceived(const TransferGetMsg::Content &envelope);
    /// A send failed: show "訊息發送失敗".
    void sendFailed();
    /// The session could not start: show the maintenance notice.
    void sessionStartFailed();

private:
    void requestTransGetMsg();
    void poll();
    void receive(const Result<TransferGetMsg::Output> &reply);
    void requestTransCheckMsg(const QString &msgId);
    void hideTypingDotsLater();

    ChatSession &m_session;
    ChatHistory &m_history;
    Router<TransferSendMsgRequest, TransferSendMsgResponse> m_transSendMsg;
    std::unique_ptr<Router<TransferGetMsgRequest, TransferGetMsgResponse>> m_transGetMsg;
    Router<TransferCheckMsgRequest, TransferCheckMsgResponse> m_transCheckMsg;
    Router<TransferInitSessionRequest, TransferInitSessionResponse> m_transInitSession;

    Timer m_retryTimer;
    bool m_isPollInFlight = false;
    bool m_pollsOnceWritten = false;     ///< A tick came while a message of the bank's was on its way to the disk.
    int m_acknowledgementsOnTheWay = 0;  ///< Of messages just written, which the next poll waits for.
    int m_timeoutCount = 0;
    QSet<QString> m_cacheSendedMsgId;
    QList<TransferInitSession::AutoComplete> m_autoCompleteModels;
};

/// What is kept of a received envelope: the records that show, marked as history, with one-time card buttons that
/// were spent marked as such.
TransferGetMsg::Content filterUnnecessaryMessage(const TransferGetMsg::Content &envelope);

/// The customer's relay data, with the analytics id, as the session start carries it.
std::optional<QMap<QString, QString>> deeplinkData(const QString &customerData,
                                                   const std::optional<QString> &experienceCloudId);

}  // namespace kivra
