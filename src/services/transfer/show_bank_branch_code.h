/*
 * Describes a form-encoded POST that asks for one bank's branches, and the nested reply to it. The
 * structs mirror the path extend, dataList, data, content, linkList, and Output::branches() walks
 * it so that callers need not.
 */
#pragma once

#include "services/transfer/transfer_request.h"

namespace kivra {

/// Lists the branches of a bank.
namespace TransferShowBankBranchCode {

using URLInput = NoParameters;

struct Input {
    QString sessionId;
    QString bankCode;
    KIVRA_JSON(sessionId, bankCode)
};

/// One branch.
struct LinkListModel {
    QString lAlt;   ///< Its code.
    QString lText;  ///< What the picker shows.
    KIVRA_JSON(lAlt, lText)

    bool operator==(const LinkListModel &) const = default;
};

struct ContentModel {
    QList<LinkListModel> linkList;
    KIVRA_JSON(linkList)
};

struct DataModel {
    // May hold several lists, of which branches() reads just the first.
    QList<ContentModel> content;
    KIVRA_JSON(content)
};

struct DataListModel {
    std::optional<DataModel> data;
    KIVRA_JSON(data)
};

struct ExtendModel {
    std::optional<DataListModel> dataList;
    KIVRA_JSON(dataList)
};

struct Output {
    qint64 code = 0;
    QString msg;
    std::optional<ExtendModel> extend;
    KIVRA_JSON(code, msg, extend)

    /// The first list that the reply holds, whatever its `code`.
    std::optional<QList<LinkListModel>> branches() const
    {
        // Tested from the outside in, since each level can be read only once the one around it is
        // present.
        if (!extend || !extend->dataList || !extend->dataList->data)
            return std::nullopt;
        const QList<ContentModel> &lists = extend->dataList->data->content;
        // No entry gives nullopt, while a first entry with an empty linkList gives an empty list,
        // so callers can tell the two apart.
        return lists.isEmpty() ? std::nullopt : std::optional(lists.first().linkList);
    }
};

}  // namespace TransferShowBankBranchCode

struct TransferShowBankBranchCodeRequest
    : TransferRequest<TransferShowBankBranchCode::URLInput, TransferShowBankBranchCode::Input,
                      HTTPTask::requestURLEncodedBody, ConversionFailure::silent> {
    static QString path() { return "DorvelBank/showBankBranchCode"; }
};

struct TransferShowBankBranchCodeResponse : JsonResponse<TransferShowBankBranchCode::Output> {};

}  // namespace kivra
