#pragma once

#include "content/dorvel_link_list.h"
#include "services/transfer/transfer_request.h"

namespace kivra {

/// Lists every auto-complete entry. The input bar takes its own from the start of the session instead.
namespace TransferInitBotChat {

struct URLInput {
    QString sessionId;
    KIVRA_JSON(sessionId)
};

using Input = NoParameters;

struct ExtendData {
    std::optional<qint64> type;
    std::optional<QString> widget;
    std::optional<QString> lType;
    std::optional<QList<DorvelLinkList>> linkList;
    KIVRA_JSON(type, widget, lType, linkList)
};

struct Output {
    qint64 code = 0;
    QString msg;
    std::optional<ExtendData> extend;
    KIVRA_JSON(code, msg, extend)
};

}  // namespace TransferInitBotChat

struct TransferInitBotChatRequest
    : TransferRequest<TransferInitBotChat::URLInput, TransferInitBotChat::Input, HTTPTask::requestURL> {
    static QString path() { return "allAutocomplete/getAllAutoComplete"; }
};

struct TransferInitBotChatResponse : JsonResponse<TransferInitBotChat::Output> {};

}  // namespace kivra
