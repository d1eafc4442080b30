/*
 * Carries the customer's words over the web channel and fetches the bank's answers on demand. A
 * start, a login and any send not answered at once lead to requestGetMsg(), which acknowledges
 * what came and emits it unless it was seen before. The time-out count and the seen ids live in
 * the TransferChannel, so both channels work on the same ones. stop() is final: it drops the
 * routers that each request checks for first, and nothing creates them again.
 */
#include "conversation/web_channel.h"

#include "settings/settings.h"

#include <QCoreApplication>

namespace kivra {

WebChannel::WebChannel(ChatSession &session, TransferChannel &poll, QObject *parent)
    : QObject(parent),
      m_session(session),
      m_poll(poll),
      m_initBot(std::make_unique<Router<InitBotChatRequest, InitBotChatResponse>>()),
      m_login(std::make_unique<Router<KivraLoginRequest, KivraLoginResponse>>()),
      m_sendMsg(std::make_unique<Router<SendMsgRequest, SendMsgResponse>>()),
      m_getMsg(std::make_unique<Router<GetMsgRequest, GetMsgResponse>>())
{}

void WebChannel::initBotChat()
{
    if (!m_initBot)
        return;
    // The answer is not looked at: the fetch follows a failed start as well.
    m_initBot->post(InitBotChat::Input::forSession(m_session.aSessionId()), this,
                    [this](const Result<InitBotChat::Output> &) { requestGetMsg(); });
}

void WebChannel::login()
{
    if (!m_login)
        return;
    // With what the deployment has, empty parts included: the bank decides, and whatever it answers, what it queued
    // behind the login is fetched.
    const Deployment &settings = deployment();
    m_login->post({settings.webLoginId, settings.webLoginPassword, m_session.aSessionId()}, this,
                  [this](const Result<KivraLogin::Output> &) { requestGetMsg(); });
}

void WebChannel::requestSendMsg(const QString &message, const std::optional<QString> &intent,
                                const std::optional<QString> &secondBotIntent, const std::optional<QString> &parameter)
{
    if (!m_sendMsg)
        return;
    const SendMsg::Input input{m_session.aSessionId(), message, intent.value_or(QString()),
                               secondBotIntent.value_or(QString()), parameter.value_or("{}")};
    // The request runs in the application's context, so its reply can come after this channel is
    // gone; the guarded pointer is then null.
    QPointer<WebChannel> channel = this;
    m_sendMsg->post(input, qApp, [channel](const Result<SendMsg::Output> &reply) {
        if (!channel || channel->m_session.isClosed())
            return;
        if (SDKObjects().nowAPIselected == NetworkEnvironment::web)
            emit channel->typingIndicatorWanted(false);
        after(answerDelay, channel, [channel, reply] {
            // Code 1 brings the assistant's words in the reply itself. Any other code, and a
            // failed send too, falls back to a fetch.
            if (reply && reply->code == 1) {
                emit channel->typingIndicatorWanted(true);
                emit channel->botText(reply->msg);
            } else {
                channel->requestGetMsg();
            }
        });
    });
}

void WebChannel::requestGetMsg()
{
    // A send's delayed fetch can still arrive after stop(), and finds no router here.
    if (!m_getMsg || m_session.isClosed())
        return;
    m_getMsg->post({m_session.aSessionId()}, this, [this](const Result<GetMsg::Output> &reply) {
        if (m_session.isClosed())
            return;
        if (!reply) {
            m_poll.unwrapNetwork(reply.error());
            return;
        }
        // Acknowledged before the checks below, so that messages left out or already seen are
        // acknowledged as well.
        m_checkMsg.get(CheckGetMsg::URLInput{m_session.aSessionId(), reply->msgId}, qApp);
        m_poll.resetTimeouts();
        if (reply->isLeftOut)
            return;
        emit typingIndicatorWanted(true);
        // The poll, or another fetch, may have brought the same message before either was acknowledged. The reply
        // that has nothing new carries no id.
        if (!reply->msgId.isEmpty()) {
            if (m_poll.hasSeen(reply->msgId))
                return;
            // Noted before it is emitted, so that the next fetch or poll to bring this id finds it
            // seen.
            m_poll.noteSeen(reply->msgId);
        }
        emit envelopeReceived(reply->msg.content);
    });
}

void WebChannel::stop()
{
    m_initBot.reset();
    m_login.reset();
    m_sendMsg.reset();
    m_getMsg.reset();
}

}  // namespace kivra
