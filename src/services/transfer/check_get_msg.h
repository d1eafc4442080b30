#pragma once

#include "services/transfer/transfer_request.h"

namespace kivra {

/// Acknowledges a polled message, which the service offers until then.
namespace TransferCheckGetMsg {

struct URLInput {
    QString sessionId;
    QString msgId;
    KIVRA_JSON(sessionId, msgId)
};

using Input = NoParameters;

}  // namespace TransferCheckGetMsg

struct TransferCheckMsgRequest
    : TransferRequest<TransferCheckGetMsg::URLInput, TransferCheckGetMsg::Input, HTTPTask::requestURL> {
    static QString path() { return "checkGetMsg"; }
};

struct TransferCheckMsgResponse : TextResponse<"TransferCheckMsgResponse"> {};

}  // namespace kivra
