#pragma once

#include "services/transfer/transfer_request.h"

namespace kivra {

/// Announces a chat session, before its first poll.
namespace TransferInitSession {

using URLInput = NoParameters;

struct Input {
    QString sessionId;
    QString modules;
    QString debugFlow;
    std::optional<QMap<QString, QString>> deeplinkData;
    KIVRA_JSON(sessionId, modules, debugFlow, deeplinkData)
};

/// One suggestion offered while the customer types.
struct AutoComplete {
    QString title;
    QString order;  ///< A position, sent and compared as text.
    KIVRA_JSON(title, order)
};

struct Output {
    QString msg;
    qint64 code = 0;  ///< 0 when the session has started.
    QList<AutoComplete> autoComplete;
    KIVRA_JSON(msg, code, autoComplete)
};

}  // namespace TransferInitSession

struct TransferInitSessionRequest
    : TransferRequest<TransferInitSession::URLInput, TransferInitSession::Input, HTTPTask::requestJSONBody> {
    static QString path() { return "initSession"; }
};

struct TransferInitSessionResponse : JsonResponse<TransferInitSession::Output> {};

}  // namespace kivra
