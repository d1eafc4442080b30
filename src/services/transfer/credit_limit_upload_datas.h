#pragma once

#include "net/form_data_file.h"
#include "services/transfer/transfer_request.h"

namespace kivra {

/// Uploads the documents of an application for a higher credit limit.
namespace TransferCreditLimitUploadDatas {

using URLInput = NoParameters;

struct Input {
    QString param_sessionId;
    QString caseNo;
    QList<FormDataFileModel> files;
    KIVRA_JSON(param_sessionId, caseNo, files)
};

struct Output {
    struct ExtendModel {
        QString result;
        qint64 fileSize = 0;
        QString pathD;
        KIVRA_JSON(result, fileSize, pathD)
    };

    qint64 code = 0;
    std::optional<QString> msg;
    std::optional<ExtendModel> extend;
    KIVRA_JSON(code, msg, extend)

    /// Whether the documents were stored. Then `extend` is present.
    bool isStored() const { return code == 0 && extend && extend->result == "Y"; }
};

}  // namespace TransferCreditLimitUploadDatas

struct TransferCreditLimitUploadDatasRequest
    : TransferRequest<TransferCreditLimitUploadDatas::URLInput, TransferCreditLimitUploadDatas::Input,
                      HTTPTask::requestFormDataBody, ConversionFailure::silent> {
    static QString path() { return "creditLimitUploadDatas"; }
};

struct TransferCreditLimitUploadDatasResponse : JsonResponse<TransferCreditLimitUploadDatas::Output> {};

}  // namespace kivra
