#pragma once

#include "content/dorvel_content.h"
#include "services/web/web_request.h"

namespace kivra {

/// One message on the app channel: a JSON body, with a token in the query and another in the path.
namespace Kivra {

struct Input {
    struct CustomerData {
        QString os;
        KIVRA_JSON(os)
    };

    QString type;
    QString customerMsgID;
    QString sessionID;
    QString channel;
    QString msg;
    QString rankScoreAgent;
    QString agentComment;
    CustomerData customerData;
    KIVRA_JSON(type, (customerMsgID, "customer_msg_id"), (sessionID, "session_id"), channel, msg,
               (rankScoreAgent, "rank_score_agent"), (agentComment, "agent_comment"), customerData)
};

struct URLInput {
    QString token;
    KIVRA_JSON(token)
};

struct Output {
    QString channel;
    QString from;
    QString role;
    QString showTime;
    QList<DorvelContent> content;
    KIVRA_JSON(channel, from, role, showTime, content)
};

}  // namespace Kivra

/// The reply's envelope: `msg` is the JSON text of a Kivra::Output.
struct KivraBase {
    QString msg;
    KIVRA_JSON(msg)
};

struct KivraRequest : BasicRequest<Kivra::URLInput, Kivra::Input, HTTPTask::requestURLJSONBody> {
    /// The deployment's token, then "api/". The token is masked in the log.
    static QString path();
};

struct KivraResponse {
    using Response = Kivra::Output;

    static Kivra::Output parse(const QByteArray &jsonData);
};

}  // namespace kivra
