/*
 * Pairs a kind with a record already encoded as JSON, so that one plain type can carry many
 * different records. The constants are callable factories, each tied to one record type; common()
 * takes any model instead. Encoding happens during the call, so later changes to the record do not
 * reach the parameter. TransferSendMsg::Input reads the kind to decide how a missing record goes
 * out.
 */
#pragma once

#include "base/json.h"
#include "content/dorvel_c_link.h"
#include "content/dorvel_link_list.h"
#include "services/transfer/send_msg_parameters.h"

#include <concepts>

namespace kivra {

/// What a sent message answers: a kind, and that kind's record as it will travel.
///
///     SendMsgParamType::normal({.inputType = "1"})
struct SendMsgParamType {
    // Scoped, because the factories below reuse these names: Kind::link is the tag,
    // SendMsgParamType::link the factory.
    enum class Kind {
        cLink,
        link,
        normal,
        checkCode,
        availableBalance,
        accountEnter,
        accountOut,
        asrData,
        transactionType,
        modifyEmailAddress,
        selectAccount,
        budgetPlanConsent,
        locateCheck,
        installment,
        toAgentComponent,
        sendRank,
        sendTimeout,
        sendCommonIntent,
        sendVoiceCommandClose,
        sendNoticeBoard,
        forexATM,
        openCardData,
        oneCardCVC,
        nickName,
        cipNotify,
        emailOTP,
        uploadMultiCredLimit,
        common,
    };

    /// Makes a parameter of one kind, from the one type of record that the kind carries.
    template <class Record>
    struct Case {
        Kind kind;

        SendMsgParamType operator()(const Record &record) const { return {kind, json::encode(record)}; }
        // Leaves `parameter` undefined, which is what Input::convertToDictionary tests for.
        // Deduction fails on std::nullopt in the template below, so this overload has to exist.
        SendMsgParamType operator()(std::nullopt_t) const { return {kind}; }

        // A template, so that a braced list, from which Same cannot be deduced, goes to the plain
        // Record overload. An empty optional lands here, not in the nullopt overload, and
        // json::encode decides what it becomes.
        template <std::same_as<Record> Same>
        SendMsgParamType operator()(const std::optional<Same> &record) const
        {
            return {kind, json::encode(record)};
        }
    };

    // A member function's body is instantiated only on use, so these constants can stand inside
    // the class that they return while it is still incomplete.
    static constexpr Case<DorvelCLink> cLink{Kind::cLink};
    static constexpr Case<DorvelLinkList> link{Kind::link};
    static constexpr Case<TransferSendMsg::Parameters::Normal> normal{Kind::normal};
    static constexpr Case<TransferSendMsg::Parameters::Transaction> checkCode{Kind::checkCode};
    // This and accountEnter take the same record, so only the kind tells their results apart.
    static constexpr Case<TransferSendMsg::Parameters::RelativeOfAccounts> availableBalance{Kind::availableBalance};
    static constexpr Case<TransferSendMsg::Parameters::RelativeOfAccounts> accountEnter{Kind::accountEnter};
    static constexpr Case<TransferSendMsg::Parameters::AccountList> accountOut{Kind::accountOut};
    static constexpr Case<TransferSendMsg::Parameters::AsrData> asrData{Kind::asrData};
    static constexpr Case<TransferSendMsg::Parameters::TransactionType> transactionType{Kind::transactionType};
    static constexpr Case<TransferSendMsg::Parameters::ModifyEmail> modifyEmailAddress{Kind::modifyEmailAddress};
    static constexpr Case<TransferSendMsg::Parameters::SelectAccount> selectAccount{Kind::selectAccount};
    static constexpr Case<TransferSendMsg::Parameters::BudgetPlanConsent> budgetPlanConsent{Kind::budgetPlanConsent};
    static constexpr Case<TransferSendMsg::Parameters::LocateCheck> locateCheck{Kind::locateCheck};
    static constexpr Case<TransferSendMsg::Parameters::Installment> installment{Kind::installment};
    static constexpr Case<TransferSendMsg::Parameters::ToAgentComponent> toAgentComponent{Kind::toAgentComponent};
    static constexpr Case<TransferSendMsg::Parameters::SendRank> sendRank{Kind::sendRank};
    static constexpr Case<TransferSendMsg::Parameters::SendTimeout> sendTimeout{Kind::sendTimeout};
    static constexpr Case<TransferSendMsg::Parameters::CommonIntent> sendCommonIntent{Kind::sendCommonIntent};
    // VoiceCommand, NoticeBoard, ForexATM and EmailOTP are aliases of one struct, so the compiler
    // accepts a record meant for one of them in another's factory.
    static constexpr Case<TransferSendMsg::Parameters::VoiceCommand> sendVoiceCommandClose{Kind::sendVoiceCommandClose};
    static constexpr Case<TransferSendMsg::Parameters::NoticeBoard> sendNoticeBoard{Kind::sendNoticeBoard};
    static constexpr Case<TransferSendMsg::Parameters::ForexATM> forexATM{Kind::forexATM};
    static constexpr Case<TransferSendMsg::Parameters::OpenCardData> openCardData{Kind::openCardData};
    static constexpr Case<TransferSendMsg::Parameters::OneCardCVC> oneCardCVC{Kind::oneCardCVC};
    static constexpr Case<TransferSendMsg::Parameters::NickName> nickName{Kind::nickName};
    static constexpr Case<TransferSendMsg::Parameters::CipNotify> cipNotify{Kind::cipNotify};
    static constexpr Case<TransferSendMsg::Parameters::EmailOTP> emailOTP{Kind::emailOTP};
    static constexpr Case<TransferSendMsg::Parameters::UploadMultiCredLimit> uploadMultiCredLimit{
        Kind::uploadMultiCredLimit};

    // Here the compiler checks only that the record is a model, not that it suits a particular
    // kind.
    template <BaseModel Record>
    static SendMsgParamType common(const Record &record)
    {
        return {Kind::common, json::encode(record)};
    }

    Kind kind = Kind::normal;
    QJsonValue parameter = QJsonValue::Undefined;  ///< Undefined when there is no record.

    // The kind counts too: availableBalance(r) and accountEnter(r) hold equal JSON but compare
    // unequal.
    bool operator==(const SendMsgParamType &) const = default;
};

}  // namespace kivra
