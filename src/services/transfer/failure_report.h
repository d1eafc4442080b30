#pragma once

#include "base/json.h"

namespace kivra {

/// What went wrong in the client, for the service's log: which call, with what, and what came back.
struct FailureReport {
    QString method;
    QString methodName;
    QString params;
    QString result;
    QString httpStatusCode;
    QString errorMsg;
    QString remark;
    QString costTime;
    KIVRA_JSON(method, methodName, params, result, httpStatusCode, errorMsg, remark, costTime)
};

}  // namespace kivra
