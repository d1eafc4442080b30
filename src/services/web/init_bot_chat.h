#pragma once

#include "services/web/web_request.h"

namespace kivra {

/// Opens the session on the web channel. The chat fetches the first messages right after it, whatever the reply.
namespace InitBotChat {

struct Input {
    std::optional<QString> sessionId;
    std::optional<QString> modules;
    std::optional<QString> debugFlow;
    std::optional<QString> udid;
    std::optional<QString> device;
    std::optional<qint64> useAccountIndex;
    std::optional<QString> isLogin;
    std::optional<QString> loginType;
    std::optional<QString> traceType;
    std::optional<QString> traceValue;
    KIVRA_JSON(sessionId, modules, debugFlow, udid, device, useAccountIndex, isLogin, loginType, traceType, traceValue)

    /// What the chat sends for its session.
    static Input forSession(const QString &sessionId)
    {
        return {sessionId, "", "", "", "iOS", -1, "N", "init", "0", "000000"};
    }
};

using URLInput = NothingSent;

struct Output {
    std::optional<QString> msg;
    std::optional<qint64> code;
    KIVRA_JSON(msg, code)
};

}  // namespace InitBotChat

struct InitBotChatRequest : BasicRequest<InitBotChat::URLInput, InitBotChat::Input, HTTPTask::requestJSONBody> {
    static QString path() { return "secApp/login"; }
};

struct InitBotChatResponse : JsonResponse<InitBotChat::Output> {};

}  // namespace kivra
