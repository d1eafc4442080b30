#pragma once

#include "services/transfer/send_msg_param_type.h"
#include "services/transfer/transfer_request.h"

namespace kivra {

/// Sends one message of the customer. The assistant's answer comes by the poll.
namespace TransferSendMsg {

using URLInput = NoParameters;

struct Input {
    QString sessionId;
    std::optional<QString> textMessage;  ///< The customer's words. Absent for a card's button or a link.
    QString channel = "app";
    SendMsgParamType parameter;
    std::optional<QString> type;

    /// The body. Throws json::Error when the parameter lacks a record that it needs, or holds a number that is not
    /// finite.
    QJsonObject convertToDictionary() const;
};

using Output = TransferReply;

}  // namespace TransferSendMsg

struct TransferSendMsgRequest
    : TransferRequest<TransferSendMsg::URLInput, TransferSendMsg::Input, HTTPTask::requestJSONBody> {
    static QString path() { return "app/sendMsg"; }

    /// Without an input, the body is an empty object.
    static HTTPTask task(const std::optional<URLParameters> &, const std::optional<BodyParameters> &bodyParameters);
};

struct TransferSendMsgResponse : LoggedJsonResponse<TransferSendMsg::Output, "TransferSendMsgResponse"> {};

}  // namespace kivra
