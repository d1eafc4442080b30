#pragma once

#include "services/transfer/transfer_request.h"

namespace kivra {

/// Fetches a document for a form to show. Its text is the reply's `msg`.
namespace TransferGetDocumentFile {

using URLInput = NoParameters;

struct Input {
    QString sessionId;
    QString docCode;
    KIVRA_JSON(sessionId, docCode)
};

using Output = TransferReply;

}  // namespace TransferGetDocumentFile

struct TransferGetDocumentFileRequest
    : TransferRequest<TransferGetDocumentFile::URLInput, TransferGetDocumentFile::Input,
                      HTTPTask::requestURLEncodedBody, ConversionFailure::silent> {
    static QString path() { return "DorvelBank/getDocumentFile"; }
};

struct TransferGetDocumentFileResponse : JsonResponse<TransferGetDocumentFile::Output> {};

}  // namespace kivra
