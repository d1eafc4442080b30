#pragma once

#include "conversation/chat_session.h"
#include "conversation/transfer_channel.h"
#include "services/web/get_msg.h"
#include "services/web/init_bot_chat.h"
#include "services/web/send_msg.h"

namespace kivra {

/// The conversation over the web channel: no poll of its own, one fetch after each start, login or send. Each message
/// shows once, however many fetches and polls bring it.
class WebChannel : public QObject {
    Q_OBJECT

public:
    static constexpr Duration answerDelay = 500ms;

    /// Time-outs are counted with the transfer channel's poll, and the messages seen are those it has seen.
    WebChannel(ChatSession &session, TransferChannel &poll, QObject *parent = nullptr);

    void initBotChat();

    /// Signs in for the session with the deployment's login, as it stands; whatever the answer, fetches once after.
    void login();

    void requestSendMsg(const QString &message, const std::optional<QString> &intent = {},
                        const std::optional<QString> &secondBotIntent = {},
                        const std::optional<QString> &parameter = {});

    void requestGetMsg();

    /// Nothing more is asked or shown.
    void stop();

signals:
    void typingIndicatorWanted(bool hidden);
    /// A send answered at once with the assistant's words.
    void botText(const QString &text);
    void envelopeReceived(const GetMsg::Output::Content &envelope);

private:
    ChatSession &m_session;
    TransferChannel &m_poll;
    std::unique_ptr<Router<InitBotChatRequest, InitBotChatResponse>> m_initBot;
    std::unique_ptr<Router<KivraLoginRequest, KivraLoginResponse>> m_login;
    std::unique_ptr<Router<SendMsgRequest, SendMsgResponse>> m_sendMsg;
    std::unique_ptr<Router<GetMsgRequest, GetMsgResponse>> m_getMsg;
    Router<CheckGetMsgRequest, CheckGetMsgResponse> m_checkMsg;
};

}  // namespace kivra
