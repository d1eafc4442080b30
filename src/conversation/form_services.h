#pragma once

#include "net/router.h"
#include "services/transfer/credit_limit_upload_datas.h"
#include "services/transfer/email_otp.h"
#include "services/transfer/get_document_file.h"
#include "services/transfer/show_bank_branch_code.h"

namespace kivra {

class ChatSession;
class TransferChannel;

/// The small requests that forms make while they are open: a bank's branches, the e-mail code and its check, a
/// document, and the upload of documents. Each reply reaches its receiver on the GUI thread, and only while the
/// receiver lives; a failed request answers with nothing.
class FormServices : public QObject {
public:
    /// The session gives each request its id; the channel counts the e-mail requests' time-outs with its own.
    FormServices(const ChatSession &session, TransferChannel *channel, QObject *parent = nullptr);
    ~FormServices() override;

    template <class Output>
    using Reply = std::function<void(const std::optional<Output> &)>;

    /// Only a reply that holds a list answers.
    void requestShowBankBranchCode(const QString &bankCode, QObject *receiver,
                                   std::function<void(const QList<TransferShowBankBranchCode::LinkListModel> &)> reply);
    void requestSendPreEmailOTP(TransferSendPreEmailOTP::Input input, QObject *receiver,
                                Reply<TransferSendPreEmailOTP::Output> reply);
    void requestSendEmailVerify(TransferSendEmailVerifyCode::Input input, QObject *receiver,
                                Reply<TransferSendEmailVerifyCode::Output> reply);
    void requestGetDocumentFile(const QString &docCode, QObject *receiver,
                                Reply<TransferGetDocumentFile::Output> reply);
    void requestCreditLimitUploadDatas(TransferCreditLimitUploadDatas::Input input, QObject *receiver,
                                       Reply<TransferCreditLimitUploadDatas::Output> reply);

private:
    const ChatSession &m_session;
    QPointer<TransferChannel> m_channel;
    Router<TransferShowBankBranchCodeRequest, TransferShowBankBranchCodeResponse> m_branches;
    Router<TransferSendPreEmailOTPRequest, TransferSendPreEmailOTPResponse> m_preEmailOTP;
    Router<TransferSendEmailVerifyCodeRequest, TransferSendEmailVerifyCodeResponse> m_emailVerify;
    Router<TransferGetDocumentFileRequest, TransferGetDocumentFileResponse> m_documents;
    Router<TransferCreditLimitUploadDatasRequest, TransferCreditLimitUploadDatasResponse> m_uploads;
};

}  // namespace kivra
