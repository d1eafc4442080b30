/*
 * Holds one message as a flat record of mostly optional members, so that a single type can carry
 * every kind of message. After decoding, didDecode() bounds the page size; contentOfType() then
 * reads `type` and gathers the members that kind needs into a DorvelContentType. Some kinds carry
 * no data, so their reader still needs this record: table rows, for instance, come from
 * arrangedDataList(), which leaves the stored list as it is.
 */
#pragma once

#include "base/json.h"
#include "base/seldom.h"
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

// Only declared here, because its header includes this one. Code that calls contentOfType() needs
// the complete type and so has to include that header.
struct DorvelContentType;

/// One item of what the assistant says. The server sets `type` and whichever other members that kind needs.
struct DorvelContent {
    // Pairs with KIVRA_DEFINE_LARGE_RECORD in the source file; both have to name the same type.
    KIVRA_LARGE_RECORD(DorvelContent)

    json::Generated<QString> identifierKey{newIdentifier()};  ///< Kept by copies; new at each decoding.
    // An absent type is treated as 0. A code without a case of its own still gives a note when
    // `annoType` is not empty.
    std::optional<qint64> type;                               ///< See `contentOfType()`.
    // When absent, a text message reads "text empty" instead; a text that is present but empty
    // stays empty.
    Seldom<QString> text;
    std::optional<bool> AT;
    // Passed on by the Annotation kind, where absence counts as false.
    std::optional<bool> useHtml;
    // Stored as float, while the bounds are worked out in a QSizeF, so didDecode() narrows the
    // result when it writes it back.
    std::optional<float> htmlHeight;
    std::optional<float> htmlWidth;
    Seldom<QString> htmlString;
    std::optional<bool> isHistory;  ///< Set on what was received, when it is saved.
    // Serves two type codes, `cards` and `annotatedCards`. For both, an absent or empty list makes
    // contentOfType() return nothing.
    Seldom<QList<DorvelCard>> cards;
    // Two kinds use it under different rules: LinkList is not made when it is absent or empty,
    // whereas QrMessage is made all the same and carries an empty list.
    Seldom<QList<DorvelLinkList>> linkList;
    std::optional<qint64> action;
    // The DataList kind holds no rows, so they have to be taken from here or from
    // arrangedDataList().
    Seldom<QList<DorvelDataList>> dataList;
    // The DateCards kind is made whether or not this list is present, and carries none of it.
    Seldom<QList<DorvelDateCard>> dateCards;
    // As with `cards`, an absent or empty list means that no kind is made.
    Seldom<QList<DorvelCountdownCard>> countdownCards;
    // contentOfType() looks only at whether this is empty, and only when `type` has no case of its
    // own. With "x" here, such a record becomes a note titled from `annoTitle`.
    Seldom<QString> annoType;
    // Annotation and AnnotationThree take it as it stands; the note made for an unknown code
    // passes it through withLineFeeds() first.
    Seldom<QString> annoTitle;
    // The body of Annotation and AnnotationThree, but the title of AnnotationTwo when that kind is
    // chosen by its own code.
    Seldom<QString> annoText;
    std::optional<bool> isShowBtn;
    // A picture is made even without it, and then carries an empty string.
    Seldom<QString> imageUrl;
    // Replaced by "cType empty" when absent, once there are cards to show.
    Seldom<QString> cType;
    // Replaced by "lType empty" when absent; an empty string that was sent is passed on unchanged.
    Seldom<QString> lType;
    Seldom<QString> channel;
    Seldom<QString> source;
    Seldom<QString> role;
    std::optional<bool> isShowPic;
    std::optional<bool> isShowTime;
    std::optional<bool> isFirstDialog;
    Seldom<QString> widget;  ///< A command: mostly the name of a form to open.
    Seldom<QString> searchType;
    Seldom<QString> title;
    Seldom<QString> lvType;
    Seldom<QString> lvTitle;
    Seldom<QList<DorvelQuickReplay>> quickReplayList;
    Boxed<DorvelDateView> dateView;
    Seldom<QString> sendBtnText;
    Seldom<QString> sendMsg;
    Seldom<QString> errMsg;
    Boxed<DorvelSendData> sendData;
    Seldom<QString> intent;
    Seldom<QString> secondBotIntent;
    Seldom<QString> submitIntent;
    Seldom<QString> submitSecondBotIntent;
    Seldom<QString> closeIntent;
    Seldom<QString> closeKey;
    Seldom<QString> closeSecondBotIntent;
    Seldom<QString> closeTextMessage;
    Seldom<QString> submitCloseText;
    Seldom<QString> pushOtp0018TransId;
    Seldom<QString> pushOtp0018MessageId;
    Seldom<QString> txMsgId;
    Seldom<QString> amount;
    Seldom<QList<DorvelAccount>> accountList;
    Seldom<QList<DorvelAccount>> accountListID;
    Seldom<QList<DorvelAccount>> accountListTransfer;
    Seldom<QList<DorvelAccount>> accountListCommon;
    std::optional<bool> alternatives;
    Seldom<QString> textMessage;
    Seldom<QString> submitBtnText;
    Seldom<QString> closeBtnText;
    Seldom<QList<DorvelBank>> bankList;
    // The bill members are not handed over one by one: CreditBill takes the whole record, and its
    // reader picks from them.
    Seldom<QString> billTitle;
    Seldom<QString> billFlag;
    Seldom<QString> billYear;
    Seldom<QString> billMonth;
    Seldom<QString> billDay;
    Seldom<QString> billDueDay;
    Seldom<QString> billCurrentBalance;
    Seldom<QString> billDueAmount;
    Seldom<QString> showTwd;
    Seldom<QList<DorvelBillContent>> billContentList;
    Seldom<QString> billTotal;
    Seldom<QString> billSubTitle;
    Seldom<QString> assignPlaceType;
    Seldom<QString> subTitle;
    Seldom<QList<DorvelNoticeContent>> noticeContentList;
    Seldom<QString> confirmText;
    Seldom<QString> contentTitle;
    std::optional<bool> isRead;
    Seldom<QString> unit;
    std::optional<qint64> transferType;
    std::optional<bool> isFixedDorvelbkCode;
    // Travels with `imageUrl` into the Picture kind; absent counts as false.
    std::optional<bool> isOutUrl;
    Seldom<QString> remindText;
    Seldom<QString> ifShowBranch;
    // Reaches the GoToPXW kind as its `txText`, empty when absent.
    Seldom<QString> txType;
    Seldom<QList<MenuDataList>> menuDataList;
    Seldom<QString> content;
    // In seconds. A notice takes 5 when this is absent, but a 0 that was sent stays 0.
    std::optional<qint64> closeTime;
    Seldom<QString> userName;
    Seldom<QString> label;
    Seldom<QString> placeholder;
    Seldom<QString> userAction;
    Seldom<QString> noticeText;
    Seldom<QString> email;
    Seldom<QString> showEmail;
    Seldom<QString> custId;
    Seldom<QString> pac;
    Seldom<QString> OTPType;
    Seldom<DorvelParameter> parameter;       ///< Goes back with a form's answer.
    Seldom<DorvelParameter> closeParameter;  ///< Goes back when a form is closed.
    Seldom<QString> showText;
    Seldom<QList<DorvelLinkList>> showTextList;
    Seldom<QString> replyText;
    Seldom<QString> contentMsg;
    std::optional<qint64> fileMaxSize;
    std::optional<qint64> fileListSize;
    Seldom<QString> caseNo;
    Seldom<QString> src;
    Seldom<QString> token;
    Boxed<DorvelBasicData> basicData;
    Seldom<QStringList> cityList;
    Seldom<QList<DorvelArea>> areaList;
    Seldom<QList<DorvelBranch>> branchList;
    Seldom<QString> pdfData;
    std::optional<qint64> lotteryCount;
    Seldom<QString> lotteryId;
    Seldom<QString> mainImg;
    Seldom<QString> scratchImg;
    Seldom<QString> checkBoxText;
    Seldom<QString> checkNoticeText;
    std::optional<bool> canDoNotAgree;
    std::optional<bool> showCloseBtn;
    // A new member must be added here as well as declared above, or it stays on the client, as the
    // two flags of DorvelLinkList do.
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

    // Empty both when there is no `parameter` and when it has no `passing`, so a caller cannot
    // tell the two cases apart.
    std::optional<QString> passing() const { return parameter ? parameter->passing : std::nullopt; }
    // Looks at `closeParameter` alone and does not fall back to `parameter`, so closing a form and
    // answering it can send back different values.
    std::optional<QString> closePassing() const { return closeParameter ? closeParameter->passing : std::nullopt; }
};

KIVRA_EXTERN_CODEC(DorvelContent);

}  // namespace kivra
