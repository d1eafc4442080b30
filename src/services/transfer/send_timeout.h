#pragma once

#include "services/transfer/transfer_request.h"

namespace kivra {

/// Records a failure of the client in the service's log.
namespace TransferSendTimeout {

using URLInput = NoParameters;

struct Input {
    QString sessionId;
    QString method;
    QString methodName;
    QString params;
    QString result;
    QString httpStatusCode;
    QString errorMsg;
    QString remark;
    QString costTime;
    KIVRA_JSON(sessionId, method, methodName, params, result, httpStatusCode, errorMsg, remark, costTime)
};

using Output = TransferReply;

}  // namespace TransferSendTimeout

struct TransferSendTimeoutRequest
    : TransferRequest<TransferSendTimeout::URLInput, TransferSendTimeout::Input, HTTPTask::requestJSONBody> {
    static QString path() { return "sysLog/saveSysLog"; }
};

struct TransferSendTimeoutResponse : JsonResponse<TransferSendTimeout::Output> {};

}  // namespace kivra
