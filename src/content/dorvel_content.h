#pragma once

#include "base/json.h"
#include "base/text.h"
#include "content/boxed.h"
#include "content/dorvel_account.h"
#include "content/dorvel_bank.h"
#include "content/dorvel_basic_data.h"
#include "content/dorvel_bill.h"
#include "content/dorvel_branch.h"
#include "content/dorvel_card.h"
#include "content/dorvel_countdown_card.h"
#include "content/dorvel_data_list.h"
#include "content/dorvel_date_card.h"
#include "content/dorvel_link_list.h"
#include "content/dorvel_notice_content.h"
#include "content/dorvel_parameter.h"
#include "content/dorvel_quick_replay.h"
#include "content/dorvel_send_data.h"
#include "content/large_record.h"
#include "content/menu_data_list.h"
#include "content/sorter.h"

#include <QStringList>

namespace kivra {

struct DorvelContentType;

/// One item of what the assistant says. The server sets `type` and whichever other members that kind needs.
struct DorvelContent {
    KIVRA_LARGE_RECORD(DorvelContent)

    json::Generated<QString> identifierKey{newIdentifier()};  ///< Kept by copies; new at each decoding.
    std::optional<qint64> type;                               ///< See `contentOfType()`.
    std::optional<QString> text;
    std::optional<bool> AT;
    std::optional<bool> useHtml;
    std::optional<float> htmlHeight;
    std::optional<float> htmlWidth;
    std::optional<QString> htmlString;
    std::optional<bool> isHistory;  ///< Set on what was received, when it is saved.
    std::optional<QList<DorvelCard>> cards;
    std::optional<QList<DorvelLinkList>> linkList;
    std::optional<qint64> action;
    std::optional<QList<DorvelDataList>> dataList;
    std::optional<QList<DorvelDateCard>> dateCards;
    std::optional<QList<DorvelCountdownCard>> countdownCards;
    std::optional<QString> annoType;
    std::optional<QString> annoTitle;
    std::optional<QString> annoText;
    std::optional<bool> isShowBtn;
    std::optional<QString> imageUrl;
    std::optional<QString> cType;
    std::optional<QString> lType;
    std::optional<QString> channel;
    std::optional<QString> source;
    std::optional<QString> role;
    std::optional<bool> isShowPic;
    std::optional<bool> isShowTime;
    std::optional<bool> isFirstDialog;
    std::optional<QString> widget;  ///< A command: mostly the name of a form to open.
    std::optional<QString> searchType;
    std::optional<QString> title;
    std::optional<QString> lvType;
    std::optional<QString> lvTitle;
    std::optional<QList<DorvelQuickReplay>> quickReplayList;
    Boxed<DorvelDateView> dateView;
    std::optional<QString> sendBtnText;
    std::optional<QString> sendMsg;
    std::optional<QString> errMsg;
    Boxed<DorvelSendData> sendData;
    std::optional<QString> intent;
    std::optional<QString> secondBotIntent;
    std::optional<QString> submitIntent;
    std::optional<QString> submitSecondBotIntent;
    std::optional<QString> closeIntent;
    std::optional<QString> closeKey;
    std::optional<QString> closeSecondBotIntent;
    std::optional<QString> closeTextMessage;
    std::optional<QString> submitCloseText;
    std::optional<QString> pushOtp0018TransId;
    std::optional<QString> pushOtp0018MessageId;
    std::optional<QString> txMsgId;
    std::optional<QString> amount;
    std::optional<QList<DorvelAccount>> accountList;
    std::optional<QList<DorvelAccount>> accountListID;
    std::optional<QList<DorvelAccount>> accountListTransfer;
    std::optional<QList<DorvelAccount>> accountListCommon;
    std::optional<bool> alternatives;
    std::optional<QString> textMessage;
    std::optional<QString> submitBtnText;
    std::optional<QString> closeBtnText;
    std::optional<QList<DorvelBank>> bankList;
    std::optional<QString> billTitle;
    std::optional<QString> billFlag;
    std::optional<QString> billYear;
    std::optional<QString> billMonth;
    std::optional<QString> billDay;
    std::optional<QString> billDueDay;
    std::optional<QString> billCurrentBalance;
    std::optional<QString> billDueAmount;
    std::optional<QString> showTwd;
    std::optional<QList<DorvelBillContent>> billContentList;
    std::optional<QString> billTotal;
    std::optional<QString> billSubTitle;
    std::optional<QString> assignPlaceType;
    std::optional<QString> subTitle;
    std::optional<QList<DorvelNoticeContent>> noticeContentList;
    std::optional<QString> confirmText;
    std::optional<QString> contentTitle;
    std::optional<bool> isRead;
    std::optional<QString> unit;
    std::optional<qint64> transferType;
    std::optional<bool> isFixedDorvelbkCode;
    std::optional<bool> isOutUrl;
    std::optional<QString> remindText;
    std::optional<QString> ifShowBranch;
    std::optional<QString> txType;
    std::optional<QList<MenuDataList>> menuDataList;
    std::optional<QString> content;
    std::optional<qint64> closeTime;
    std::optional<QString> userName;
    std::optional<QString> label;
    std::optional<QString> placeholder;
    std::optional<QString> userAction;
    std::optional<QString> noticeText;
    std::optional<QString> email;
    std::optional<QString> showEmail;
    std::optional<QString> custId;
    std::optional<QString> pac;
    std::optional<QString> OTPType;
    std::optional<DorvelParameter> parameter;       ///< Goes back with a form's answer.
    std::optional<DorvelParameter> closeParameter;  ///< Goes back when a form is closed.
    std::optional<QString> showText;
    std::optional<QList<DorvelLinkList>> showTextList;
    std::optional<QString> replyText;
    std::optional<QString> contentMsg;
    std::optional<qint64> fileMaxSize;
    std::optional<qint64> fileListSize;
    std::optional<QString> caseNo;
    std::optional<QString> src;
    std::optional<QString> token;
    Boxed<DorvelBasicData> basicData;
    std::optional<QStringList> cityList;
    std::optional<QList<DorvelArea>> areaList;
    std::optional<QList<DorvelBranch>> branchList;
    std::optional<QString> pdfData;
    std::optional<qint64> lotteryCount;
    std::optional<QString> lotteryId;
    std::optional<QString> mainImg;
    std::optional<QString> scratchImg;
    std::optional<QString> checkBoxText;
    std::optional<QString> checkNoticeText;
    std::optional<bool> canDoNotAgree;
    std::optional<bool> showCloseBtn;
    KIVRA_JSON(identifierKey, type, text, AT, useHtml, htmlHeight, htmlWidth, htmlString, isHistory, cards, linkList,
               action, dataList, dateCards, countdownCards, annoType, annoTitle, annoText, isShowBtn, imageUrl, cType,
               lType, channel, source, role, isShowPic, isShowTime, isFirstDialog, widget, searchType, title, lvType,
               lvTitle, quickReplayList, dateView, sendBtnText, sendMsg, errMsg, sendData, intent, secondBotIntent,
               submitIntent, submitSecondBotIntent, closeIntent, closeKey, closeSecondBotIntent, closeTextMessage,
               submitCloseText, pushOtp0018TransId, pushOtp0018MessageId, txMsgId, amount, accountList, accountListID,
               accountListTransfer, accountListCommon, alternatives, textMessage, submitBtnText, closeBtnText, bankList,
               billTitle, billFlag, billYear, billMonth, billDay, billDueDay, billCurrentBalance, billDueAmount,
               showTwd, billContentList, billTotal, billSubTitle, assignPlaceType, subTitle, noticeContentList,
               confirmText, contentTitle, isRead, unit, transferType, isFixedDorvelbkCode, isOutUrl, remindText,
               ifShowBranch, txType, menuDataList, content, closeTime, userName, label, placeholder, userAction,
               noticeText, email, showEmail, custId, pac, OTPType, parameter, closeParameter, showText, showTextList,
               replyText, contentMsg, fileMaxSize, fileListSize, caseNo, src, token, basicData, cityList, areaList,
               branchList, pdfData, lotteryCount, lotteryId, mainImg, scratchImg, checkBoxText, checkNoticeText,
               canDoNotAgree, showCloseBtn)

    /// Holds the page's size to the bounds of every page: it comes from the bank, or from a history saved before
    /// there were bounds.
    void didDecode();

    /// A text message that the chat makes for itself.
    static DorvelContent fromText(const QString &message);

    /// The kind of message that this is, or nothing when it shows none. See content/dorvel_content_type.h.
    std::optional<DorvelContentType> contentOfType() const;

    /// The sort index that leaves a list as it came.
    static constexpr qint64 unsorted = -1;

    /// The rows, sorted by one of the columns of the table that shows them, or as they came. Nothing to sort by
    /// when the table has no columns.
    std::optional<QList<DorvelDataList>> arrangedDataList(std::span<const Sorter::Key> columns, qint64 sortIndex,
                                                          bool isIncrease) const;

    std::optional<QString> passing() const { return parameter ? parameter->passing : std::nullopt; }
    std::optional<QString> closePassing() const { return closeParameter ? closeParameter->passing : std::nullopt; }
};

KIVRA_EXTERN_CODEC(DorvelContent);

}  // namespace kivra
