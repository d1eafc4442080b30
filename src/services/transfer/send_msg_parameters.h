#pragma once

#include "base/json.h"
#include "content/alternative_data.h"
#include "content/installment_plan.h"
#include "services/transfer/failure_report.h"

#include <QStringList>

namespace kivra::TransferSendMsg::Parameters {

// A form's answer names, in `intent` and `secondBotIntent`, the step of the bot that it goes to, and hands `passing`
// back as it came.

/// Typed text, or a plain request from a page, a card or an FAQ option.
struct Normal {
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> inputType;  ///< "1" for typed text.
    std::optional<QMap<QString, QString>> alternatives;
    std::optional<QString> faqId;
    std::optional<QString> actId;
    KIVRA_JSON(intent, secondBotIntent, inputType, alternatives, faqId, actId)
};

/// The outcome of a transaction code. The code itself goes to the host, never to the bot.
struct Transaction {
    std::optional<QString> pushOtp0018TransId;
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> validSuccess;  ///< "Y", "N", or empty when the host's answer was unreadable.
    std::optional<QString> pushOtp0018MessageId;
    std::optional<QString> txMsgId;
    std::optional<QString> passing;
    KIVRA_JSON(pushOtp0018TransId, intent, secondBotIntent, validSuccess, pushOtp0018MessageId, txMsgId, passing)
};

/// The account to pay into, chosen from a list or typed in.
struct RelativeOfAccounts {
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> account;
    std::optional<QString> bankCode;
    std::optional<QString> branchCode;
    std::optional<QString> branchInfo;
    std::optional<QString> passing;
    KIVRA_JSON(intent, secondBotIntent, account, bankCode, branchCode, branchInfo, passing)
};

/// The account to pay from.
struct AccountList {
    QString intent;
    QString secondBotIntent;
    QString account;
    std::optional<QString> passing;
    KIVRA_JSON(intent, secondBotIntent, account, passing)
};

/// What the customer said.
struct AsrData {
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> inputType;  ///< "3" for speech.
    std::optional<QList<AlternativeData>> alternatives;
    std::optional<QString> faqId;
    KIVRA_JSON(intent, secondBotIntent, inputType, alternatives, faqId)
};

/// The purpose of a remittance.
struct TransactionType {
    std::optional<QString> hasSubRemit;
    std::optional<QString> remitCode;
    std::optional<QString> remitName;
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> closeKey;  ///< Only when the form is closed.
    std::optional<QString> passing;
    KIVRA_JSON(hasSubRemit, remitCode, remitName, intent, secondBotIntent, closeKey, passing)
};

/// A new e-mail address.
struct ModifyEmail {
    std::optional<QString> emailAddr;
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> passing;
    KIVRA_JSON(emailAddr, intent, secondBotIntent, passing)
};

/// One of the customer's own accounts.
struct SelectAccount {
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> accountNum;
    std::optional<QString> accountName;
    std::optional<QString> passing;
    KIVRA_JSON(intent, secondBotIntent, accountNum, accountName, passing)
};

/// The answer to a consent notice.
struct BudgetPlanConsent {
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> passing;
    std::optional<bool> agree;
    KIVRA_JSON(intent, secondBotIntent, passing, agree)
};

/// The customer's position in degrees. Both coordinates are empty when there is none.
struct LocateCheck {
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> assignPlaceType;
    std::optional<QString> longitude;
    std::optional<QString> latitude;
    KIVRA_JSON(intent, secondBotIntent, assignPlaceType, longitude, latitude)
};

/// The chosen instalment plan.
struct Installment {
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    InstallmentPlan plan;
    std::optional<QString> passing;
    KIVRA_JSON(intent, secondBotIntent, (plan, json::inlined), passing)
};

/// The question for a live agent.
struct ToAgentComponent {
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> message;
    std::optional<QString> passing;
    KIVRA_JSON(intent, secondBotIntent, message, passing)
};

/// The survey after a talk with a live agent. The scores are numbers of stars.
struct SendRank {
    QString intent;
    QString rankScoreBot;
    QString rankScoreAgent;
    QString comment;
    std::optional<QString> passing;
    KIVRA_JSON(intent, rankScoreBot, rankScoreAgent, comment, passing)
};

/// A failure report. Those that are really sent use `TransferSendTimeout`.
using SendTimeout = FailureReport;

/// A standing request, or the answer of a form that has no record of its own.
struct CommonIntent {
    QString intent;
    QString secondBotIntent;
    KIVRA_JSON(intent, secondBotIntent)
};

/// The answer of a form that collects nothing.
struct PlainAnswer {
    QString intent;
    QString secondBotIntent;
    std::optional<QString> passing;
    KIVRA_JSON(intent, secondBotIntent, passing)
};

using VoiceCommand = PlainAnswer;
using NoticeBoard = PlainAnswer;
using ForexATM = PlainAnswer;
using EmailOTP = PlainAnswer;

/// A card's number and expiry date.
struct OpenCardData {
    QString intent;
    QString secondBotIntent;
    std::optional<QString> cardNo;
    std::optional<QString> month;
    std::optional<QString> year;
    std::optional<QString> passing;
    KIVRA_JSON(intent, secondBotIntent, cardNo, month, year, passing)
};

/// A card's security code and expiry date.
struct OneCardCVC {
    QString intent;
    QString secondBotIntent;
    std::optional<QString> CVC;
    std::optional<QString> month;
    std::optional<QString> year;
    std::optional<QString> passing;
    KIVRA_JSON(intent, secondBotIntent, CVC, month, year, passing)
};

/// The answer of the nickname dialog.
struct NickName {
    QString intent;
    QString secondBotIntent;
    std::optional<QString> sendType;  ///< From the start button: "1" after confirming, "2" after cancelling.
    std::optional<QString> nickname;
    std::optional<QString> passing;
    KIVRA_JSON(intent, secondBotIntent, sendType, nickname, passing)
};

/// The answer of the bottom pop-up.
struct CipNotify {
    QString intent;
    QString secondBotIntent;
    QString userAction;
    std::optional<QString> passing;
    KIVRA_JSON(intent, secondBotIntent, userAction, passing)
};

/// Follows an upload, with what its reply said; or says that the form was closed.
struct UploadMultiCredLimit {
    QString intent;
    QString secondBotIntent;
    std::optional<qint64> fileSize;
    std::optional<QString> pathD;
    KIVRA_JSON(intent, secondBotIntent, fileSize, pathD)
};

/// The application for a trust account.
struct TrustAccountOpen {
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> industry;
    std::optional<QString> subIndustry;
    std::optional<QString> position;
    std::optional<QString> company;
    std::optional<QString> yearIncome;
    std::optional<QString> otherValue;
    QStringList fundsSource;
    bool allAgree = false;  ///< Whether every notice is ticked.
    KIVRA_JSON(intent, secondBotIntent, industry, subIndustry, position, company, yearIncome, otherValue, fundsSource,
               allAgree)

    /// Whether an answer is still missing.
    bool isValidationEmpty() const;

    /// Puts `fundsSource` in the order in which it is sent: two whole numbers by value, any other pair as text.
    void sortFundsSource();
};

/// The branch at which a card is to be collected.
struct SelectQXVBranch {
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> city;
    std::optional<QString> cityAndArea;
    std::optional<QString> branch;
    KIVRA_JSON(intent, secondBotIntent, city, cityAndArea, branch)
};

/// Asks for the prize once the draw has been played.
struct PrizeDraw {
    QString action = "prizeDraw";
    QString lotteryId;
    QString token;
    QString intent = "doPrize";
    KIVRA_JSON(action, lotteryId, token, intent)
};

}  // namespace kivra::TransferSendMsg::Parameters
