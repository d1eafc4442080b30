/*
 * Packs a failed socket write into the timeout log's input: the session id, the error code as text
 * and its message.
 */
#include "speech/write_timeout_report.h"

namespace kivra {

TransferSendTimeout::Input writeTimeoutReport(const QString &sessionId, const WebSocketError &error)
{
    return {
        .sessionId = sessionId,
        .report = {.method = "websocketConnect",
                   .result = "writeTimeoutError",
                   .httpStatusCode = QString::number(error.code),
                   .errorMsg = error.message},
    };
}

}  // namespace kivra
