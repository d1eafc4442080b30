/*
 * Turns one message from the customer into the bot's answer, a list of envelopes that may be empty
 * when nothing is to be said. answer() sorts a message into a tapped link, a form's result or
 * typed words; exact phrases are tried first, then the keywords of the sample replies, then the
 * fallback. A transfer is carried from message to message in m_transfer, and each stage moves its
 * step on: accounts, amount, confirmation, code. Money moves in the ledger only when a transfer or
 * an exchange completes, and replies are filled from the ledger afterwards. The methods take no
 * lock, so calls must not overlap.
 */
#include "bank/dialogue.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>

namespace kivra::bank {

namespace {

using Envelopes = QList<QJsonObject>;

/// The largest single transfer that the bank takes, in dollars.
constexpr qint64 largestTransfer = 2'000'000;

// Wraps content items as one message from the bot; a list of envelopes is thus several messages,
// in order.
QJsonObject envelope(const QJsonArray &content)
{
    return {{"from", "bot"}, {"role", "bot"}, {"content", content}};
}

QJsonObject textItem(const QString &text)
{
    return {{"type", 1}, {"text", text}};
}

/// Quick replies: each sends its own words.
QJsonObject quickReplies(const QStringList &words)
{
    QJsonArray links;
    // The label and the sent words are the same here, so tapped() finds the word under either key.
    for (const QString &word : words)
        links.append(QJsonObject{{"lAction", 2}, {"lText", word}, {"lAlt", word}});
    return {{"type", 4}, {"lType", "quickReply"}, {"linkList", links}};
}

// One message with a text and, if there are any, quick replies below it. It returns a list so that
// callers can join further messages with +, as in say(...) + sample(...).
Envelopes say(const QString &text, const QStringList &replies = {})
{
    QJsonArray content{textItem(text)};
    if (!replies.isEmpty())
        content.append(quickReplies(replies));
    return {envelope(content)};
}

// Reads a parameter as text whether it came as a JSON string or as a whole number: 12 and "12"
// both give "12". A missing key, null or a boolean gives an empty string, so callers test
// isEmpty() for absence.
QString field(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

/// Answers to a form's result, by the form's intent and second intent. Each says what happened and ends the flow,
/// or names the sample reply that is the flow's next step.
struct Outcome {
    QString text;
    QStringList replies = {};
    QString next = {};  ///< A sample reply after the text.
};

// Keys are the intent, a slash and the second intent, as formResult() joins them. The table is
// built on the first call and lives until the program ends, so iterators and references into it
// stay valid.
const QMap<QString, Outcome> &outcomes()
{
    static const QMap<QString, Outcome> all{
        {"remit/choosePurpose", {"已記下這筆匯款的性質，匯款將於今天營業時間內處理，完成後會通知你。", {"查詢餘額"}}},
        {"remit/cancelPurpose", {"好的，已取消這筆匯款。還有其他需要幫忙的嗎？", {"常見問題"}}},
        {"balance/cancelPick", {"好的，需要查詢時再跟我說一聲。"}},
        {"eBill/cancelModifyEmail", {"好的，電子帳單的寄送信箱維持不變。"}},
        {"openCard/cardData", {"開卡完成！你的信用卡現在就可以使用了。", {"刷卡優惠", "信用卡帳單"}}},
        {"openCard/cancelOpenCard", {"好的，之後想開卡時，跟我說「開卡」就可以了。"}},
        {"cardLimit/cardCheck", {"卡片驗證完成，你的額度調整申請已送出，審核結果會以簡訊通知你。"}},
        {"cardLimit/cancelCardCheck", {"好的，已取消卡片驗證，額度維持不變。"}},
        {"installment/cancelPlan", {"好的，本期帳單維持一次繳清。"}},
        {"budgetPlan/agreeNotice", {"感謝你的同意，預算規劃已為你開啟，每月初會提醒你當月的花費。"}},
        {"budgetPlan/disagreeNotice", {"好的，之後想使用預算規劃時再跟我說。"}},
        {"notice/readMaintenance", {"感謝你的閱讀，維護期間造成不便，敬請見諒。"}},
        {"openAccount/readTerms", {"感謝你閱讀約定條款，接著就可以線上申請數位帳戶了。", {"線上開立數位帳戶"}}},
        {"openAccount/closeTerms", {"好的，想再看約定條款時，跟我說「約定條款」就可以了。"}},
        {"trust/readNotices", {"感謝你閱讀告知事項，接著請閱讀信託契約的重要事項。", {}, "pdf_viewer"}},
        {"trust/agreeContract", {"已記下你同意信託契約的重要事項，接著就可以開立信託帳戶了。", {"信託開戶"}}},
        {"trustOpen/submitApplication",
         {"信託開戶申請已送出！審核約需 3 個工作天，結果會以 Email 通知你。", {"查詢餘額", "常見問題"}}},
        {"trustOpen/cancelApplication", {"好的，已暫停信託開戶申請，你隨時可以再跟我說「信託開戶」。"}},
        {"cardPickup/cancelBranch", {"好的，之後想選取卡分行時，跟我說「領卡」就可以了。"}},
        {"changeLimit/emailVerified", {"身份驗證完成！接著請上傳財力證明文件。", {}, "upload_documents"}},
        {"changeLimit/cancelEmailVerify", {"好的，已取消身份驗證，這次的額度調整沒有送出。"}},
        {"creditLimit/cancelUpload", {"好的，已取消上傳，這次的額度調整沒有送出。"}},
        {"cipNotifyConfirm/cipNotify", {"已寄送驗證信到你的信箱，請於 30 分鐘內點選信中的連結完成確認。"}},
        {"cipNotifyLater/cipNotify", {"好的，你隨時可以在「更多」更新聯絡資料。"}},
        {"keepNickname/nickname", {"好的，暱稱維持不變。"}},
    };
    return all;
}

/// The assistant's menu items, by their code.
const QMap<QString, QString> &menuItems()
{
    // Codes are compared as strings, so the leading zero counts: "03" is found and "3" is not. The
    // codes "01" and "02" are answered by formResult() before it looks here.
    static const QMap<QString, QString> all{
        {"03", "greeting"},    {"11", "offers"},           {"12", "installment"}, {"13", "greeting"},
        {"14", "credit_bill"}, {"15", "card_tagged_rows"}, {"16", "branch"},
    };
    return all;
}

/// Answers to questions and buttons whose words the bot knows exactly: a text of its own, a sample reply, or both.
struct Known {
    // Empty when the answer is only a text.
    QString sample;
    QString text = {};
    QStringList replies = {};
};

const QMap<QString, Known> &knownPhrases()
{
    // Two kinds of key share this table: intents such as "faq01", which tapped() takes from a
    // link's parameter, and the customer's words, which must match in full after trimming. Dates
    // stay as "{N days ago}" here because the table is built once while the clock moves on;
    // phrase() writes them for each answer.
    static const QMap<QString, Known> all{
        // The greeting's quick replies and the frequent questions.
        {"branchHours", {"hours"}},
        {"cardOffers", {"offers"}},
        {"faqList", {"faq"}},
        {"branchNearby", {"branch"}},
        {"faq01",
         {{},
          "申請網路銀行很簡單：持身分證與存款帳戶，到任一分行臨櫃申請；或用晶片金融卡在官網線上申請，當天就能使用。",
          {"常見問題"}}},
        {"faq02", {{}, "忘記密碼時，請在登入頁點選「忘記密碼」，以身分證字號和簡訊驗證碼重新設定即可。", {"常見問題"}}},
        {"faq03",
         {{},
          "約定轉帳每筆上限新臺幣 200 萬元，每日累計上限 300 萬元；非約定轉帳每筆 5 萬元、每日 10 萬元。",
          {"轉帳", "常見問題"}}},
        {"faq04",
         {{},
          "信用卡遺失時，請立即撥打 24 小時客服專線 (02) 2345-6789 掛失，掛失前 24 小時內的盜刷由本行負擔。",
          {"真人客服"}}},
        {"faqFeedbackGood", {{}, "感謝你的回饋，很高興能幫上忙！"}},
        {"faqFeedbackFair", {{}, "感謝你的回饋，我們會繼續改進。"}},
        {"faqFeedbackBad", {{}, "抱歉沒能幫上忙，你可以試試轉接真人客服。", {"真人客服"}}},
        // The cards' buttons.
        {"查詢交易明細", {"card_balance_rows"}},
        {"資產明細", {"card_balance_rows"}},
        {"外幣存款餘額", {"card_account_balance"}},
        {"外幣 ATM 據點", {"forex_atm"}},
        {"外幣分行", {"branch"}},
        {"查詢帳單明細", {"credit_bill"}},
        {"未出帳明細", {"credit_bill"}},
        {"申請信貸", {"embedded_page"}},
        {"申辦信用卡", {"embedded_page"}},
        {"線上申辦", {"embedded_page"}},
        {"線上開立數位帳戶", {"embedded_account"}},
        {"定期定額", {"regular_query"}},
        {"申請調整額度", {"email_code"}},
        {"我要開數位帳戶", {"notice_terms"}},
        {"常見問題", {"faq"}},
        {"查詢外幣明細",
         {{},
          "你的外幣綜合存款近 30 天有 2 筆交易：{3 days ago} 換匯存入 USD 500.00、{18 days ago} 外幣轉出 USD "
          "120.00。"}},
        {"查詢存款明細",
         {{},
          "你的活期儲蓄存款近 3 筆交易：{0 days ago} 薪資轉入 NT$ 52,000、{2 days ago} 信用卡扣繳 NT$ 8,320、{5 days "
          "ago} "
          "ATM 提款 NT$ "
          "3,000。"}},
        {"分行導航", {{}, "已為你開啟地圖導航，祝你一路順利。"}},
        {"登錄海外回饋", {{}, "登錄成功！活動期間海外實體消費享 3% 現金回饋，回饋將於次月帳單折抵。"}},
        {"繳信用卡費", {{}, "本期信用卡應繳金額將從你的活期儲蓄存款扣繳，完成後會以簡訊通知你。", {"信用卡帳單"}}},
        {"申購基金", {{}, "申購基金需在網路銀行「基金 > 申購」完成風險屬性確認後下單，單筆最低新臺幣 3,000 元。"}},
        {"基金詳情", {{}, "這檔基金近一年報酬率 +18.62%，風險等級 RR4，最新淨值 12.46，經理費每年 1.5%。"}},
        {"信貸試算", {{}, "以貸款 50 萬元、7 年、年利率 2.68% 試算，每月約還款 6,530 元。"}},
        {"外幣定存", {{}, "外幣定存可在網路銀行「外幣 > 定存」線上存入，美元一個月期年利率 4.8%。"}},
        {"轉帳限額說明", {"", "約定轉帳每筆上限新臺幣 200 萬元；非約定轉帳每筆 5 萬元、每日 10 萬元。", {"轉帳"}}},
        {"定存利息試算", {{}, "存入 10 萬元一年期定存，以年利率 1.7% 計算，到期可領利息約 1,700 元。"}},
        {"匯率到價通知", {{}, "已為你設定美元到價通知：即期賣出匯率低於 32.00 時，會以推播通知你。"}},
        {"股票下單", {{}, "下單請在證券 App 完成，交易時間為週一至週五 9:00 至 13:30。"}},
        {"房貸專員", {{}, "已為你安排房貸專員，將於一個工作天內與你電話聯絡。"}},
        {"預約理財顧問", {{}, "已為你預約理財顧問，專員將於一個工作天內與你聯絡，確認會面時間。"}},
        {"無卡提款設定", {{}, "請在 App「帳戶 > 無卡提款」設定提款密碼，之後就能在本行 ATM 免卡提款。"}},
        {"綁定行動支付", {{}, "請在手機的錢包 App 加入信用卡，並輸入簡訊驗證碼即可完成綁定。"}},
        {"重寄電子對帳單", {{}, "已將本期電子對帳單重新寄送到你的信箱。", {"修改Email"}}},
        {"存錢計畫", {{}, "存錢計畫每月自動從活期帳戶轉存，最低每月 1,000 元，可隨時調整或暫停。"}},
        {"取消轉帳", {{}, "好的，已取消這筆轉帳。"}},
    };
    return all;
}

/// The text with each "{N days ago}" written as that day's month and day, counted back from today.
QString withDays(QString text, const QDate &today)
{
    // Counting back from 2 May, "{3 days ago}" becomes "4/29".
    static const QRegularExpression ago(QStringLiteral("\\{(\\d+) days ago\\}"));
    QRegularExpressionMatch match;
    // Each pass replaces one placeholder by a date without braces, so searching again from the
    // start comes to an end.
    while ((match = ago.match(text)).hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(),
                     today.addDays(-match.captured(1).toInt()).toString("M/d"));
    return text;
}

/// A currency that the bank exchanges New Taiwan dollars into, at its selling rate of the rate cards.
struct Currency {
    QString code;
    QString name;
    // New Taiwan dollars for one unit, so an amount in dollars is divided by it.
    double rate = 0;
    // Digits after the point in an exchanged amount: none for yen.
    int decimals = 2;
};

// Looking up a code that is not here with value() gives a Currency with an empty code, which
// exchange() takes as unknown.
const QMap<QString, Currency> &currencies()
{
    static const QMap<QString, Currency> all{
        {"USD", {"USD", "美元", 32.4150, 2}},
        {"JPY", {"JPY", "日圓", 0.2089, 0}},
    };
    return all;
}

/// The rate cards' buttons, by the currency that each exchanges into.
const QMap<QString, QString> &exchangeWords()
{
    static const QMap<QString, QString> all{{"美元兌換", "USD"}, {"日圓兌換", "JPY"}};
    return all;
}

/// The entry of a sample form's lists whose `key` holds `value`, such as the account of a number.
QJsonObject entryOf(const SampleReplies &replies, const QString &sample, const QStringList &lists, const char *key,
                    const QString &value)
{
    const std::optional<SampleReply> form = replies.named(sample);
    // An empty value must stop here: an entry without the key reads as an empty string and would
    // match it.
    if (!form || value.isEmpty())
        return {};
    for (const QJsonValue item : form->envelope.value("content").toArray()) {
        for (const QString &list : lists) {
            for (const QJsonValue entry : item.toObject().value(list).toArray()) {
                // The first match wins, in the order of the content items and then of the lists
                // given.
                if (entry.toObject().value(QLatin1String(key)).toString() == value)
                    return entry.toObject();
            }
        }
    }
    return {};
}

// Gives "name number", the form in which a transfer keeps its accounts and which split() takes
// apart again. A number that the ledger does not know stands alone.
QString accountName(const Ledger &ledger, const QString &number)
{
    const std::optional<Account> account = ledger.account(number);
    return account ? account->name + ' ' + number : number;
}

QString payeeName(const SampleReplies &replies, const QString &number)
{
    // The payee form spreads its entries over three lists, so all three are searched by account
    // number; a number in none of them is shown without a nickname.
    const QJsonObject payee = entryOf(replies, "agreed_account",
                                      {"accountListID", "accountListTransfer", "accountListCommon"}, "toActno", number);
    return payee.isEmpty() ? number : payee.value("nickName").toString() + ' ' + number;
}

// The label that the account form shows for a bank code, or the code itself when the form does not
// list it.
QString bankName(const SampleReplies &replies, const QString &code)
{
    const QJsonObject bank = entryOf(replies, "account_enter", {"bankList"}, "bankNo", code);
    return bank.isEmpty() ? code : bank.value("displayLabel").toString();
}

/// Replaces the text of a card row with this label.
void setRow(QJsonArray &rows, const QString &label, const QJsonObject &values)
{
    // Only the given keys are overwritten; the row's other keys stay. A label that no row has
    // changes nothing.
    for (QJsonValueRef row : rows) {
        QJsonObject object = row.toObject();
        if (object.value("cLabel").toString() != label)
            continue;
        for (auto value = values.begin(); value != values.end(); ++value)
            object.insert(value.key(), value.value());
        // toObject() gave a copy, so the changed row has to be stored back in the array.
        row = object;
    }
}

std::pair<QString, QString> split(const QString &account)
{
    // Cuts at the last space, as a name may contain spaces itself: "陳美玲 0410-2231-5566" gives
    // "陳美玲" and "0410-2231-5566". Without a space the whole text is the first part and the second
    // is empty.
    const qsizetype space = account.lastIndexOf(' ');
    return space < 0 ? std::pair(account, QString()) : std::pair(account.left(space), account.sliced(space + 1));
}

}  // namespace

Dialogue::Dialogue(SampleReplies replies, Clock clock) : m_replies(std::move(replies)), m_clock(std::move(clock)) {}

// Only the open transfer ends. The ledger's balances, the draws left, the applications sent and
// the currency last exchanged carry over.
void Dialogue::restart()
{
    m_transfer.reset();
}

// Notes that an application of this kind was sent, for applicationClosed() to tell a finished form
// from an abandoned one. It looks for "account" and "card"; sending one twice counts once.
void Dialogue::applicationSent(const QString &kind)
{
    m_sentApplications.insert(kind);
}

// The envelope passes through JSON text because asOfDay() works on bytes; the ledger then fills in
// the result. Methods that move money call this afterwards, so that the reply shows the new
// balances.
QJsonObject Dialogue::dated(const SampleReply &reply) const
{
    return m_ledger.filled(
        QJsonDocument::fromJson(asOfDay(QJsonDocument(reply.envelope).toJson(QJsonDocument::Compact), m_clock()))
            .object());
}

// The savings account is the source until the customer picks another, so a transfer has one even
// when that form is skipped.
Dialogue::Transfer Dialogue::newTransfer() const
{
    return {.from = m_ledger.savings().name + ' ' + m_ledger.savings().number};
}

// The amount in a message that is nothing but an amount, written with group separators, or an
// empty string. "2萬" gives "20,000" and "NT$ 5000元" gives "5,000"; "0", "1.5萬" and "轉5000" give
// nothing.
QString Dialogue::amountOf(const QString &text)
{
    // The figure is held to 13 characters, so even 9,999,999,999,999 times 10,000 stays near
    // 10^17, well inside 64 bits.
    static const QRegularExpression amount(QRegularExpression::anchoredPattern(
        QStringLiteral("\\s*(?:NT\\$|新臺幣|新台幣|臺幣|台幣)?\\s*([0-9][0-9,]{0,12})\\s*(萬|千)?\\s*元?\\s*")));
    const QRegularExpressionMatch match = amount.match(text);
    if (!match.hasMatch())
        return {};
    bool isNumber = false;
    qint64 value = match.captured(1).remove(',').toLongLong(&isNumber);
    if (!isNumber)
        return {};
    if (match.captured(2) == "萬")
        value *= 10'000;
    else if (match.captured(2) == "千")
        value *= 1'000;
    return value > 0 ? QLocale(QLocale::English).toString(value) : QString();
}

// The entry point for each message from the customer. An empty list means that the bot stays
// silent, which is different from fallback(), its answer to what it does not understand.
QList<QJsonObject> Dialogue::answer(const QString &text, const QJsonObject &parameter)
{
    // A link is known by its label keys and is tested first. Its intent lies deeper, under
    // "lParameter", whereas a form puts its intent at the top level.
    const bool isLink = parameter.contains("lText") || parameter.contains("lAlt") || parameter.contains("clText") ||
                        parameter.contains("clAlt");
    if (isLink)
        return tapped(parameter);
    if (!field(parameter, "intent").isEmpty() || !field(parameter, "secondBotIntent").isEmpty() ||
        parameter.contains("longitude"))
        return formResult(text, parameter);
    return said(text);
}

// Goes from the special cases to the general one: whole intents first, then results whose answer
// quotes what the customer entered, then the fixed answers of outcomes(), and last a plain
// confirmation. The order matters, since the first match returns.
QList<QJsonObject> Dialogue::formResult(const QString &text, const QJsonObject &parameter)
{
    const QString intent = field(parameter, "intent");
    const QString second = field(parameter, "secondBotIntent");
    const QString key = intent + '/' + second;

    if (intent == "transfer")
        return transferResult(second, parameter);
    // The survey ends the conversation: the chat starts a new one, whose greeting is the answer.
    if (intent == "survey")
        return {};
    // A failed code, closing a list that was only read: the customer said nothing, and the form stays or goes.
    if (intent == "sendSysMsg" || second == "closeVoiceCommand" || second == "closeAtmList")
        return {};
    // A code that neither the two texts nor the menu table knows falls through to the general
    // cases below.
    if (intent == "commonIntent") {
        if (second == "02")
            return say("我可以幫你查詢餘額與匯率、轉帳、查信用卡帳單、找分行，也能回答常見問題。請點選下方的項目，或直"
                       "接輸入你的問題。",
                       {"查詢餘額", "外幣匯率", "轉帳", "信用卡帳單", "分行據點", "常見問題"});
        if (second == "01")
            return say("本行依個人資料保護法，於業務必要範圍內蒐集、處理及利用你的個人資料；你可隨時查詢、更正或請求停"
                       "止利用。",
                       {"通知設定"});
        if (const QString name = menuItems().value(second); !name.isEmpty())
            return sample(name);
    }
    if (intent == "locateCheck") {
        // Without a position nothing is near: the bank lists its branches, and names none as the nearest.
        if (field(parameter, "longitude").isEmpty() || field(parameter, "latitude").isEmpty())
            return say("沒有取得你的位置。本行在臺北市有信義分行（信義區松仁路 100 號）、世貿分行（信義區信義路五段 5 "
                       "號）和敦南分行（大安區敦化南路二段 63 號），你也可以告訴我你在哪一區。",
                       {"營業時間", "外幣 ATM 據點"});
        return sample("card_branch_info");
    }
    if (intent == "toAgent") {
        const QString issue = field(parameter, "message").trimmed();
        // Two messages: the notice of the transfer to an agent, then the agent's own first words,
        // which quote at most 60 characters of the question.
        return say("已為你轉接真人客服，目前等候 1 人，請稍候。") +
               say(issue.isEmpty()
                       ? "你好，我是客服專員小安，請問有什麼可以協助你？"
                       : QString("你好，我是客服專員小安，已看到你的問題：「%1」，我來為你處理。").arg(issue.left(60)));
    }
    if (intent == "doPrize")
        return prizeDrawn();
    // The second intent alone decides here, whatever the form; the intent then tells which
    // application was closed. This has to come before the outcomes table, whose keys need both.
    if (second == "closeApplyPage")
        return applicationClosed(intent);
    if (intent == "setNickname" || intent == "updateNickname") {
        // Trimmed before it is cut, so that leading spaces do not use up the 20 characters and a
        // name of spaces counts as skipped.
        const QString name = field(parameter, "nickname").trimmed().left(20);
        const QStringList starts{"查詢餘額", "外幣匯率", "轉帳", "常見問題"};
        // A skipped name sends nothing to call the customer by.
        if (name.isEmpty())
            return intent == "updateNickname"
                       ? say("好的，暱稱維持不變。")
                       : say("好的，想取暱稱時，跟我說「修改暱稱」就可以了。有什麼可以幫你的嗎？", starts);
        if (intent == "updateNickname")
            return say(QString("好的，之後就叫你「%1」囉。").arg(name));
        return say(QString("很高興認識你，%1！有什麼可以幫你的嗎？").arg(name), starts);
    }
    if (key == "balance/pickAccount")
        return say(QString("以下是「%1」的餘額：").arg(field(parameter, "accountName"))) +
               sample("card_account_balance");
    if (key == "eBill/modifyEmail")
        return say(
            QString("已將電子帳單的寄送信箱改為 %1，下期帳單起生效。").arg(field(parameter, "emailAddr").left(80)));
    if (key == "installment/choosePlan")
        return instalments(parameter);
    if (key == "cardPickup/chooseBranch")
        return say(QString("已為你預約在「%1」領卡，卡片送達分行後會以簡訊通知你。").arg(field(parameter, "branch")));
    if (key == "creditLimit/uploaded")
        return say("已收到你的財力證明文件，將於 3 個工作天內完成審核，結果會以簡訊通知你。", {"查詢餘額"});
    // Answers that need nothing from the form but its key; a named sample follows the text as a
    // message of its own.
    if (const auto found = outcomes().find(key); found != outcomes().end()) {
        Envelopes answers = say(found->text, found->replies);
        if (!found->next.isEmpty())
            answers += sample(found->next);
        return answers;
    }
    // A result that the bot does not know: it confirms what the customer sent, and opens nothing.
    return text.isEmpty() ? Envelopes() : say("好的，已收到你的資料。");
}

// Takes the results of the transfer's forms in turn: source account, payee, then the code. The
// amount in between has no form, as it is typed and handled by said(), and the confirmation is a
// button handled by phrase().
QList<QJsonObject> Dialogue::transferResult(const QString &step, const QJsonObject &parameter)
{
    // The prefix covers the cancel button of each form, and closing the code form counts as
    // cancelling too.
    if (step.startsWith("cancel") || step == "closeDoCheckCode") {
        m_transfer.reset();
        return say("好的，已取消這筆轉帳。還有其他需要幫忙的嗎？", {"查詢餘額", "常見問題"});
    }
    // A form may arrive with no transfer open. One is begun then so that the steps below have
    // something to fill; if that form is the code, transferDone() finds no amount and answers with
    // the sample as written.
    if (!m_transfer)
        m_transfer = newTransfer();
    if (step == "chooseOutAccount") {
        // Without an account in the result, the source stays as it was.
        if (const QString account = field(parameter, "account"); !account.isEmpty())
            m_transfer->from = accountName(m_ledger, account);
        m_transfer->step = Transfer::Step::payee;
        return sample("account_enter");
    }
    if (step == "enterAccount" || step == "choosePayee") {
        const QString account = field(parameter, "account");
        // A chosen payee is looked up by number among the agreed accounts; an entered one is named
        // by its bank. Both end as "name number" for split().
        m_transfer->to = step == "choosePayee"
                             ? payeeName(m_replies, account)
                             : QString("%1 %2").arg(bankName(m_replies, field(parameter, "bankCode")), account);
        // From here on said() reads typed words as the amount.
        m_transfer->step = Transfer::Step::amount;
        return say("請問要轉帳多少金額？請直接輸入數字，例如 5000。");
    }
    if (step == "doCheckCode") {
        // Anything but "Y", a missing value included, counts as failed, and the transfer is
        // dropped so that the same code form cannot complete it later.
        if (field(parameter, "validSuccess") != "Y") {
            m_transfer.reset();
            return say("交易認證沒有通過，這筆轉帳沒有完成。如需協助，請洽客服專線。", {"轉帳", "真人客服"});
        }
        return transferDone();
    }
    return say("好的，已收到你的資料。");
}

// Finds the answer to a link by ever looser matches: its intent, then its words as exact phrases,
// then as keywords. The two loops are separate so that an exact match on any of the words beats a
// keyword match on an earlier one.
QList<QJsonObject> Dialogue::tapped(const QJsonObject &link)
{
    const QString intent = field(link.value("lParameter").toObject(), "intent");
    QStringList words;
    // The words that a link sends come before the label that it shows; duplicates are left out so
    // that none is tried twice.
    for (const char *key : {"lAlt", "clAlt", "lText", "clText"}) {
        if (const QString word = field(link, key); !word.isEmpty() && !words.contains(word))
            words << word;
    }
    // Only intents listed among the known phrases count; with others the link's words decide.
    if (!intent.isEmpty() && knownPhrases().contains(intent))
        return phrase(intent);
    for (const QString &word : words) {
        if (Envelopes known = phrase(word); !known.isEmpty())
            return known;
    }
    for (const QString &word : words) {
        if (m_replies.answering(word))
            return said(word);
    }
    // A silent send, such as "知道了" on a notice, asks for no answer.
    if (link.value("lAction").toInteger() == 16 || link.value("clAction").toInteger() == 16)
        return {};
    return fallback();
}

// Answers typed words. While a transfer waits for its amount, a figure is taken as that amount;
// otherwise exact phrases come before keywords, because a keyword may also occur inside a longer
// phrase that has an answer of its own.
QList<QJsonObject> Dialogue::said(const QString &words)
{
    if (m_transfer && m_transfer->step == Transfer::Step::amount) {
        if (const QString amount = amountOf(words); !amount.isEmpty()) {
            // Exactly 2,000,000 still passes. A refusal here, or for the balance below, leaves the
            // step unchanged, so the next figure typed is read as the amount again.
            if (QString(amount).remove(',').toLongLong() > largestTransfer)
                return say("單筆轉帳上限為新臺幣 2,000,000 元，請重新輸入金額。");
            // An early check, so that the customer learns of a short balance before confirming. An
            // account that the ledger does not know is passed over here; the move in
            // transferDone() has the last word.
            const std::optional<Account> from = m_ledger.account(split(m_transfer->from).second);
            if (from && from->balances.value("TWD") < QString(amount).remove(',').toLongLong())
                return say(QString("你的%1可用餘額為新臺幣 %2 元，不足這筆轉帳，請重新輸入金額。")
                               .arg(from->name, Ledger::written(from->balances.value("TWD"), "TWD")));
            m_transfer->amount = amount;
            // The step changes before the card is shown, as phrase() accepts "確認轉帳" only in this
            // step.
            m_transfer->step = Transfer::Step::confirmation;
            return confirmation();
        }
        if (!m_replies.answering(words) && phrase(words).isEmpty())
            return say("請輸入要轉帳的金額，例如 5000。");
        m_transfer.reset();  // The customer asks for something else.
    }
    if (Envelopes known = phrase(words); !known.isEmpty())
        return known;
    if (const std::optional<SampleReply> chosen = m_replies.answering(words)) {
        // These two samples depend on state and so have methods of their own: one opens a fresh
        // transfer, the other shows the draws left.
        if (chosen->name == "account_list")
            return startTransfer();
        if (chosen->name == "prize_draw")
            return prizeDraw();
        // Opening an application page forgets what was sent before, so that closing this one
        // unsent is not taken for an earlier success. phrase() does the same for the pages that it
        // opens.
        if (chosen->name.startsWith("embedded_"))
            m_sentApplications.clear();
        return {dated(*chosen)};
    }
    return fallback();
}

// Answers words that match exactly, or gives an empty list so that the caller can try something
// else. It is more than a lookup: it can confirm or drop a transfer, open the foreign one of the
// sample card, and carry out an exchange.
QList<QJsonObject> Dialogue::phrase(const QString &words)
{
    const QString trimmed = words.trimmed();
    if (trimmed == "確認轉帳" || trimmed == "確認外幣轉帳") {
        if (trimmed == "確認外幣轉帳") {
            // The foreign transfer of its sample card: from the customer's own foreign currency account.
            const Account foreign = *m_ledger.account("0123-456-100200");
            // This transfer skips the forms and starts at confirmation with its amount already
            // set, so the check below lets it through to the code. The ledger has to hold the
            // account named above, as the result is used without a test.
            m_transfer = Transfer{.step = Transfer::Step::confirmation,
                                  .from = foreign.name + ' ' + foreign.number,
                                  .to = "陳美玲 0410-2231-5566",
                                  .currency = "美元",
                                  .amount = "1,500.00"};
        }
        // Only a transfer at the confirmation step can be confirmed. A second tap on the same card
        // finds the step at code and gets this answer.
        if (!m_transfer || m_transfer->step != Transfer::Step::confirmation)
            return say("目前沒有等待確認的轉帳。要開始一筆新的轉帳嗎？", {"轉帳"});
        m_transfer->step = Transfer::Step::code;
        return sample("transaction");
    }
    // Only the state is cleared here; the words of the answer come from the known phrases below.
    if (trimmed == "取消轉帳")
        m_transfer.reset();
    // A rate card's button names its own currency; the buttons that follow keep to it.
    if (const QString currency = exchangeWords().value(trimmed); !currency.isEmpty())
        return exchange(currency, false);
    // The general button names no currency and takes the one exchanged last.
    if (trimmed == "外幣兌換")
        return exchange(m_exchangeCurrency, false);
    // Two messages: the notice, then the card calculated anew.
    if (trimmed == "重新試算")
        return say("已依最新匯率重新為你試算：") + exchange(m_exchangeCurrency, false);
    if (trimmed == "確認換匯")
        return exchange(m_exchangeCurrency, true);
    const auto found = knownPhrases().find(trimmed);
    if (found == knownPhrases().end())
        return {};
    // The text comes first and the sample after it. With neither, the list would be empty and read
    // as "not known", so each entry needs at least one.
    Envelopes answers =
        found->text.isEmpty() ? Envelopes() : say(withDays(found->text, m_clock().date()), found->replies);
    if (found->sample.startsWith("embedded_"))
        m_sentApplications.clear();
    if (!found->sample.isEmpty())
        answers += sample(found->sample);
    return answers;
}

// A named sample reply, dated and filled; a name that the samples lack gives the fallback instead
// of silence.
QList<QJsonObject> Dialogue::sample(const QString &name) const
{
    const std::optional<SampleReply> reply = m_replies.named(name);
    return reply ? Envelopes{dated(*reply)} : fallback();
}

// Shows the draw with the number of draws left. Showing it uses none up; prizeDrawn() counts them
// down, so the card may be opened again and again.
QList<QJsonObject> Dialogue::prizeDraw()
{
    if (m_drawsLeft <= 0)
        return say("你的抽獎機會已經用完了，下次活動再來試試手氣吧！", {"信用卡優惠"});
    const std::optional<SampleReply> draw = m_replies.named("prize_draw");
    if (!draw)
        return fallback();
    QJsonObject reply = dated(*draw);
    QJsonArray content = reply.value("content").toArray();
    for (QJsonValueRef item : content) {
        QJsonObject object = item.toObject();
        if (object.value("widget").toString() != "doPrizeDraw")
            continue;
        // The sample's own count is replaced, as it knows nothing of earlier draws.
        object.insert("lotteryCount", m_drawsLeft);
        item = object;
    }
    reply.insert("content", content);
    return {reply};
}

// Uses up one draw and shows its result. The test for draws left is repeated here because a card
// shown earlier may still be on the customer's screen when the last draw is gone.
QList<QJsonObject> Dialogue::prizeDrawn()
{
    const std::optional<SampleReply> result = m_replies.named("prize_draw_result");
    if (!result || m_drawsLeft <= 0)
        return say("你的抽獎機會已經用完了，下次活動再來試試手氣吧！", {"信用卡優惠"});
    // Counted down first, so the reply tells what remains after this draw: with 2 left before, it
    // says that 1 is left; with 1 left before, that all are used.
    --m_drawsLeft;
    QJsonObject reply = dated(*result);
    QJsonArray content = reply.value("content").toArray();
    static const QRegularExpression left(QStringLiteral("你還有 \\d+ 次抽獎機會。"));
    for (QJsonValueRef item : content) {
        QJsonObject object = item.toObject();
        if (object.value("type").toInt() == 1) {
            const QString rest = m_drawsLeft > 0 ? QString("你還有 %1 次抽獎機會。").arg(m_drawsLeft)
                                                 : QString("這次活動的抽獎機會已全部用完。");
            // Only the sentence with the count is replaced; the rest of the text, such as the
            // prize, stays.
            object.insert("text", object.value("text").toString().replace(left, rest));
        } else if (object.value("lType").toString() == "quickReply" && m_drawsLeft <= 0) {
            // After the last draw the quick reply for another one is taken out, and the others
            // keep their order.
            QJsonArray links;
            for (const QJsonValue link : object.value("linkList").toArray()) {
                if (link.toObject().value("lText").toString() != "再抽一次")
                    links.append(link);
            }
            object.insert("linkList", links);
        }
        item = object;
    }
    reply.insert("content", content);
    return {reply};
}

// Answers the closing of an application page by whether an application was sent from it. Any kind
// other than "applyAccount" is treated as a card.
QList<QJsonObject> Dialogue::applicationClosed(const QString &kind)
{
    const bool isAccount = kind == "applyAccount";
    if (m_sentApplications.contains(isAccount ? "account" : "card")) {
        // Cleared so that closing the next page does not report the same application again.
        m_sentApplications.clear();
        return say(isAccount ? "已收到你的數位帳戶申請，審核結果會以簡訊通知你，通過後即可使用。"
                             : "已收到你的信用卡申請，審核結果會在一個營業日內以簡訊通知你。",
                   {"查詢餘額", "常見問題"});
    }
    return say("好的，之後想申辦時再跟我說。");
}

// Any transfer still open is replaced, so no payee or amount of an abandoned one carries over.
QList<QJsonObject> Dialogue::startTransfer()
{
    m_transfer = newTransfer();
    return sample("account_list");
}

// Fills the sample's confirmation card with the transfer's accounts and amount. It relies on the
// sample's shape: the first content item is a strip of cards, and the first card holds the rows
// and buttons.
QList<QJsonObject> Dialogue::confirmation()
{
    const std::optional<SampleReply> card = m_replies.named("card_transfer_confirm");
    if (!card)
        return fallback();
    // Each level taken out below is a copy. The changes therefore go back from the inside out:
    // rows into the card, card into the cards, cards into the strip, strip into the content,
    // content into the reply.
    QJsonObject reply = dated(*card);
    QJsonArray content = reply.value("content").toArray();
    QJsonObject strip = content.first().toObject();
    QJsonArray cards = strip.value("cards").toArray();
    QJsonObject first = cards.first().toObject();
    QJsonArray rows = first.value("cTexts").toArray();
    const auto [fromName, fromNumber] = split(m_transfer->from);
    const auto [toName, toNumber] = split(m_transfer->to);
    setRow(rows, "轉出帳號", {{"cText", fromName}, {"cDesc", fromNumber}});
    setRow(rows, "轉帳金額",
           {{"cUnit", m_transfer->currency == "美元" ? "USD" : "TWD"}, {"cAmount", m_transfer->amount}});
    setRow(rows, "轉入帳號", {{"cText", toName}, {"cDesc", toNumber}});
    first.insert("cTexts", rows);
    QJsonArray buttons = first.value("cLinkList").toArray();
    if (!buttons.isEmpty()) {
        QJsonObject confirm = buttons.first().toObject();
        // The first button has to send exactly these words, since phrase() matches them to move
        // the transfer on to its code.
        confirm.insert("clAlt", "確認轉帳");
        buttons.replace(0, confirm);
    }
    first.insert("cLinkList", buttons);
    cards.replace(0, first);
    strip.insert("cards", cards);
    content.replace(0, strip);
    // Added after the strip has been put back at index 0; the other way round, the strip would
    // overwrite this text.
    content.prepend(textItem("請確認這筆轉帳的內容，確認後需要輸入交易認證碼。"));
    reply.insert("content", content);
    return {reply};
}

// Completes the transfer once the code is accepted: takes the money, credits it when the payee is
// the customer's own account, and writes the receipt. Every way out past the first check closes
// the transfer, so it cannot be carried out twice.
QList<QJsonObject> Dialogue::transferDone()
{
    const std::optional<SampleReply> done = m_replies.named("transfer_done");
    if (!done)
        return fallback();
    if (!m_transfer || m_transfer->amount.isEmpty()) {
        m_transfer.reset();
        return {dated(*done)};  // The code form came from the development list: the sample's own transfer.
    }
    // The money leaves the account, and reaches the customer's own account when it is one.
    const QString currency = m_transfer->currency == "美元" ? "USD" : "TWD";
    // The amount is kept as displayed, such as "20,000", and has to be read back into the ledger's
    // whole number for the currency.
    const qint64 amount = Ledger::read(m_transfer->amount, currency).value_or(0);
    // The debit comes first: when the balance does not cover it, nothing has been credited and
    // nothing needs undoing.
    if (!m_ledger.move(split(m_transfer->from).second, currency, -amount)) {
        m_transfer.reset();
        return say("你的帳戶可用餘額不足，這筆轉帳沒有完成。", {"查詢餘額"});
    }
    const QString to = split(m_transfer->to).second;
    for (const Account &own : m_ledger.accounts()) {
        // Compared without hyphens, so "0123-456-100200" and "0123456100200" are the same account.
        // A payee at another bank matches none, and the money just leaves.
        if (QString(own.number).remove('-') == QString(to).remove('-'))
            m_ledger.move(own.number, currency, amount);
    }
    // Made after the moves, so that balances in the reply are the new ones.
    QJsonObject reply = dated(*done);
    QJsonArray content = reply.value("content").toArray();
    const QString serial = "TX" + m_clock().toString("yyyyMMddHHmmss");
    const QString payee = m_transfer->to.isEmpty() ? QString() : QString("至 %1").arg(m_transfer->to);
    // All five values go in with one call of arg(), which fills the places at once; chained calls
    // would take a "%2" inside an account's name for a place to fill.
    content.replace(0, textItem(QString("轉帳成功！已從你的%1 轉出%2 %3 元%4，交易序號 %5。")
                                    .arg(m_transfer->from, m_transfer->currency, m_transfer->amount, payee, serial)));
    reply.insert("content", content);
    m_transfer.reset();
    return {reply};
}

// Shows what 100,000 New Taiwan dollars buy in the currency or, with isDone, makes that exchange
// and shows its receipt. Both cards have the same layout and are filled by the same steps.
QList<QJsonObject> Dialogue::exchange(const QString &currency, bool isDone)
{
    const Currency &into = currencies().value(currency);
    const std::optional<SampleReply> card = m_replies.named(isDone ? "card_conversion_done" : "card_conversion");
    if (!card || into.code.isEmpty())
        return fallback();
    // Kept for the buttons that follow, which name no currency: a new calculation or the
    // confirmation. It is set only after the checks, so an unknown currency does not replace a
    // good one.
    m_exchangeCurrency = into.code;
    constexpr double dollars = 100'000;  // What every trial exchanges.
    // For US dollars 100,000 / 32.4150 is shown as "3,084.99"; for yen 100,000 / 0.2089 is shown
    // as "478,698".
    const double amount = dollars / into.rate;
    const QLocale english(QLocale::English);
    const QDateTime now = m_clock();
    // An exchange done takes the dollars from the savings account into the foreign currency account.
    if (isDone) {
        const Account &savings = m_ledger.savings();
        // Read back from the rounded text and not from the quotient, so that the account receives
        // exactly what the card shows: 3,084.99 and not 3,084.9915.
        const qint64 bought = Ledger::read(english.toString(amount, 'f', into.decimals), into.code).value_or(0);
        if (!m_ledger.move(savings.number, "TWD", -static_cast<qint64>(dollars)))
            return say(QString("你的%1可用餘額為新臺幣 %2 元，不足這筆換匯。")
                           .arg(savings.name, Ledger::written(savings.balances.value("TWD"), "TWD")),
                       {"查詢餘額"});
        // Reached only when the savings account has paid, so a refused exchange changes neither
        // account.
        m_ledger.move("0123-456-100200", into.code, bought);
    }

    QJsonObject reply = dated(*card);
    QJsonArray content = reply.value("content").toArray();
    QJsonObject strip = content.first().toObject();
    QJsonArray cards = strip.value("cards").toArray();
    QJsonObject first = cards.first().toObject();
    // The same moment is used for the date and for the serial number further down, so the two
    // agree on one receipt.
    first.insert("cDate", now.toString("yyyy/MM/dd HH:mm"));
    first.insert("leftFxTexts", QJsonArray{QJsonObject{{"currCode", "TWD"},
                                                       {"currName", "新臺幣"},
                                                       {"cAppImage", "twd"},
                                                       {"amount", english.toString(dollars, 'f', 0)}}});
    first.insert("rightFxTexts", QJsonArray{QJsonObject{{"currCode", into.code},
                                                        {"currName", into.name},
                                                        {"cAppImage", into.code.toLower()},
                                                        {"amount", english.toString(amount, 'f', into.decimals)}}});
    QJsonArray fx = first.value("fxTexts").toArray();
    // The other terms of the sample's first entry are kept and only the rate is replaced; a card
    // without an entry gets one with the rate alone.
    QJsonObject terms = fx.isEmpty() ? QJsonObject() : fx.first().toObject();
    terms.insert("rate", QString::number(into.rate, 'f', 4));
    fx = QJsonArray{terms};
    first.insert("fxTexts", fx);
    if (isDone) {
        // Only the receipt gets a new serial number.
        QJsonArray rows = first.value("cTexts").toArray();
        setRow(rows, "交易序號", {{"cText", "FX" + now.toString("yyyyMMddHHmmss")}});
        first.insert("cTexts", rows);
    }
    cards.replace(0, first);
    strip.insert("cards", cards);
    content.replace(0, strip);
    reply.insert("content", content);
    return {reply};
}

// Confirms an instalment plan with the figures that the form sent, and works out the last part and
// the interest from the principal in the sample bill.
QList<QJsonObject> Dialogue::instalments(const QJsonObject &parameter) const
{
    // Reads figures with group separators: "12,000" gives 12000. Text that is no number gives 0,
    // which the check below catches.
    const auto number = [](const QString &figure) { return QString(figure).remove(',').toLongLong(); };
    const std::optional<SampleReply> plans = m_replies.named("installment");
    qint64 principal = 0;
    for (const QJsonValue item : plans ? plans->envelope.value("content").toArray() : QJsonArray()) {
        // The form does not send the principal back, so it is taken from the instalment widget of
        // the sample that offered the plan.
        if (item.toObject().value("widget").toString() == "doInstallment")
            principal = number(item.toObject().value("amount").toString());
    }
    const qint64 periods = number(field(parameter, "instNum"));
    const qint64 each = number(field(parameter, "amount"));
    const qint64 total = number(field(parameter, "totalAmt"));
    const QLocale english(QLocale::English);
    // Without a principal or a number of parts nothing can be worked out, so the form's own
    // figures are repeated as they came.
    if (principal <= 0 || periods <= 0)
        return say(QString("已為你申辦帳單分期：分 %1 期，每期本金 %2 元，利率 %3，分期總額 %4 元。")
                       .arg(field(parameter, "instNum"), field(parameter, "amount"), field(parameter, "rate"),
                            field(parameter, "totalAmt")));
    // Each part is the principal over the parts, rounded, and the last takes what is left; the interest comes on top.
    const qint64 last = principal - each * (periods - 1);
    // The last part is mentioned only when it differs from the others.
    const QString lastPart = last == each ? QString() : QString("（末期 %1 元）").arg(english.toString(last));
    return say(QString("已為你申辦帳單分期：本金 %1 元分 %2 期，每期本金 %3 元%4，利率 %5，利息共 %6 元，"
                       "分期總額 %7 元（本金加利息）。")
                   .arg(english.toString(principal), QString::number(periods), english.toString(each), lastPart,
                        field(parameter, "rate"), english.toString(total - principal), english.toString(total)));
}

// The answer to what the bot does not understand. If the samples have no such reply either, the
// list is empty and the bot says nothing; it must not go through sample(), which itself ends here
// when a name is missing.
QList<QJsonObject> Dialogue::fallback() const
{
    const std::optional<SampleReply> reply = m_replies.named("fallback");
    return reply ? Envelopes{dated(*reply)} : Envelopes();
}

}  // namespace kivra::bank
