#pragma once

#include "content/dorvel_content.h"
#include "services/web/web_request.h"

namespace kivra {

/// The poll of the web channel. Its reply holds a message as JSON text, which holds the envelope as JSON text again.
namespace GetMsg {

struct Input {
    QString sessionId;
    KIVRA_JSON(sessionId)
};

using URLInput = NothingSent;

/// The reply as it arrives.
struct BaseOutput {
    QString key;
    QString msg;  ///< The JSON text of a BaseMsg.
    QString msgId;
    qint64 code = 0;
    KIVRA_JSON(key, msg, msgId, code)
};

/// The reply with its message read. Encoded, it nests objects where the reply nests texts.
struct Output {
    /// The envelope of one message.
    struct Content {
        std::optional<QString> from;
        std::optional<QString> showTime;
        QList<DorvelContent> content;
        std::optional<QString> role;
        std::optional<QString> channel;
        KIVRA_JSON(from, showTime, content, role, channel)
    };

    /// The message as it arrives inside the reply.
    struct BaseMsg {
        QString action;
        QString msgId;
        QString from;
        QString startTime;
        QString sessionId;
        QString content;  ///< The JSON text of a Content, or "null" for an empty one.
        KIVRA_JSON(action, msgId, from, startTime, sessionId, content)
    };

    struct Msg {
        QString action;
        QString msgId;
        QString from;
        QString startTime;
        QString sessionId;
        Content content;
        KIVRA_JSON(action, msgId, from, startTime, sessionId, content)
    };

    QString key;
    Msg msg;
    QString msgId;  ///< Acknowledged, rather than the message's own.
    qint64 code = 0;
    KIVRA_JSON(key, msg, msgId, code)
    /// The message could not be kept whole: it is acknowledged and not shown.
    bool isLeftOut = false;
};

}  // namespace GetMsg

/// The acknowledgement of a polled message. Its reply is plain text, and nothing reads it.
namespace CheckGetMsg {

struct URLInput {
    QString sessionId;
    QString msgId;
    KIVRA_JSON(sessionId, msgId)
};

using Input = NothingSent;

}  // namespace CheckGetMsg

struct GetMsgRequest : BasicRequest<GetMsg::URLInput, GetMsg::Input, HTTPTask::requestURLEncodedBody> {
    static QString path() { return "getMsg"; }
};

/// Reads all three levels, or throws: no part of a message is shown.
struct GetMsgResponse {
    using Response = GetMsg::Output;

    static GetMsg::Output parse(const QByteArray &jsonData);
};

struct CheckGetMsgRequest : BasicRequest<CheckGetMsg::URLInput, CheckGetMsg::Input, HTTPTask::requestURL> {
    static QString path() { return "checkGetMsg"; }
};

struct CheckGetMsgResponse : TextResponse<"CheckGetMsgResponse"> {};

}  // namespace kivra
