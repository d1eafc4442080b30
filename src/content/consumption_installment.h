/*
 * Models one card transaction as an outer record with a second, boxed record inside it, both
 * readable from JSON and writable to it. Data passes in and out by member name: the name is the
 * key, and a member takes part only if its struct's KIVRA_JSON list names it too. Every value may
 * be absent, so a missing key stays distinct from an empty text. An absent `returnMap` decodes to
 * an empty box, which encodes as Undefined and not as an object without members.
 */
#pragma once

#include "base/json.h"
#include "content/boxed.h"
#include "content/large_record.h"

namespace kivra {

/// The card system's own view of a transaction. Its keys differ from the outer record's by more than their first
/// letter.
struct ReturnMap {
    // Pairs with the KIVRA_DEFINE_LARGE_RECORD line in the .cpp; another record declared this way
    // needs its own line there.
    KIVRA_LARGE_RECORD(ReturnMap)

    std::optional<QString> ModifyTime;
    std::optional<QString> Action;
    std::optional<QString> IsSet;
    std::optional<QString> Description;
    std::optional<QString> CreateBy;
    std::optional<QString> CurrCode;
    std::optional<QString> SourceFlag;
    std::optional<QString> FailReason;
    std::optional<QString> MerchNo;
    std::optional<QString> Reason;
    std::optional<QString> CardType;
    // The outer record has this as `data_CardType2`, and `CardTypeDesc` as `data_CardTypeDesc`,
    // yet `CardType` is plain `cardType` there.
    std::optional<QString> CardType2;
    std::optional<QString> KeyCode;
    std::optional<QString> AuthAmount;
    std::optional<QString> SettleDate;
    std::optional<QString> PeriodSeqNo;
    std::optional<QString> Status;
    std::optional<QString> CardTypeDesc;
    std::optional<QString> AuthCode;
    // Lowering the first letter would give `hCECardNo`, but the outer key is `hcecardNo`, so one
    // set of names cannot be derived from the other by rule.
    std::optional<QString> HCECardNo;
    std::optional<QString> AuthDate;
    std::optional<QString> ConvertDate;
    std::optional<QString> CreateTime;
    std::optional<QString> Channel;
    std::optional<QString> CustomerId;
    std::optional<QString> CardGroup;
    std::optional<QString> City;
    std::optional<QString> MerchDesc;
    std::optional<QString> ReasonCode;
    // Text, because a number would lose leading zeros, and a JSON number read as a double is exact
    // only up to 2^53, which has 16 digits.
    std::optional<QString> CardNo;
    std::optional<QString> Area;
    // The outer key is `cepptype`, wholly in lower case.
    std::optional<QString> CEPPType;
    std::optional<QString> TransCode;
    std::optional<QString> CurrAmt;
    std::optional<QString> PostingDate;
    std::optional<QString> TransDate;
    std::optional<QString> MccCode;
    std::optional<QString> ModifyBy;
    std::optional<QString> ARN;
    // Spelled with one "m" in both records. Since the name is the key, correcting it would stop
    // the value from being found.
    std::optional<QString> ComissionCardHolder;
    KIVRA_JSON(ModifyTime, Action, IsSet, Description, CreateBy, CurrCode, SourceFlag, FailReason, MerchNo, Reason,
               CardType, CardType2, KeyCode, AuthAmount, SettleDate, PeriodSeqNo, Status, CardTypeDesc, AuthCode,
               HCECardNo, AuthDate, ConvertDate, CreateTime, Channel, CustomerId, CardGroup, City, MerchDesc,
               ReasonCode, CardNo, Area, CEPPType, TransCode, CurrAmt, PostingDate, TransDate, MccCode, ModifyBy, ARN,
               ComissionCardHolder)
};

/// A card transaction offered for instalments. Nothing reads it: it goes back to the server as it came.
struct ConsumptionInstallment {
    KIVRA_LARGE_RECORD(ConsumptionInstallment)

    Boxed<ReturnMap> returnMap;
    std::optional<QString> reason;
    std::optional<QString> transCode;
    std::optional<QString> postingDate;
    std::optional<QString> comissionCardHolder;
    std::optional<QString> sourceFlag;
    std::optional<QString> failReason;
    // The only integer of the record; amounts and rates are text, so their digits and decimals
    // stay as sent.
    std::optional<qint64> sortNum;
    std::optional<bool> authorize;
    std::optional<QString> transDate;
    std::optional<QString> isSet;
    std::optional<QString> createBy;
    std::optional<QString> modifyBy;
    std::optional<QString> modifyTime;
    std::optional<QString> settleDate;
    std::optional<QString> data_CardType2;
    std::optional<QString> data_CardTypeDesc;
    std::optional<QString> merchDesc;
    std::optional<QString> cardGroup;
    std::optional<QString> hcecardNo;
    std::optional<QString> currAmt;
    std::optional<QString> arn;
    std::optional<QString> authCode;
    std::optional<QString> convertDate;
    std::optional<QString> merchNo;
    std::optional<QString> mccCode;
    std::optional<QString> area;
    std::optional<QString> periodSeqNo;
    std::optional<QString> groupID;
    std::optional<QString> interestRate;
    std::optional<QString> keyCode;
    std::optional<QString> reasonCode;
    std::optional<QString> description;
    std::optional<QString> cepptype;
    std::optional<QString> totalAmount;
    std::optional<QString> authAmount;
    std::optional<QString> orderDate;
    std::optional<QString> authDate;
    std::optional<QString> customerId;
    std::optional<QString> currCode;
    // Unlike `action`, this has no counterpart in `ReturnMap`.
    std::optional<QString> actionName;
    std::optional<QString> action;
    std::optional<QString> status;
    std::optional<QString> cardNo;
    std::optional<QString> cardType;
    std::optional<QString> ceppplan;
    std::optional<QString> nonIntInstallmentTimes;
    std::optional<QString> interestRateYearly;
    std::optional<QString> installmentTimes;
    std::optional<QString> createTime;
    std::optional<QString> city;
    std::optional<QString> channel;
    // A member missing from this list would be lost on the way back to the server, with no error
    // from the compiler.
    KIVRA_JSON(returnMap, reason, transCode, postingDate, comissionCardHolder, sourceFlag, failReason, sortNum,
               authorize, transDate, isSet, createBy, modifyBy, modifyTime, settleDate, data_CardType2,
               data_CardTypeDesc, merchDesc, cardGroup, hcecardNo, currAmt, arn, authCode, convertDate, merchNo,
               mccCode, area, periodSeqNo, groupID, interestRate, keyCode, reasonCode, description, cepptype,
               totalAmount, authAmount, orderDate, authDate, customerId, currCode, actionName, action, status, cardNo,
               cardType, ceppplan, nonIntInstallmentTimes, interestRateYearly, installmentTimes, createTime, city,
               channel)
};

// `ReturnMap` has no such line: here it is encoded and decoded as part of this record, through the
// codec of `Boxed`.
KIVRA_EXTERN_CODEC(ConsumptionInstallment);

}  // namespace kivra
