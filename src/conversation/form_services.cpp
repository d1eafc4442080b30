#include "conversation/form_services.h"

#include "conversation/chat_session.h"
#include "conversation/transfer_channel.h"

namespace kivra {

namespace {
template <class Output>
std::optional<Output> valueOf(const Result<Output> &result)
{
    return result ? std::optional<Output>(*result) : std::nullopt;
}

template <class Output>
std::optional<NetworkError> errorOf(const Result<Output> &result)
{
    return result ? std::nullopt : std::optional<NetworkError>(result.error());
}
}  // namespace

FormServices::FormServices(const ChatSession &session, TransferChannel *channel, QObject *parent)
    : QObject(parent), m_session(session), m_channel(channel)
{}

FormServices::~FormServices() = default;

void FormServices::requestShowBankBranchCode(
    const QString &bankCode, QObject *receiver,
    std::function<void(const QList<TransferShowBankBranchCode::LinkListModel> &)> reply)
{
    m_branches.post({m_session.aSessionId(), bankCode}, receiver,
                    [reply = std::move(reply)](const Result<TransferShowBankBranchCode::Output> &result) {
                        if (!result)
                            return;
                        if (const auto branches = result->branches(); branches && reply)
                            reply(*branches);
                    });
}

void FormServices::requestSendPreEmailOTP(TransferSendPreEmailOTP::Input input, QObject *receiver,
                                          Reply<TransferSendPreEmailOTP::Output> reply)
{
    input.sessionId = m_session.aSessionId();
    m_preEmailOTP.post(input, receiver,
                       [this, reply = std::move(reply)](const Result<TransferSendPreEmailOTP::Output> &result) {
                           if (m_channel)
                               m_channel->unwrapNetwork(errorOf(result));
                           if (reply)
                               reply(valueOf(result));
                       });
}

void FormServices::requestSendEmailVerify(TransferSendEmailVerifyCode::Input input, QObject *receiver,
                                          Reply<TransferSendEmailVerifyCode::Output> reply)
{
    input.sessionId = m_session.aSessionId();
    m_emailVerify.post(input, receiver,
                       [this, reply = std::move(reply)](const Result<TransferSendEmailVerifyCode::Output> &result) {
                           if (m_channel)
                               m_channel->unwrapNetwork(errorOf(result));
                           if (reply)
                               reply(valueOf(result));
                       });
}

void FormServices::requestGetDocumentFile(const QString &docCode, QObject *receiver,
                                          Reply<TransferGetDocumentFile::Output> reply)
{
    m_documents.post({m_session.aSessionId(), docCode}, receiver,
                     [reply = std::move(reply)](const Result<TransferGetDocumentFile::Output> &result) {
                         if (reply)
                             reply(valueOf(result));
                     });
}

void FormServices::requestCreditLimitUploadDatas(TransferCreditLimitUploadDatas::Input input, QObject *receiver,
                                                 Reply<TransferCreditLimitUploadDatas::Output> reply)
{
    input.param_sessionId = m_session.aSessionId();
    m_uploads.post(input, receiver,
                   [reply = std::move(reply)](const Result<TransferCreditLimitUploadDatas::Output> &result) {
                       if (reply)
                           reply(valueOf(result));
                   });
}

}  // namespace kivra
