/*
 * Describes the rows of a message's list, with one type for every kind of list. A row has many
 * flat members, may nest a contract in `data` and several lines in `content`, and mixes the keys
 * of its instalment plan with its own. DorvelContent holds the rows and can return them sorted, so
 * a row should be recognised by its `identifierKey` and not by its position.
 */
#pragma once

#include "base/json.h"
#include "base/text.h"
#include "content/installment_plan.h"
#include "content/large_record.h"

namespace kivra {

/// The insurance contract that a row describes.
struct DorvelDataListData {
    // No member is required. A contract with all of them absent is still a value, which is not the
    // same as a row without `data`.
    std::optional<QString> contractId;
    std::optional<QString> contractName;
    std::optional<QString> insured;
    std::optional<QString> payType;
    KIVRA_JSON(contractId, contractName, insured, payType)
};

/// One line within a row.
struct DorvelDataListContent {
    // Absent and empty are different states here, so a reader has to decide how to show each.
    std::optional<QString> txt;
    std::optional<QString> keyValue;
    std::optional<QString> status;
    KIVRA_JSON(txt, keyValue, status)
};

/// One row of a list. It has the keys of every kind of list side by side, and each reader picks its own.
/// Keys that differ only in case are different keys.
struct DorvelDataList {
    // Needs the matching KIVRA_DEFINE_LARGE_RECORD in the source file.
    KIVRA_LARGE_RECORD(DorvelDataList)

