#pragma once

#include "content/dorvel_content.h"
#include "services/transfer/transfer_request.h"

namespace kivra {

/// The poll. Its reply holds a message as JSON text, which holds the envelope as JSON text again.
namespace TransferGetMsg {

struct URLInput {
    QString sessionId;
    KIVRA_JSON(sessionId)
};

using Input = NoParameters;

/// How `Content::showTime` writes a moment.
inline constexpr char showTimeFormat[] = "yyyy-MM-dd H:mm:ss";

/// The envelope of one message of the conversation, and the unit of the saved history.
struct Content {
    std::optional<QString> from;
    std::optional<QString> showTime;  ///< As showTimeFormat.
    QList<DorvelContent> content;
    std::optional<QString> role;
    std::optional<QString> channel;
    std::optional<bool> fb;
    std::optional<QString> fbEvents;
    std::optional<bool> chatWeb;
    std::optional<QString> msgId;  ///< The bank's id of the message, kept with the history so that it shows once.
    KIVRA_JSON(from, showTime, content, role, channel, fb, fbEvents, chatWeb, msgId)
};

struct Msg {
    QString action;
    QString msgId;
    QString from;
    QString startTime;
    QString sessionId;
    QString contentText;
    KIVRA_JSON(action, msgId, from, startTime, sessionId, (contentText, "content"))

    Content content;  ///< What `contentText` holds.

    void didDecode();
};

struct Output {
    /// The `code` of a reply that brings no message.
    static constexpr qint64 nothingNew = 1;

    QString msg;
    QString key;
    std::optional<QString> msgId;
    std::optional<qint64> code;
    KIVRA_JSON(msg, key, msgId, code)

    /// What `msg` holds. A message that does not decode is absent, so that it can still be acknowledged.
    std::optional<Msg> msgModel;

    void didDecode();
};

}  // namespace TransferGetMsg

struct TransferGetMsgRequest : TransferRequest<TransferGetMsg::URLInput, TransferGetMsg::Input, HTTPTask::requestURL> {
    static QString path() { return "getMsg"; }
};

struct TransferGetMsgResponse : LoggedJsonResponse<TransferGetMsg::Output, "TransferGetMsgResponse"> {};

}  // namespace kivra
