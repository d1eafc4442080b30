#pragma once

#include "services/web/web_request.h"

namespace kivra {

/// Sends one message of the customer on the web channel. The answer comes by the poll.
namespace SendMsg {

struct Input {
    QString sessionId;
    QString textMessage;
    QString intent;           ///< Empty when there is none.
    QString secondBotIntent;  ///< Empty when there is none.
    QString parameter;        ///< JSON text; "{}" when there is nothing more.
    KIVRA_JSON(sessionId, textMessage, intent, secondBotIntent, parameter)
};

using URLInput = NothingSent;

struct Output {
    qint64 code = 0;
    QString msg;
    KIVRA_JSON(code, msg)
};

}  // namespace SendMsg

/// Signs the customer in for the chat session. Nothing of it is logged but its length.
namespace KivraLogin {

struct Input {
    QString id;
    QString password;
    QString sessionId;
    KIVRA_JSON(id, password, sessionId)
};

using URLInput = NothingSent;

struct Output {
    std::optional<QString> msg;
    std::optional<qint64> code;
    KIVRA_JSON(msg, code)
};

}  // namespace KivraLogin

struct SendMsgRequest : BasicRequest<SendMsg::URLInput, SendMsg::Input, HTTPTask::requestURLEncodedBody> {
    static QString path() { return "sendMsg"; }
};

struct SendMsgResponse : LoggedJsonResponse<SendMsg::Output, "SendMsgResponse"> {};

struct KivraLoginRequest : BasicRequest<KivraLogin::URLInput, KivraLogin::Input, HTTPTask::requestJSONBody> {
    static QString path() { return "secLogin/loginForWeb"; }
};

struct KivraLoginResponse : JsonResponse<KivraLogin::Output> {};

}  // namespace kivra
