#pragma once

#include "services/transfer/transfer_request.h"

namespace kivra {

/// Has a one-time code mailed to the customer.
namespace TransferSendPreEmailOTP {

using URLInput = NoParameters;

struct Input {
    QString custId;
    QString sessionId;
    QString email;
    QString role = "kivra";
    QString OTPType;
    KIVRA_JSON(custId, sessionId, email, role, OTPType)
};

/// The handles of the code, which go back with its check.
struct ExtendModel {
    std::optional<QString> pac;
    std::optional<QString> transUUID;
    KIVRA_JSON((pac, "PAC"), (transUUID, "TransUUID"))
};

struct Output {
    qint64 code = 0;  ///< 0 when the mail was sent.
    std::optional<QString> msg;
    std::optional<ExtendModel> extend;
    KIVRA_JSON(code, msg, extend)
};

}  // namespace TransferSendPreEmailOTP

struct TransferSendPreEmailOTPRequest
    : TransferRequest<TransferSendPreEmailOTP::URLInput, TransferSendPreEmailOTP::Input, HTTPTask::requestJSONBody,
                      ConversionFailure::silent> {
    static QString path() { return "DorvelBank/sendPreEmailOTP"; }
};

struct TransferSendPreEmailOTPResponse : JsonResponse<TransferSendPreEmailOTP::Output> {};

/// Checks the code that the customer typed.
namespace TransferSendEmailVerifyCode {

using URLInput = NoParameters;

struct Input {
    QString Role = "kivra";
    QString custId;
    QString sessionId;
    QString code;
    QString PAC;
    QString TransUUID;
    QString email;
    KIVRA_JSON(Role, custId, sessionId, code, PAC, TransUUID, email)
};

struct ExtendModel {
    std::optional<QString> otpCount;  ///< The attempts that have failed.
    KIVRA_JSON((otpCount, "OTPCount"))
};

struct Output {
    qint64 code = 0;  ///< 0 for the right code, 1 for a wrong one.
    std::optional<QString> msg;
    std::optional<ExtendModel> extend;
    KIVRA_JSON(code, msg, extend)
};

}  // namespace TransferSendEmailVerifyCode

struct TransferSendEmailVerifyCodeRequest
    : TransferRequest<TransferSendEmailVerifyCode::URLInput, TransferSendEmailVerifyCode::Input,
                      HTTPTask::requestJSONBody, ConversionFailure::silent> {
    static QString path() { return "DorvelBank/sendEmailVerifyCode"; }
};

struct TransferSendEmailVerifyCodeResponse : JsonResponse<TransferSendEmailVerifyCode::Output> {};

}  // namespace kivra
