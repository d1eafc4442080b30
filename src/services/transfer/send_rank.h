#pragma once

#include "services/transfer/transfer_request.h"

namespace kivra {

/// Rates a talk with a live agent. The chat sends its ratings as messages instead.
namespace TransferSendRank {

using URLInput = NoParameters;

struct Input {
    QString sessionId;
    QString rankScoreBot;
    QString rankScoreAgent;
    QString comment;
    KIVRA_JSON(sessionId, rankScoreBot, rankScoreAgent, comment)
};

using Output = TransferReply;

}  // namespace TransferSendRank

struct TransferSendRankRequest
    : TransferRequest<TransferSendRank::URLInput, TransferSendRank::Input, HTTPTask::requestJSONBody> {
    static QString path() { return "sendRank"; }
};

struct TransferSendRankResponse : JsonResponse<TransferSendRank::Output> {};

}  // namespace kivra
