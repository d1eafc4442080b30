#pragma once

#include "services/transfer/send_timeout.h"
#include "speech/asr_service.h"

namespace kivra {

/// The entry of the service's log for a speech frame that could not be written in time.
TransferSendTimeout::Input writeTimeoutReport(const QString &sessionId, const WebSocketError &error);

}  // namespace kivra
