/*
 * Carries the values that accompany a DorvelLinkList item, which holds them boxed as `lParameter`
 * and goes back whole when chosen. Every member is optional, so an absent key can be told from an
 * empty text, and one type can serve links of very different purposes. A few members also steer
 * the client itself, such as `disabled` for a card's button and `copyText` for the clipboard.
 */
#pragma once

#include "base/json.h"
#include "content/consumption_installment.h"
#include "content/large_record.h"

namespace kivra {

/// What the server wants back when a link is chosen. Keys that differ only in case are different keys.
struct DorvelLinkParameter {
    // Needs the matching KIVRA_DEFINE_LARGE_RECORD in the source file.
    KIVRA_LARGE_RECORD(DorvelLinkParameter)

    std::optional<QString> fund;
    std::optional<QString> sendType;
    // `Action` further down is another key, also text. Both may be present, so take care which one
    // is read.
    std::optional<QString> action;
    std::optional<QString> stockId;
    std::optional<QString> entity;
    std::optional<QString> acntName;
    std::optional<QString> sno;
    std::optional<QString> acnt;
    std::optional<QString> priceType;
    std::optional<QString> hotType;
    std::optional<QString> touristSourceType;
    // Text in spite of its name, so testing the optional only tells that it was sent: one that
    // holds "N" also tests true.
    std::optional<QString> isFromA06;
    std::optional<QString> commodityType;
    std::optional<qint64> tCount;
    std::optional<QString> groupseq;
    std::optional<QString> mediumType;
    std::optional<QString> oddFlag;
    std::optional<QString> searchType;
    std::optional<QString> confirmCardDataId;
    std::optional<QString> fromAccount;
    // Has three states. Testing the optional itself answers only whether it was sent, so a member
    // that holds false still tests true; read the value to learn which way it decides.
    std::optional<bool> disabled;  ///< When present, decides whether a card's button is enabled.
    // Independent of the `lIntent` of the item that holds this; both can be present at once.
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> updateItem;
    std::optional<QString> notifyText;  ///< Offered for sharing.
    std::optional<QString> showBotMsg;
    std::optional<QString> placeType;
    std::optional<QString> branch;
    std::optional<QString> branchInfo;
    std::optional<QString> text;
    std::optional<QString> title;
    std::optional<QString> branchName;
    std::optional<QString> type;
    std::optional<QString> reserveNum;
    std::optional<QString> time;
    std::optional<QString> notation;
    // `CurrCode` below is a key of its own, and setting one leaves the other as it is.
    std::optional<QString> currencyCode;
    std::optional<QString> actionType;
    // The type does not say where counting starts, unlike `row` below.
    std::optional<qint64> index;
    std::optional<QString> pay_method;
    // As text, an amount such as "100.00" goes back with its zeros, where a number would come out
    // as 100.
    std::optional<QString> pay_amount;
    std::optional<QString> pay_store;
    std::optional<QString> btnTransType;
    std::optional<QString> assignPlaceType;
    std::optional<QString> editType;
    std::optional<QString> discountType;
    // Has the name and type of `keyValue` in a row's line, but nothing here links the two.
    std::optional<QString> keyValue;
    std::optional<QString> BHCodev;
    // Being text keeps leading zeros: "0012" stays as it is, where a number would give 12. The
    // same goes for `CardNo` and the other numbers kept as text.
    std::optional<QString> AcctNo;
    std::optional<QString> IDType;
    // A single text, separate from `consumptionInstallmentList`, which holds the structured
    // entries.
    std::optional<QString> consumptionInstallment;
    std::optional<QString> ShowBillNote;
    std::optional<QString> Action;
    std::optional<QString> OrderEntity;
    std::optional<QString> billInstallment;
    std::optional<QString> ShowConsumpNote;
    // The only list in this type. Absent and empty are different states, so check for a value
    // before walking it.
    std::optional<QList<ConsumptionInstallment>> consumptionInstallmentList;
    std::optional<QString> IDNo;
    std::optional<QString> CurrCode;
    std::optional<QString> hceCardNo;
    std::optional<QString> MerchNo;
    std::optional<QString> CardType;
    std::optional<QString> KeyCode;
    std::optional<QString> ID;
    std::optional<QString> AuthAmount;
    std::optional<QString> InterestRate;
    std::optional<QString> PeriodSeqNo;
    std::optional<QString> AuthCode;
    // Dates here are text without a fixed format; pass them back as they came instead of parsing
    // and rewriting them.
    std::optional<QString> AuthDate;
    std::optional<QString> ConvertDate;
    std::optional<QString> consumptionKey;
    std::optional<QString> CardGroup;
    std::optional<QString> TotalAmount;
    std::optional<QString> MerchDesc;
    std::optional<QString> ReasonCode;
    std::optional<QString> OrderDate;
    std::optional<QString> CardNo;
    std::optional<QString> Area;
    std::optional<QString> CEPPType;
    std::optional<QString> CurrAmt;
    std::optional<QString> MccCode;
    std::optional<QString> ARN;
    std::optional<QString> InstallmentAmt;
    std::optional<QString> InstNum;
    // A rate as text, apart from `InterestRate`, `RateYear` and `rateOrg`; nothing here keeps the
    // four in step.
    std::optional<QString> Rate;
    std::optional<QString> CEPPPlan;
    std::optional<QString> NoninstNum;
    std::optional<QString> BillCycle;
    std::optional<QString> StatementDate;
    std::optional<QString> CheckValue;
    std::optional<QString> minPayAmt;
    std::optional<QString> GroupId;
    // Another key than `TotalAmount` above, and not only by case: a value set in one is not seen
    // by a reader of the other.
    std::optional<QString> totalAmt;
    std::optional<QString> AutopayFlag;
    std::optional<QString> BillSeqNo;
    std::optional<QString> RateYear;
    std::optional<QString> rateOrg;
    std::optional<QString> GraceDate;
    std::optional<QString> account;
    std::optional<QString> note;
    // Belongs to the link. DorvelContent::passing() reads the member of the same name in the
    // message's own `parameter`, not this one.
    std::optional<QString> passing;
    std::optional<qint64> row;  ///< The line of a voice-command menu, counted from 1.
    // Identifies an entry only together with `row`: row 1 with seq 1 and row 2 with seq 1 are
    // different entries.
    std::optional<qint64> seq;  ///< The place within that line.
    std::optional<QString> tempDataId;
    // Absent and false can be told apart, so a reader has to settle what absence means.
    std::optional<bool> closeSdk;
    std::optional<QString> copyText;  ///< Put on the clipboard.
    // Depends on `copyText`: without a text to copy there is no moment at which to show it.
    std::optional<QString> hintMsg;   ///< Shown once it has been copied.
    // A member has to be listed here to travel with the link; one that is only declared above
    // would be missing from what the server gets back.
    KIVRA_JSON(fund, sendType, action, stockId, entity, acntName, sno, acnt, priceType, hotType, touristSourceType,
               isFromA06, commodityType, tCount, groupseq, mediumType, oddFlag, searchType, confirmCardDataId,
               fromAccount, disabled, intent, secondBotIntent, updateItem, notifyText, showBotMsg, placeType, branch,
               branchInfo, text, title, branchName, type, reserveNum, time, notation, currencyCode, actionType, index,
               pay_method, pay_amount, pay_store, btnTransType, assignPlaceType, editType, discountType, keyValue,
               BHCodev, AcctNo, IDType, consumptionInstallment, ShowBillNote, Action, OrderEntity, billInstallment,
               ShowConsumpNote, consumptionInstallmentList, IDNo, CurrCode, hceCardNo, MerchNo, CardType, KeyCode, ID,
               AuthAmount, InterestRate, PeriodSeqNo, AuthCode, AuthDate, ConvertDate, consumptionKey, CardGroup,
               TotalAmount, MerchDesc, ReasonCode, OrderDate, CardNo, Area, CEPPType, CurrAmt, MccCode, ARN,
               InstallmentAmt, InstNum, Rate, CEPPPlan, NoninstNum, BillCycle, StatementDate, CheckValue, minPayAmt,
               GroupId, totalAmt, AutopayFlag, BillSeqNo, RateYear, rateOrg, GraceDate, account, note, passing, row,
               seq, tempDataId, closeSdk, copyText, hintMsg)
};

// Pairs with KIVRA_DEFINE_CODEC in the source file.
KIVRA_EXTERN_CODEC(DorvelLinkParameter);

}  // namespace kivra
