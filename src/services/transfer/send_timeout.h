#pragma once

#include "services/transfer/failure_report.h"
#include "services/transfer/transfer_request.h"

namespace kivra {

/// Records a failure of the client in the service's log.
namespace TransferSendTimeout {

using URLInput = NoParameters;

struct Input {
    QString sessionId;
    FailureReport report;
    KIVRA_JSON(sessionId, (report, json::inlined))
};

using Output = TransferReply;

}  // namespace TransferSendTimeout

struct TransferSendTimeoutRequest
    : TransferRequest<TransferSendTimeout::URLInput, TransferSendTimeout::Input, HTTPTask::requestJSONBody> {
    static QString path() { return "sysLog/saveSysLog"; }
};

struct TransferSendTimeoutResponse : JsonResponse<TransferSendTimeout::Output> {};

}  // namespace kivra