    std::optional<qint64> dlAction;
    std::optional<QString> dlAlt;
    // Present or absent as a whole, so test it before reading any member of the contract.
    std::optional<DorvelDataListData> data;
    std::optional<QString> fund;
    // An integer and not a bool: absent, 0 and other numbers can all be told apart. The same holds
    // for `isrspv`, `isrsp` and `ispur`.
    std::optional<qint64> isallot;
    std::optional<QString> fund_name;
    // Separate from `Type` below. Both can be present in one row with different values.
    std::optional<QString> type;
    std::optional<QString> stock_code;
    std::optional<QString> title;
    // Check that there is a list before walking it; a row may have none, which differs from an
    // empty one.
    std::optional<QList<DorvelDataListContent>> content;
    // Figures in a row are mostly text. A plain string comparison puts "10.5" before "9.8", so
    // convert them before comparing by size.
    std::optional<QString> ClosePrice;
    std::optional<QString> EPS;
    std::optional<QString> Kind;
    std::optional<QString> MarketType;
    std::optional<QString> RiseFallPcnt;
    // `symbol` further down is another key. A lookup that ignores case would mix the two, and
    // likewise `SymbolName` with `symbolName`.
    std::optional<QString> Symbol;
    std::optional<QString> SymbolName;
    // A date kept as text. The type fixes no format, so a reader should not assume that it can be
    // parsed.
    std::optional<QString> TDate;
    std::optional<QString> Yields;
    std::optional<QString> dataIndex;
    std::optional<QString> remitDesc;
    std::optional<QString> paymentCode;
    std::optional<QString> remitCode;
    std::optional<QString> remitName;
    std::optional<QString> tradDesc;
    std::optional<QString> subPaymentCode;
    std::optional<QString> tradCode;
    std::optional<QString> paymentDesc;
    // Text, not a bool: that it is present does not yet mean yes, so look at what it says.
    std::optional<QString> hasSubRemit;
    std::optional<QString> TRAVEL_SITE_NAME;
    std::optional<QString> DISPLAY_START_DATE;
    std::optional<QString> CUSTOMER_NAME;
    // A flat member, apart from `insured` within `data`; nothing here copies one to the other.
    std::optional<QString> INSURED_NAME;
    std::optional<QString> POLICY_NO;
    std::optional<QString> DISPLAY_END_DATE;
    std::optional<QString> kyc_type;
    std::optional<qint64> isrspv;
    std::optional<qint64> isrsp;
    // Stored on its own beside `kyc_type`, so changing one leaves the other as it was.
    std::optional<QString> kyc_type_txt;
    std::optional<QString> fundkind_txt;
    std::optional<qint64> ispur;
    std::optional<QString> tTypeName;
    std::optional<QString> tType;
    std::optional<QString> tnos;
    std::optional<QString> addt2;
    std::optional<QString> otype;
    // Optional, so it may be missing and cannot stand in for `identifierKey`, which has a value
    // from construction on.
    std::optional<qint64> id;
    // The same integer type as `tCount` of DorvelLinkParameter, so it can be handed on there
    // without conversion.
    std::optional<qint64> tCount;
    std::optional<QString> otypeName;
    std::optional<QString> addt;
    std::optional<QString> AdvAmount;
    std::optional<QString> AmountDiff;
    std::optional<QString> CouponDate;
    std::optional<QString> DebitDate;
    std::optional<QString> DrawDate;
    std::optional<QString> Fee;
    std::optional<QString> LastTDDate;
    std::optional<QString> LastTDPrice;
    std::optional<QString> Market;
    std::optional<QString> PriceDiff;
    std::optional<QString> PriceDiffRatio;
    std::optional<QString> Refer;
    std::optional<QString> RefundDate;
    std::optional<QString> ServiceFee;
    std::optional<QString> Share;
    std::optional<QString> StartDate;
    std::optional<QString> StopDate;
    std::optional<QString> Subscribed;
    std::optional<QString> TempRefer;
    std::optional<QString> Txun;
    std::optional<QString> TxunShare;
    // The spelling is part of the exchanged key, here as in `AutionLow` below: renaming the member
    // would lose the value.
    std::optional<QString> Volumn;
    // A member apart from `PriceDiff`, though both are text; neither is worked out from the other
    // here.
    std::optional<QString> PriceDiffStr;
    std::optional<QString> symbol;
    std::optional<QString> tradingPrice;
    std::optional<QString> symbolName;
    std::optional<QString> dealflag;
    // Plain data of the row. The column index and direction of arrangedDataList() are arguments
    // and are not taken from here.
    std::optional<QString> sort;
    std::optional<QString> symbolNm;
    std::optional<QString> quoteChange;
    std::optional<QString> quoteChangePercent;
    std::optional<QString> price;
    std::optional<QString> quoteChangeColor;
    std::optional<QString> stockQty;
    std::optional<QString> AutionLow;
    std::optional<QString> Channel;
    std::optional<QString> Status;
    std::optional<QString> StatusDate;
    std::optional<QString> StatusIdx;
    std::optional<QString> Type;
    std::optional<QString> ChargeAmt;
    std::optional<QString> ChargeDay;
    std::optional<QString> SeqNo;
    std::optional<QString> StockAndName;
    std::optional<QString> SumAmt;
    std::optional<QString> SumQty;
    // A row has submit and close intents of its own, beside those of the same names in the
    // message. Nothing here fills one from the other, so a reader has to choose between them.
    std::optional<QString> submitIntent;
    std::optional<QString> submitSecondBotIntent;
    std::optional<QString> subTitle;
    std::optional<QString> accountNum;
    std::optional<QString> accountName;
    std::optional<QString> closeSecondBotIntent;
    std::optional<QString> closeIntent;
    // A json::Generated as in DorvelContent: a copied row keeps it, so a row in a sorted list can
    // still be matched with the original, but decoding the same data again gives a new one.
    json::Generated<QString> identifierKey{newIdentifier()};  ///< Tells the chosen row from the others.
    // Held by value and not as an optional, so it exists in each row; whether the row really has a
    // plan must be read from its members.
    InstallmentPlan plan;                                     ///< Of a row of instalment plans.
    std::optional<QString> coinType;
    std::optional<QString> coinImageName;
    std::optional<QString> address;
    std::optional<QString> googleUrl;
    std::optional<QString> setAddressKind;
    std::optional<QString> addressImageName;
    // `plan` is inlined, so its keys sit beside the row's own and must not clash with them: a plan
    // member named `title`, for example, would meet the `title` of the row.
    KIVRA_JSON(dlAction, dlAlt, data, fund, isallot, fund_name, type, stock_code, title, content, ClosePrice, EPS, Kind,
               MarketType, RiseFallPcnt, Symbol, SymbolName, TDate, Yields, dataIndex, remitDesc, paymentCode,
               remitCode, remitName, tradDesc, subPaymentCode, tradCode, paymentDesc, hasSubRemit, TRAVEL_SITE_NAME,
               DISPLAY_START_DATE, CUSTOMER_NAME, INSURED_NAME, POLICY_NO, DISPLAY_END_DATE, kyc_type, isrspv, isrsp,
               kyc_type_txt, fundkind_txt, ispur, tTypeName, tType, tnos, addt2, otype, id, tCount, otypeName, addt,
               AdvAmount, AmountDiff, CouponDate, DebitDate, DrawDate, Fee, LastTDDate, LastTDPrice, Market, PriceDiff,
               PriceDiffRatio, Refer, RefundDate, ServiceFee, Share, StartDate, StopDate, Subscribed, TempRefer, Txun,
               TxunShare, Volumn, PriceDiffStr, symbol, tradingPrice, symbolName, dealflag, sort, symbolNm, quoteChange,
               quoteChangePercent, price, quoteChangeColor, stockQty, AutionLow, Channel, Status, StatusDate, StatusIdx,
               Type, ChargeAmt, ChargeDay, SeqNo, StockAndName, SumAmt, SumQty, submitIntent, submitSecondBotIntent,
               subTitle, accountNum, accountName, closeSecondBotIntent, closeIntent, identifierKey,
               (plan, json::inlined), coinType, coinImageName, address, googleUrl, setAddressKind, addressImageName)
};

KIVRA_EXTERN_CODEC(DorvelDataList);

}  // namespace kivra
