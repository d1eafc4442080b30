#include "bank/bank.h"
#include "bank/dialogue.h"
#include "support/fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMultiMap>
#include <QRegularExpression>

namespace kivra::test {
namespace {

using bank::SampleReplies;

// The samples are read from the source folder on the first call and kept until the program ends,
// so the returned reference stays valid. Callers dereference what named() gives them without a
// check, so a name has to be one that the samples have.
const SampleReplies &samples()
{
    static const SampleReplies all = SampleReplies::fromFolder(SampleReplies::sourceFolder());
    return all;
}

// Takes the envelope by value, so the caller's object keeps its key. A key that is absent changes
// nothing.
QJsonObject without(QJsonObject envelope, const char *key)
{
    envelope.remove(QLatin1String(key));
    return envelope;
}

/// The stand-in bank as the chat sees it: one session, a message sent, and whatever the following polls bring.
class Conversation {
public:
    explicit Conversation(bank::Bank::Options options = {}) : m_bank(std::move(options)) {}

    /// The bot's answers to one message, as the polls bring them; each acknowledged.
    QList<QJsonObject> send(const QString &text, const QJsonObject &parameter, const QString &type = "1")
    {
        // The session is the one that drain() polls, so the two must name the same id. In the
        // tests below, type "1" carries typed text and form results, "2" a card's button, and "4"
        // a quick reply or menu link.
        QJsonObject body{{"sessionId", "S1"}, {"channel", "app"}, {"type", type}, {"parameter", parameter}};
        // A tap has no words of its own, so the field is left out altogether instead of being sent
        // empty; the parameter then says everything.
        if (!text.isEmpty())
            body.insert("textMessage", text);
        // The response to the post is dropped, because the answers come by polling.
        m_bank.handle({"POST", "/flow/app/sendMsg", {}, {}, QJsonDocument(body).toJson(QJsonDocument::Compact)});
        return drain();
    }

    // Opens the session and takes whatever waits, which is the greeting on a first opening and
    // nothing on a repeated one. Tests that look at the first answer closely call this beforehand,
    // so that the greeting is not mixed into it.
    QList<QJsonObject> start()
    {
        m_bank.handle({"POST", "/flow/initSession", {}, {}, R"({"sessionId":"S1"})"});
        return drain();
    }

    /// A sample reply, as the bank serves it.
    QList<QJsonObject> deliver(const QString &name)
    {
        // Puts the reply in without any customer message, yet it comes back through the same polls
        // and parsing as the bot's own answers.
        m_bank.deliverReply(name);
        return drain();
    }

    // For what lies outside the chat's messages: requests to the bank's web pages, and a look into
    // its ledger.
    bank::Bank &bank() { return m_bank; }

private:
    // Fetches one message a round and acknowledges it before asking again, so that the answers
    // come out in the bank's order and a later call starts with nothing left over.
    QList<QJsonObject> drain()
    {
        QList<QJsonObject> answers;
        // The bound keeps a bank that repeats a message from hanging the test. It also caps the
        // answers of one call at ten.
        for (int poll = 0; poll < 10; ++poll) {
            const QJsonObject reply =
                QJsonDocument::fromJson(m_bank.handle({"GET", "/flow/getMsg", "sessionId=S1", {}, {}}).body).object();
            // Any code other than 0 ends the round: there is no message to read.
            if (reply.value("code").toInt() != 0)
                break;
            // The JSON is nested as text: the reply's "msg" is a string holding an object, whose
            // "content" is again a string holding the envelope. Each layer has to be parsed on its
            // own.
            const QJsonObject message = QJsonDocument::fromJson(reply.value("msg").toString().toUtf8()).object();
            // The display time is dropped here and in sampleEnvelope() alike, so that whole
            // envelopes can be compared for equality.
            answers << without(QJsonDocument::fromJson(message.value("content").toString().toUtf8()).object(),
                               "showTime");
            // The id comes from the outer reply, not from the parsed message.
            m_bank.handle(
                {"GET", "/flow/checkGetMsg", "sessionId=S1&msgId=" + reply.value("msgId").toString().toUtf8(), {}, {}});
        }
        return answers;
    }

    // One bank for each Conversation. The tests that count prize draws or follow balances rely on
    // a new chat starting from the initial figures.
    bank::Bank m_bank;
};

// Joins the content of several answers into one list, in order. Where one answer ends and the next
// begins is lost, and an answer without a content array adds nothing.
QJsonArray itemsOf(const QList<QJsonObject> &answers)
{
    QJsonArray items;
    for (const QJsonObject &answer : answers) {
        for (const QJsonValue item : answer.value("content").toArray())
            items.append(item);
    }
    return items;
}

/// The forms that the answers open, by widget.
QStringList formsOf(const QList<QJsonObject> &answers)
{
    QStringList forms;
    for (const QJsonValue item : itemsOf(answers)) {
        // Type 12 marks the items that open a form. A form opened twice is listed twice, so an
        // ElementsAre check on one widget also fails on a repeated form.
        if (item.toObject().value("type").toInt() == 12)
            forms << item.toObject().value("widget").toString();
    }
    return forms;
}

// Looks for the phrase of the bot's fallback answer. If that wording changes, it has to change
// here too, or the EXPECT_FALSE checks would pass whatever the bot says. No answers at all give
// false as well.
bool saysItDoesNotUnderstand(const QList<QJsonObject> &answers)
{
    return QJsonDocument(itemsOf(answers)).toJson().contains("不太明白");
}

/// A sample as the bank serves it today.
QJsonObject sampleEnvelope(const QString &name)
{
    // asOfDay() works on serialized text, hence the way through compact JSON and back. The current
    // time stands in for the bank's clock, so this fits chats that were given no clock of their
    // own.
    const QJsonObject written = without(samples().named(name)->envelope, "showTime");
    return QJsonDocument::fromJson(
               bank::asOfDay(QJsonDocument(written).toJson(QJsonDocument::Compact), QDateTime::currentDateTime()))
        .object();
}

// The result is JSON, not bare prose: keys can match a search too, and quotation marks inside a
// text appear escaped.
QString textOf(const QList<QJsonObject> &answers)
{
    return QString::fromUtf8(QJsonDocument(itemsOf(answers)).toJson(QJsonDocument::Compact));
}

// A missing key and a value that is not a string both give an empty string. Where the difference
// matters, as in formResults(), contains() is asked first.
QString valueOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

/// One result of a form: the text and intents that the form hands over, taken from the sample that opens it.
struct Result {
    // Names the case in the failure trace.
    QString sample;
    // The form that produced this result, which the answer may not open again.
    QString widget;
    // True when the customer closes the form, false when it is submitted; a closed form may lead
    // to no form at all.
    bool isClose = false;
    QString text;
    QJsonObject parameter;
};

// Walks the samples and reads from each form what it would send. A form that can be both submitted
// and closed gives two results, one that can only be closed gives one, and one with none of these
// fields gives none.
QList<Result> formResults()
{
    QList<Result> results;
    for (const QString &name : samples().names()) {
        for (const QJsonValue value : samples().named(name)->envelope.value("content").toArray()) {
            const QJsonObject form = value.toObject();
            if (form.value("type").toInt() != 12)
                continue;
            const QString widget = valueOf(form, "widget");
            // The intent goes in even when the form has none, as an empty string, while the second
            // intent is added only if the form names one.
            QJsonObject submitted{{"intent", valueOf(form, "intent")}};
            if (form.contains("secondBotIntent"))
                submitted.insert("secondBotIntent", valueOf(form, "secondBotIntent"));
            // The e-mail check's text is the bank's own answer to the code.
            const QString text = widget == "doEmailVerify" ? "(Email驗證成功)" : valueOf(form, "textMessage");
            if (form.contains("intent") || form.contains("textMessage"))  // Or the form only closes.
                results.append({name, widget, false, text, submitted});
            // Either closing field is enough for a result. Both intents are then sent, the absent
            // one as an empty string.
            if (form.contains("closeIntent") || form.contains("closeSecondBotIntent")) {
                results.append({name,
                                widget,
                                true,
                                valueOf(form, "closeTextMessage"),
                                {{"intent", valueOf(form, "closeIntent")},
                                 {"secondBotIntent", valueOf(form, "closeSecondBotIntent")}}});
            }
        }
    }
    return results;
}

TEST(StandInBankBot, NoResultOfAFormOpensItAgainOrGoesUnanswered)
{
    const QList<Result> results = formResults();
    QStringList played;
    for (const Result &result : results) {
        SCOPED_TRACE((result.sample + (result.isClose ? " closed: " : " submitted: ") + result.text).toStdString());
        // A new chat for each result, so that a transfer or form left open by one case cannot
        // steer the answer to the next.
        Conversation chat;
        const QList<QJsonObject> answers = chat.send(result.text, result.parameter);
        EXPECT_FALSE(saysItDoesNotUnderstand(answers));
        // Submitting may lead on to a different form, as the e-mail check leads to the upload, but
        // not back to the same one.
        EXPECT_THAT(formsOf(answers), Not(Contains(result.widget)));
        if (result.isClose) {
            EXPECT_THAT(formsOf(answers), IsEmpty());
        }
        // Collected so that the closing loop can prove these texts were really played. Without it,
        // a form that vanished from the samples would silently shrink the test.
        played << result.text;
    }
    // The texts that sent the customer round in circles are among those played.
    for (const char *text : {"先不開卡", "不分期了", "(已選擇分期方案)", "(Email驗證成功)", "取消身份驗證",
                             "(送出信託開戶申請)", "(已上傳財力證明文件)", "(已閱讀約定條款)", "略過評分"})
        EXPECT_THAT(played, Contains(QString(text)));
}

TEST(StandInBankBot, TheChatsOwnStepsHaveAnswersThatMakeSense)
{
    struct Step {
        const char *name;
        QString text;
        QJsonObject parameter;
        QString expected;  ///< In the answer; empty when there is to be none.
    };
    // The expected words are a fragment that only a fitting answer would hold, in several cases a
    // value echoed from the parameter, such as the nickname or the customer's message to the
    // agent. Closing the voice commands and a wrong e-mail code expect silence.
    const QList<Step> steps{
        {"location allowed",
         {},
         {{"intent", "locateCheck"},
          {"secondBotIntent", "nearbyBranch"},
          {"longitude", "121.56"},
          {"latitude", "25.03"}},
         "最近的分行"},
        {"location refused",
         {},
         {{"intent", "locateCheck"}, {"secondBotIntent", "nearbyBranch"}, {"longitude", ""}, {"latitude", ""}},
         "沒有取得你的位置"},
        {"live agent",
         "(轉接真人文字客服)",
         {{"intent", "toAgent"}, {"secondBotIntent", "describeIssue"}, {"message", "卡片被盜刷"}},
         "卡片被盜刷"},
        {"menu: what can you do",
         "想知道我能幫你什麼嗎",
         {{"intent", "commonIntent"}, {"secondBotIntent", "02"}},
         "我可以幫你"},
        {"menu: personal data",
         "個人資料運用告知聲明",
         {{"intent", "commonIntent"}, {"secondBotIntent", "01"}},
         "個人資料保護法"},
        {"menu: common features", "常用功能", {{"intent", "commonIntent"}, {"secondBotIntent", "13"}}, "奇芙"},
        {"nickname confirmed",
         "開始聊天",
         {{"intent", "setNickname"}, {"secondBotIntent", "nickname"}, {"nickname", "小美"}, {"sendType", "1"}},
         "小美"},
        {"nickname changed",
         "修改暱稱",
         {{"intent", "updateNickname"}, {"secondBotIntent", "nickname"}, {"nickname", "阿美"}},
         "阿美"},
        {"voice commands closed", {}, {{"intent", ""}, {"secondBotIntent", "closeVoiceCommand"}}, {}},
        {"prize drawn",
         "(抽獎)",
         {{"action", "prizeDraw"}, {"lotteryId", "spring-2026"}, {"intent", "doPrize"}},
         "恭喜"},
        {"wrong e-mail code", "(驗證碼錯誤，請重新輸入)", {{"intent", "sendSysMsg"}, {"secondBotIntent", ""}}, {}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // The session is not opened first, and the steps that expect silence show that no greeting
        // slips in among the answers.
        Conversation chat;
        const QList<QJsonObject> answers = chat.send(step.text, step.parameter);
        EXPECT_THAT(formsOf(answers), IsEmpty());
        EXPECT_FALSE(saysItDoesNotUnderstand(answers));
        // Silence needs its own branch, since every text contains the empty string and a substring
        // check would pass on any answer.
        if (step.expected.isEmpty()) {
            EXPECT_THAT(answers, IsEmpty());
        } else {
            EXPECT_THAT(QJsonDocument(itemsOf(answers)).toJson().toStdString(),
                        testing::HasSubstr(step.expected.toStdString()));
        }
    }
}

/// Every button of a card, quick reply and voice command of the samples: the link as the chat sends it.
TEST(StandInBankBot, EveryButtonAndQuickReplyLeadsSomewhereNew)
{
    // Counts the links that were really sent, so that the test cannot pass by finding none.
    int tapped = 0;
    for (const QString &name : samples().names()) {
        const QJsonArray items = samples().named(name)->envelope.value("content").toArray();
        QList<std::pair<QJsonObject, QString>> links;  // The link, and the message type that carries it.
        // Gathers the links of one list along with the message type that its place in the chat
        // calls for: "4" for quick replies and menus, "2" for card buttons.
        const auto collect = [&](const QJsonArray &list, const QString &type) {
            for (const QJsonValue link : list) {
                // A link without the field reads as 0 and is therefore kept.
                if (link.toObject().value("lAction").toInt() != 4)  // An address opens; nothing is sent.
                    links.append({link.toObject(), type});
            }
        };
        for (const QJsonValue value : items) {
            const QJsonObject item = value.toObject();
            collect(item.value("linkList").toArray(), "4");
            for (const QJsonValue menu : item.value("menuDataList").toArray())
                collect(menu.toObject().value("linkList").toArray(), "4");
            for (const QJsonValue card : item.value("cards").toArray())
                collect(card.toObject().value("cLinkList").toArray(), "2");
        }
        for (const auto &[link, type] : links) {
            // A quick reply has its label in lText and a card button in clText. The absent one is
            // empty, so joining them gives whichever exists.
            SCOPED_TRACE((name + ": " + valueOf(link, "lText") + valueOf(link, "clText")).toStdString());
            Conversation chat;
            // The link object itself is the parameter, and the text stays empty as for a real tap.
            const QList<QJsonObject> answers = chat.send({}, link, type);
            EXPECT_FALSE(saysItDoesNotUnderstand(answers));
            // Fails when the answer is exactly the sample that held the button, which would leave
            // the customer where they were. The same sample among other answers passes.
            EXPECT_THAT(answers, Not(ElementsAre(sampleEnvelope(name))));
            ++tapped;
        }
    }
    // A floor against samples that no longer load or whose link fields were renamed. It has to
    // come down if many buttons are removed on purpose.
    EXPECT_GT(tapped, 60);
}

// Holds just the two fields that the typed-out taps need. The second can say more than the label:
// "我要換匯" is the same on any rate card, while "美元兌換" tells the currency.
QJsonObject cardButton(const QString &text, const QString &alt)
{
    return {{"clText", text}, {"clAlt", alt}};
}

/// The paths that the demo's README names, each walked as a customer would, to where it ends.
TEST(StandInBankBot, EachPathOfTheDemoEndsWhereACustomerExpects)
{
    // One message of the customer with the check on its answer. The defaults let a typed message
    // be written as its text alone.
    struct Turn {
        QString text;
        QJsonObject parameter = {};
        QString type = "1";
        QString expected = {};  ///< "sample:" and a name, "form:" and a widget, or words of the answer.
    };
    // The turns share one chat and build on each other, so their order is part of the case.
    struct Path {
        const char *name;
        QList<Turn> turns;
    };
    const QJsonObject transfer{{"intent", "transfer"}};
    // Some turns are there for the detour. In the transfer, "兩千" is not taken as an amount, so the
    // bot still speaks of the amount and the next turn gives "3,000元". After the cancelled
    // transfer, the confirm button is tapped once more and has to find nothing waiting.
    const QList<Path> paths{
        {"exchange rate",
         {{"匯率", {}, "1", "sample:card_exchange_rate"},
          {{}, cardButton("我要換匯", "美元兌換"), "2", "3,084.99"},
          {{}, cardButton("確認換匯", "確認換匯"), "2", "FX"}}},
        {"balance", {{"餘額", {}, "1", "sample:card_account_balance"}}},
        {"funds", {{"基金", {}, "1", "sample:card_fund"}}},
        {"stock quotes", {{"股票報價", {}, "1", "sample:card_stock_quotes"}}},
        {"opening hours", {{"營業時間", {}, "1", "sample:hours"}}},
        {"offers", {{"優惠", {}, "1", "sample:offers"}}},
        {"transfer",
         {{"轉帳", {}, "1", "form:doAccountList"},
          {"(送出轉出帳號)",
           {{"intent", "transfer"}, {"secondBotIntent", "chooseOutAccount"}, {"account", "0123-456-334455"}},
           "1",
           "form:doEnterAccountAndBankCode"},
          {"(已輸入轉入帳號)",
           {{"intent", "transfer"},
            {"secondBotIntent", "enterAccount"},
            {"account", "11122233344"},
            {"bankCode", "004"}},
           "1",
           "多少金額"},
          {"兩千", {}, "1", "金額"},
          {"3,000元", {}, "1", "3,000"},
          {{}, cardButton("確認轉帳", "確認轉帳"), "2", "form:doCheckCode"},
          {"(已輸入交易認證碼)",
           {{"intent", "transfer"}, {"secondBotIntent", "doCheckCode"}, {"validSuccess", "Y"}},
           "1",
           "已從你的薪轉帳戶 0123-456-334455 轉出新臺幣 3,000 元至 004 臺灣銀行 11122233344，"}}},
        {"transfer to a payee, cancelled at the confirmation",
         {{"約定帳戶", {}, "1", "form:doCommonAccountList"},
          {"(已選擇收款人)",
           {{"intent", "transfer"}, {"secondBotIntent", "choosePayee"}, {"account", "0001234-5678901"}},
           "1",
           "多少金額"},
          {"1萬", {}, "1", "10,000"},
          {{}, cardButton("取消", "取消轉帳"), "2", "已取消"},
          {{}, cardButton("確認轉帳", "確認轉帳"), "2", "目前沒有等待確認的轉帳"}}},
        {"transfer whose code fails",
         {{"轉帳", {}, "1", "form:doAccountList"},
          {"(送出轉出帳號)",
           {{"intent", "transfer"}, {"secondBotIntent", "chooseOutAccount"}},
           "1",
           "form:doEnterAccountAndBankCode"},
          {"(已輸入轉入帳號)", {{"intent", "transfer"}, {"secondBotIntent", "enterAccount"}}, "1", "多少金額"},
          {"500", {}, "1", "500"},
          {{}, cardButton("確認轉帳", "確認轉帳"), "2", "form:doCheckCode"},
          {"(已輸入交易認證碼)",
           {{"intent", "transfer"}, {"secondBotIntent", "doCheckCode"}, {"validSuccess", "N"}},
           "1",
           "沒有完成"}}},
        {"identity check, then the documents",
         {{"身份驗證", {}, "1", "form:doEmailVerify"},
          {"(Email驗證成功)",
           {{"intent", "changeLimit"}, {"secondBotIntent", "emailVerified"}},
           "1",
           "form:doUploadMultiCredLimit"},
          {"(已上傳財力證明文件)",
           {{"intent", "creditLimit"}, {"secondBotIntent", "uploaded"}, {"fileSize", 2048}, {"pathD", "/u/1"}},
           "1",
           "已收到你的財力證明文件"}}},
        {"upload",
         {{"上傳文件", {}, "1", "form:doUploadMultiCredLimit"},
          {"取消上傳", {{"intent", "creditLimit"}, {"secondBotIntent", "cancelUpload"}}, "1", "已取消上傳"}}},
        {"trust account",
         {{"信託開戶", {}, "1", "form:doTrustAccountOpen"},
          {"(送出信託開戶申請)",
           {{"intent", "trustOpen"}, {"secondBotIntent", "submitApplication"}},
           "1",
           "信託開戶申請已送出"}}},
        {"live agent",
         {{"真人客服", {}, "1", "form:doToAgentComponent"},
          {"(轉接真人文字客服)",
           {{"intent", "toAgent"}, {"secondBotIntent", "describeIssue"}, {"message", ""}},
           "1",
           "客服專員"}}},
        {"survey",
         {{"滿意度", {}, "1", "form:doSurvey"},
          {"(已送出滿意度調查)", {{"intent", "survey"}, {"rankScoreBot", "5"}, {"rankScoreAgent", "4"}}, "1", {}}}},
        {"nearby",
         {{"附近", {}, "1", "form:doLocateCheck"},
          {{},
           {{"intent", "locateCheck"},
            {"secondBotIntent", "nearbyBranch"},
            {"longitude", "121.56"},
            {"latitude", "25.03"}},
           "1",
           "sample:card_branch_info"}}},
    };
    for (const Path &path : paths) {
        Conversation chat;
        // Takes the greeting out of the queue, so that it is not among the answers to the first
        // turn.
        chat.start();
        // Declared outside the loop because the check after it looks at the answers to the last
        // turn.
        QList<QJsonObject> answers;
        for (const Turn &turn : path.turns) {
            SCOPED_TRACE(QString("%1, after \"%2%3\"")
                             .arg(path.name, turn.text, valueOf(turn.parameter, "clText"))
                             .toStdString());
            answers = chat.send(turn.text, turn.parameter, turn.type);
            EXPECT_FALSE(saysItDoesNotUnderstand(answers));
            // The prefix picks the kind of check and is then cut off: "sample:" is 7 characters
            // long, "form:" is 5. For a sample, other answers may come along with it.
            if (turn.expected.startsWith("sample:")) {
                EXPECT_THAT(answers, Contains(sampleEnvelope(turn.expected.sliced(7))));
            } else if (turn.expected.startsWith("form:")) {
                // Exactly this one form, so a second form opened beside it fails too.
                EXPECT_THAT(formsOf(answers), ElementsAre(turn.expected.sliced(5)));
            } else if (turn.expected.isEmpty()) {
                // A survey that has been sent is to be met with silence; a substring check on an
                // empty text would accept anything.
                EXPECT_THAT(answers, IsEmpty());
            } else {
                EXPECT_THAT(QJsonDocument(itemsOf(answers)).toJson().toStdString(),
                            testing::HasSubstr(turn.expected.toStdString()));
            }
        }
        SCOPED_TRACE(path.name);
        // A path that stops at an open form would leave the customer in the middle of something,
        // so its last turn has to be the one that settles it.
        EXPECT_THAT(formsOf(answers), IsEmpty()) << "The path ends with a form open";
    }
}

TEST(StandInBankBot, ASkippedNicknameIsNeverSpokenAsAnEmptyName)
{
    Conversation chat;
    chat.start();
    // In these messages a sendType of "2" goes with a skipped name and "1" with a given one.
    const QJsonObject first{{"intent", "setNickname"}, {"secondBotIntent", "nickname"}, {"sendType", "2"}};
    // Blanks alone count as no name, just like the empty string.
    for (const QString &skipped : {QString(), QString("  ")}) {
        QJsonObject parameter = first;
        parameter.insert("nickname", skipped);
        const QString answer = textOf(chat.send("開始聊天", parameter));
        // A greeting of the form "很高興認識你，小明！" would turn into "，！" with the name missing; the
        // empty quotation marks below are the same slip in another sentence.
        EXPECT_THAT(answer.toStdString(), Not(testing::HasSubstr("，！")));
        EXPECT_THAT(answer.toStdString(), Not(testing::HasSubstr("「」")));
        EXPECT_THAT(answer.toStdString(), testing::HasSubstr("修改暱稱"));
    }
    // Follows in the same chat, so it also shows that skipping twice does not keep a later name
    // from being taken.
    QJsonObject named = first;
    named.insert("nickname", "小明");
    named.insert("sendType", "1");
    EXPECT_THAT(textOf(chat.send("開始聊天", named)).toStdString(), testing::HasSubstr("很高興認識你，小明！"));
}

TEST(StandInBankBot, WithoutAPositionNoBranchIsCalledTheNearest)
{
    Conversation chat;
    chat.start();
    const QString asked = textOf(chat.send("附近", {}));
    EXPECT_THAT(asked.toStdString(), Not(testing::HasSubstr("請允許")));  // No prompt follows on every device.
    // The first case has no coordinates at all, the second only a latitude. Half a position has to
    // be treated as none.
    for (const QJsonObject &unplaced : {QJsonObject{{"intent", "locateCheck"}, {"secondBotIntent", "nearbyBranch"}},
                                        QJsonObject{{"intent", "locateCheck"},
                                                    {"secondBotIntent", "nearbyBranch"},
                                                    {"longitude", ""},
                                                    {"latitude", "25.03"}}}) {
        const QList<QJsonObject> answers = chat.send({}, unplaced);
        EXPECT_THAT(textOf(answers).toStdString(), testing::HasSubstr("沒有取得你的位置"));
        // The apology may not speak of a nearest branch, and the card with the branch may not come
        // along with it either.
        EXPECT_THAT(textOf(answers).toStdString(), Not(testing::HasSubstr("最近")));
        EXPECT_THAT(answers, Not(Contains(sampleEnvelope("card_branch_info"))));
    }
}

TEST(StandInBankBot, EachRateCardExchangesIntoItsOwnCurrency)
{
    Conversation chat;
    chat.start();
    // Reads the first currency code on the right side of each card. A card without one gives an
    // empty string, so ElementsAre with one code also demands that there is just one card.
    const auto currencyOf = [](const QList<QJsonObject> &answers) {
        QStringList codes;
        for (const QJsonValue item : itemsOf(answers)) {
            for (const QJsonValue card : item.toObject().value("cards").toArray())
                codes
                    << card.toObject().value("rightFxTexts").toArray().first().toObject().value("currCode").toString();
        }
        return codes;
    };
    const QJsonArray cards = itemsOf(chat.send("匯率", {})).first().toObject().value("cards").toArray();
    // An ASSERT, because the buttons are taken from the cards by position afterwards: dollars
    // first, yen second.
    ASSERT_EQ(cards.size(), 2);
    const QJsonObject yenButton = cards[1].toObject().value("cLinkList").toArray().first().toObject();
    // Sends the button as the card holds it, not one built here, so the link between card and
    // currency is tested as well.
    const QList<QJsonObject> trial = chat.send({}, yenButton, "2");
    EXPECT_THAT(currencyOf(trial), ElementsAre("JPY"));
    // 100,000 / 0.2089 is 478,697.94, which is shown rounded to whole yen.
    EXPECT_THAT(textOf(trial).toStdString(), testing::HasSubstr("478,698"));  // 100,000 at 0.2089.
    // Neither this button nor the confirming one names a currency, so the bot has to remember the
    // yen from the trial before.
    EXPECT_THAT(currencyOf(chat.send({}, cardButton("重新試算", "換匯試算"), "2")), ElementsAre("JPY"));
    EXPECT_THAT(currencyOf(chat.send({}, cardButton("確認換匯", "確認換匯"), "2")), ElementsAre("JPY"));

    // After a finished yen exchange the remembered currency must give way to the one on the new
    // button.
    const QJsonObject dollarButton = cards[0].toObject().value("cLinkList").toArray().first().toObject();
    EXPECT_THAT(currencyOf(chat.send({}, dollarButton, "2")), ElementsAre("USD"));
}

TEST(StandInBankBot, GreetsOncePerSessionHoweverOftenTheChatOpens)
{
    Conversation chat;
    const QJsonObject greeting = sampleEnvelope("greeting");
    EXPECT_THAT(chat.start(), ElementsAre(greeting));
    EXPECT_THAT(chat.start(), IsEmpty());  // Opened again.
    // Only the side effect matters here: a sent survey closes the session, so the next opening
    // counts as a new one.
    chat.send("(已送出滿意度調查)", {{"intent", "survey"}, {"rankScoreBot", "5"}});
    EXPECT_THAT(chat.start(), ElementsAre(greeting));  // The survey ended that session.
}

TEST(StandInBankBot, TheWebChannelsFormResultsAreReadByTheirIntentsToo)
{
    // The bank is used directly because Conversation speaks only the app's paths. The web channel
    // sends a percent-encoded form body, with the intents as fields of their own and the parameter
    // an empty object.
    bank::Bank bank;
    bank.handle({"POST",
                 "/web/sendMsg",
                 {},
                 {},
                 "sessionId=W1&textMessage=%E5%85%88%E4%B8%8D%E9%96%8B%E5%8D%A1&intent=openCard"
                 "&secondBotIntent=cancelOpenCard&parameter=%7B%7D"});  // 先不開卡
    // This channel polls by POST, with the session in the body. One poll is enough, as the first
    // message is what is checked.
    const QJsonObject reply =
        QJsonDocument::fromJson(bank.handle({"POST", "/web/getMsg", {}, {}, "sessionId=W1"}).body).object();
    const QString envelope =
        QJsonDocument::fromJson(reply.value("msg").toString().toUtf8()).object().value("content").toString();
    EXPECT_THAT(envelope.toStdString(), testing::HasSubstr("之後想開卡時"));
    // Cancelling may not bring the card application form back.
    EXPECT_THAT(envelope.toStdString(), Not(testing::HasSubstr("doOpenCardData")));
}

TEST(StandInBankBot, ReadsAmountsAsACustomerTypesThem)
{
    // An empty result means that the text is not an amount. A unit multiplies: "3萬" is 3 × 10,000
    // and "2千元" is 2 × 1,000. Zero, numerals written as characters and a foreign currency are
    // refused, and so are seventeen nines, although that number would fit into 64 bits.
    const std::pair<const char *, const char *> cases[] = {
        {"5000", "5,000"},
        {"5,000元", "5,000"},
        {" NT$ 12000 ", "12,000"},
        {"3萬", "30,000"},
        {"2千元", "2,000"},
        {"新臺幣800元", "800"},
        {"0", ""},
        {"兩千", ""},
        {"5000 美元", ""},
        {"", ""},
        {"99999999999999999", ""},
    };
    for (const auto &[text, amount] : cases)
        EXPECT_EQ(bank::Dialogue::amountOf(text), amount) << text;
}

/// Every date that a text of the answers shows, in order, with the text it is in. A day without a year is of the
/// year that puts it nearest to today.
struct ShownDate {
    // Invalid when the digits match the pattern but form no real date; the entry is kept all the
    // same so that a test can notice it.
    QDate day;
    QString text;
    // The field that held the text. For an entry of an array it is the key of the array.
    QString key;
};

// Descends through arrays and objects. An array hands its own key down, an object replaces it with
// the field's. The order of the result depends only on the structure, so two replies of the same
// shape can be compared entry by entry.
QList<ShownDate> datesIn(const QJsonValue &value, const QDate &today, const QString &key = {})
{
    // Tokens handed back to the bank, pictures and documents are not read by the customer.
    static const QStringList unread{"passing", "lotteryId", "pdfData", "mainImg", "scratchImg", "src", "cImageUrl"};
    QList<ShownDate> found;
    if (value.isArray()) {
        for (const QJsonValue item : value.toArray())
            found += datesIn(item, today, key);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto field = object.begin(); field != object.end(); ++field)
            found += datesIn(field.value(), today, field.key());
    } else if (value.isString() && !unread.contains(key)) {
        // Four shapes: a full date (groups 1 to 3), eight digits after a capital letter as in
        // serial numbers (4 to 6), a bare month/day (7 and 8), and month and day in characters (9
        // and 10). The checks around the bare form keep out pieces of longer numbers, decimals and
        // percentages. Adding a group shifts the numbers used below.
        static const QRegularExpression date(QStringLiteral(
            R"((20\d\d)/(\d\d)/(\d\d)|[A-Z]-?(20\d\d)(\d\d)(\d\d)|(?<![\d/.,])(\d{1,2})/(\d{1,2})(?![\d/.,%])|)"
            R"((\d{1,2}) ?月 ?(\d{1,2}) ?日)"));
        const QString text = value.toString();
        for (const QRegularExpressionMatch &match : date.globalMatch(text)) {
            // A group that took no part in the match reads as 0.
            const auto at = [&](int group) { return match.captured(group).toInt(); };
            QDate day;
            if (match.capturedLength(1) > 0)
                day = QDate(at(1), at(2), at(3));
            else if (match.capturedLength(4) > 0)
                day = QDate(at(4), at(5), at(6));
            else {
                const int month = match.capturedLength(7) > 0 ? at(7) : at(9);
                const int dayOfMonth = match.capturedLength(7) > 0 ? at(8) : at(10);
                // Tries last year, this year and next. On 2031-01-02, "12/30" is 3 days away in
                // 2030 and 362 days away in 2031, so it is read as 2030-12-30.
                for (int year = today.year() - 1; year <= today.year() + 1; ++year) {
                    const QDate candidate(year, month, dayOfMonth);
                    // The validity check matters for 29 February, which exists in some of the
                    // three years only. On equal distance the earlier year stays.
                    if (candidate.isValid() &&
                        (!day.isValid() || std::abs(candidate.daysTo(today)) < std::abs(day.daysTo(today))))
                        day = candidate;
                }
            }
            // Also added when no year gave a valid day, so that the count of dates stays true to
            // the text.
            found.append({day, text, key});
        }
    }
    return found;
}

/// Every sample as the bank serves it, and the replies that the bot makes itself: an exchange tried and done, the
/// account's latest entries, a transfer done.
QList<QJsonObject> everyReply(const bank::Clock &clock)
{
    QList<QJsonObject> replies;
    // One chat for everything, because the bot's own replies at the end need state that earlier
    // messages set.
    Conversation chat({.clock = clock});
    for (const QString &name : samples().names())
        replies += chat.deliver(name);
    // The order carries meaning: each "確認換匯" confirms the exchange tried just before it.
    for (const char *words : {"美元兌換", "確認換匯", "日圓兌換", "確認換匯", "查詢存款明細", "查詢外幣明細"})
        replies += chat.send(words, {});
    // The steps of the transfer are played only to reach its receipt, so their answers are dropped
    // and the last one alone is added.
    chat.send("轉帳", {});
    chat.send("(送出轉出帳號)", {{"intent", "transfer"}, {"secondBotIntent", "chooseOutAccount"}});
    chat.send("(已選擇收款人)", {{"intent", "transfer"}, {"secondBotIntent", "choosePayee"}});
    chat.send("5000", {});
    chat.send("確認轉帳", {});
    replies +=
        chat.send("(交易認證)", {{"intent", "transfer"}, {"secondBotIntent", "doCheckCode"}, {"validSuccess", "Y"}});
    return replies;
}

TEST(StandInBankDates, EveryDateThatARepliesShowsIsMadeFromTheBanksClock)
{
    // Not const: the clocks below return it by value.
    QDateTime now(QDate(2031, 3, 3), QTime(14, 5));
    constexpr int later = 47;  // Across the end of a month.
    // The same replies are made under two clocks 47 days apart, here 3 March and 19 April 2031. A
    // date that is fixed in a sample would show up as a difference other than 47.
    const QList<ShownDate> first = datesIn(itemsOf(everyReply([&] { return now; })), now.date());
    const QList<ShownDate> second =
        datesIn(itemsOf(everyReply([&] { return now.addDays(later); })), now.date().addDays(later));
    // The dates are paired by position below, which makes sense only if both runs show equally
    // many.
    ASSERT_EQ(first.size(), second.size());
    // Keeps the test from passing on an empty list, for instance if the pattern in datesIn()
    // stopped matching.
    EXPECT_GT(first.size(), 60);
    for (qsizetype index = 0; index < first.size(); ++index) {
        SCOPED_TRACE(first[index].text.toStdString());
        // Has to hold before the distance is taken, which has no meaning for an invalid day.
        ASSERT_TRUE(first[index].day.isValid());
        EXPECT_EQ(first[index].day.daysTo(second[index].day), later) << second[index].text.toStdString();
        // Only a due day, an offer's last day and a coming maintenance lie ahead.
        const bool isAhead = first[index].key == "billDueDay" || first[index].text.contains("即日起至") ||
                             first[index].text.contains("暫停") || first[index].text.contains("維護");
        // Today counts as past: an entry of the same day is fine, whereas what lies ahead has to
        // be tomorrow or later.
        if (isAhead)
            EXPECT_GT(first[index].day, now.date());
        else
            EXPECT_LE(first[index].day, now.date());
    }
    // The exchange's cards are of the moment of the reply, its serial too.
    const QString text = QString::fromUtf8(QJsonDocument(itemsOf(everyReply([&] { return now; }))).toJson());
    // This text is the indented JSON, with a space after the colon. The compact form has none and
    // would not match.
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("\"cDate\": \"2031/03/03 14:05\""));
    // The serial is the prefix, then the date 20310303, then the time 140500 with the clock's
    // seconds at zero.
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("FX20310303140500"));
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("TX20310303140500"));
}

TEST(StandInBankDates, NoTimeOfDayThatAReplyShowsIsStillToCome)
{
    // A rate of 10:30 shown at nine, or just after midnight, would be a rate from the future.
    static const QRegularExpression stamp(QStringLiteral(
        R"((?<![\d/])(?:(?<y>20\d\d)/)?(?<m>\d\d)/(?<d>\d\d)(?: \([一二三四五六日]\))? (?<h>\d\d):(?<min>\d\d))"));
    // Early in the day nearly any fixed time would still be to come, so four minutes past midnight
    // is the hardest case; ten to midnight is the easy end.
    for (const QTime time : {QTime(0, 4), QTime(9, 0), QTime(23, 50)}) {
        QDateTime now(QDate(2031, 3, 3), time);  // Not const: the clock returns it by value.
        const QString text =
            QString::fromUtf8(QJsonDocument(itemsOf(everyReply([&] { return now; }))).toJson(QJsonDocument::Compact));
        int seen = 0;
        for (const QRegularExpressionMatch &found : stamp.globalMatch(text)) {
            // A stamp without a year is taken to be of the clock's year.
            const int year = found.captured("y").isEmpty() ? now.date().year() : found.captured("y").toInt();
            const QDateTime shown(QDate(year, found.captured("m").toInt(), found.captured("d").toInt()),
                                  QTime(found.captured("h").toInt(), found.captured("min").toInt()));
            if (shown.date() > now.date())
                continue;  // A coming maintenance, whose day lies ahead.
            // Counts the stamps that were really compared; the check after the loop makes sure the
            // pattern still finds some at each time of day.
            ++seen;
            EXPECT_LE(shown, now) << found.captured().toStdString() << " shown at " << time.toString().toStdString();
        }
        EXPECT_GT(seen, 3) << time.toString().toStdString();
    }
}

TEST(StandInBankDates, ABillIsOfTheMonthOfItsStatementAndDueAsTheCountdownSays)
{
    // Besides an ordinary day, one just before the turn of the year, where statement and due day
    // may fall into different years, and one just before a 29 February.
    for (const QDate today : {QDate(2031, 3, 3), QDate(2030, 12, 30), QDate(2032, 2, 27)}) {
        SCOPED_TRACE(today.toString(Qt::ISODate).toStdString());
        // The clock holds a reference to the loop's day, which is fine because the chat does not
        // outlive the round.
        Conversation chat({.clock = [&] { return QDateTime(today, QTime(9, 0)); }});
        const QJsonObject bill = itemsOf(chat.deliver("credit_bill")).first().toObject();
        // Taking the first entry presumes that the field shows a date; the same goes for the due
        // day.
        const QDate statement = datesIn(bill.value("billDay"), today).first().day;
        const QDate due = datesIn(bill.value("billDueDay"), today).first().day;
        EXPECT_LE(statement, today);
        EXPECT_GT(due, today);
        // Compared with the statement's day and not with today's, since the two can lie in
        // different months or years.
        EXPECT_EQ(bill.value("billYear").toString().toInt(), statement.year());
        EXPECT_EQ(bill.value("billMonth").toString().toInt(), statement.month());
        // What was spent after the statement belongs on the next bill.
        for (const ShownDate &spent : datesIn(bill.value("billContentList"), today))
            EXPECT_LE(spent.day, statement) << spent.text.toStdString();
        const QJsonObject countdown = itemsOf(chat.deliver("countdown_due"))
                                          .first()
                                          .toObject()
                                          .value("countdownCards")
                                          .toArray()
                                          .first()
                                          .toObject();
        // The countdown comes from a different sample, so this ties the two together: its digit is
        // the number of days from today to the due day on the bill.
        EXPECT_EQ(countdown.value("cdcDigit").toString().toInt(), today.daysTo(due));
    }
}

/// The figures after a label in a sample's texts, such as "12,845" after "NT$".
QString amountIn(const QJsonValue &value)
{
    // The form with thousands separators is tried first; the other way round, "12,845" would end
    // at "12". Only the first figure in the text counts, and a text without one gives an empty
    // string.
    static const QRegularExpression amount(QStringLiteral(R"((\d{1,3}(?:,\d{3})+|\d+(?:\.\d+)?))"));
    return amount.match(value.toString()).captured(1);
}

TEST(StandInBankSamples, TheSumsAndPricesOfOneAccountAgreeWhereverTheyAreShown)
{
    // Reads the samples as they are written, not as the bank serves them, since no dates are
    // compared here.
    const auto itemOf = [](const QString &name) { return samples().named(name)->envelope.value("content").toArray(); };
    // What this statement asks for: on the card that says it is due, on the bill, and as the sum to pay in parts.
    const QJsonObject bill = itemOf("credit_bill").first().toObject();
    const QString due = amountIn(bill.value("billCurrentBalance"));
    EXPECT_EQ(due, "12,845");
    const QJsonObject dueCard =
        itemOf("card_credit_due").first().toObject().value("cards").toArray().first().toObject();
    EXPECT_EQ(dueCard.value("cTexts").toArray().first().toObject().value("cAmount").toString(), due);
    const QJsonObject plans = itemOf("installment").first().toObject();
    EXPECT_EQ(plans.value("amount").toString(), due);
    // The sum of all entries on all cards of the bill has to come to the balance that it asks for.
    qint64 spent = 0;
    for (const QJsonValue card : bill.value("billContentList").toArray()) {
        for (const QJsonValue entry : card.toObject().value("billList").toArray())
            spent += entry.toObject().value("billAmount").toString().remove(',').toLongLong();
    }
    // The copy is needed because remove() changes the string it works on. 0x2c is the comma.
    EXPECT_EQ(spent, QString(due).remove(QChar(0x2c)).toLongLong());
    for (const QJsonValue plan : plans.value("dataList").toArray()) {
        const qint64 parts = plan.toObject().value("instNum").toString().toLongLong();
        const qint64 part = plan.toObject().value("amount").toString().remove(',').toLongLong();
        const qint64 total = plan.toObject().value("totalAmt").toString().remove(',').toLongLong();
        // Rounding shifts a part by less than one dollar, so all parts together are off by less
        // than their number. 12,845 in 3 parts rounds to 4,282, and 3 × 4,282 = 12,846 is off by
        // 1, within the 3 allowed.
        EXPECT_NEAR(part * parts, spent, parts) << parts;  // Each part is the sum over the parts, rounded.
        // Interest can raise the total but never bring it below the sum.
        EXPECT_GE(total, spent) << parts;
    }

    // A share's price, in every list that shows it.
    QMultiMap<QString, QString> prices;
    // A multimap keeps several prices under one name; the loop further down asks whether they
    // agree.
    for (const QJsonValue entry : itemOf("popular_stock").first().toObject().value("dataList").toArray())
        prices.insert(entry.toObject().value("symbolName").toString(),
                      entry.toObject().value("tradingPrice").toString());
    // The quotes are on the last item of this sample, not on the first as in the others.
    const QJsonArray quotes = itemOf("card_stock_quotes")
                                  .last()
                                  .toObject()
                                  .value("cards")
                                  .toArray()
                                  .first()
                                  .toObject()
                                  .value("cTexts")
                                  .toArray();
    for (const QJsonValue quote : quotes)
        prices.insert(quote.toObject().value("symbolNm").toString(), quote.toObject().value("price").toString());
    for (const QJsonValue card : itemOf("header_stock").first().toObject().value("cards").toArray()) {
        const QJsonArray texts = card.toObject().value("cImageData").toObject().value("cImageTexts").toArray();
        // The name is the title's first word, up to the blank, so that it matches the plain names
        // of the other lists. The price is picked out of the second text.
        prices.insert(texts[0].toObject().value("cImageTextTitle").toString().section(' ', 0, 0),
                      amountIn(texts[1].toObject().value("cImageTextTitle")));
    }
    for (const QString &name : prices.uniqueKeys()) {
        QStringList shown = prices.values(name);
        // Going through a number makes different spellings equal: "1,050" and "1050.0" both become
        // "1050".
        for (QString &price : shown)
            price = QString::number(price.remove(',').toDouble());
        shown.removeDuplicates();
        EXPECT_THAT(shown, testing::SizeIs(1)) << name.toStdString();
    }
    // Proves that the lists really meet: this share is in all three. If their names were spelled
    // differently, each would have a single price and the loop above would compare nothing.
    EXPECT_EQ(prices.values("鴻海").size(), 3);
}

TEST(StandInBankBot, ThePrizeDrawCountsTheDrawsThatAreLeft)
{
    Conversation chat;
    chat.start();
    // Gives -1 when no prize draw form is open, which differs from a form that offers 0 draws.
    const auto drawsOffered = [](const QList<QJsonObject> &answers) {
        for (const QJsonValue item : itemsOf(answers)) {
            if (item.toObject().value("widget").toString() == "doPrizeDraw")
                return item.toObject().value("lotteryCount").toInt();
        }
        return -1;
    };
    const QJsonObject drawn{{"action", "prizeDraw"}, {"lotteryId", "spring-2026"}, {"intent", "doPrize"}};
    // The count goes from 2 to 1 to none: the form offers two draws, the first result says that
    // one is left, and the form opened again shows that one.
    EXPECT_EQ(drawsOffered(chat.send("抽獎", {})), 2);
    EXPECT_THAT(textOf(chat.send("(抽獎)", drawn)).toStdString(), testing::HasSubstr("你還有 1 次抽獎機會"));
    EXPECT_EQ(drawsOffered(chat.send("再抽一次", {})), 1);
    const QString last = textOf(chat.send("(抽獎)", drawn));
    EXPECT_THAT(last.toStdString(), testing::HasSubstr("已全部用完"));
    // The answer to the last draw may not offer another, as that button would lead nowhere.
    EXPECT_THAT(last.toStdString(), Not(testing::HasSubstr("再抽一次")));
    const QList<QJsonObject> none = chat.send("抽獎", {});
    // Asking again afterwards brings words and no form.
    EXPECT_EQ(drawsOffered(none), -1);
    EXPECT_THAT(textOf(none).toStdString(), testing::HasSubstr("用完"));
}

/// The balance that an account card, or the list of accounts to transfer from, shows for the account.
QString balanceShown(const QList<QJsonObject> &answers, const QString &number)
{
    // The two places are built differently. The list of accounts has a ready text such as "NT$
    // 123,450"; a card has the number in its first row and unit and amount in the second, joined
    // here to "TWD 123,450". An account that is not shown gives an empty string.
    for (const QJsonValue item : itemsOf(answers)) {
        for (const QJsonValue entry : item.toObject().value("accountList").toArray()) {
            if (valueOf(entry.toObject(), "accountNumber") == number)
                return valueOf(entry.toObject(), "availableBalance");
        }
        for (const QJsonValue card : item.toObject().value("cards").toArray()) {
            const QJsonArray rows = card.toObject().value("cTexts").toArray();
            // The size is checked first because both rows are read by position.
            if (rows.size() > 1 && valueOf(rows[0].toObject(), "cText") == number)
                return valueOf(rows[1].toObject(), "cUnit") + ' ' + valueOf(rows[1].toObject(), "cAmount");
        }
    }
    return {};
}

TEST(StandInBankBot, WhatTheCustomerMovesInTheChatIsWhatTheNextAnswerShows)
{
    Conversation chat;
    chat.start();
    const QString savings = "0123-456-789012";
    const QString foreign = "0123-456-100200";
    // A transfer from the savings account to another bank, up to the amount: the bot's answer to it.
    const auto transferOf = [&](const QString &amount) {
        // Goes only as far as the amount. Confirming and the code are left to the caller, so the
        // same steps serve both the transfer that succeeds and the one refused at its amount.
        chat.send("轉帳", {});
        chat.send("(送出轉出帳號)",
                  {{"intent", "transfer"}, {"secondBotIntent", "chooseOutAccount"}, {"account", savings}});
        chat.send("(已輸入轉入帳號)", {{"intent", "transfer"},
                                       {"secondBotIntent", "enterAccount"},
                                       {"account", "11122233344"},
                                       {"bankCode", "004"}});
        return chat.send(amount, {});
    };
    EXPECT_EQ(balanceShown(chat.send("查詢餘額", {}), savings), "TWD 128,450");
    // The answer is not needed; the confirmation and the code that follow complete the transfer.
    transferOf("5000");
    chat.send({}, cardButton("確認轉帳", "確認轉帳"), "2");
    chat.send("(已輸入交易認證碼)",
              {{"intent", "transfer"}, {"secondBotIntent", "doCheckCode"}, {"validSuccess", "Y"}});
    // 128,450 − 5,000 = 123,450. The money moves once the code is accepted, so the balance is
    // asked for after that.
    EXPECT_EQ(balanceShown(chat.send("查詢餘額", {}), savings), "TWD 123,450");
    // Reads the same balance from the other place that shows it. This opens a transfer that is
    // never carried on, and the exchange after it has to work regardless.
    EXPECT_EQ(balanceShown(chat.send("轉帳", {}), savings), "NT$ 123,450");
    // The ledger itself agrees, so the figures shown are not merely adjusted for display.
    EXPECT_EQ(chat.bank().ledger().account(savings)->balances.value("TWD"), 123'450);
    // An exchange takes its dollars from the savings account into the foreign currency account.
    chat.send({}, cardButton("我要換匯", "美元兌換"), "2");
    chat.send({}, cardButton("確認換匯", "確認換匯"), "2");
    const QList<QJsonObject> after = chat.send("查詢餘額", {});
    // The exchange costs 100,000: 123,450 − 100,000 = 23,450. The foreign account gains the
    // 3,084.99 bought, which brings it from 3,250.00 to 6,334.99.
    EXPECT_EQ(balanceShown(after, savings), "TWD 23,450");
    EXPECT_EQ(balanceShown(after, foreign), "USD 6,334.99");
    // The money that is no longer there cannot be sent again.
    EXPECT_THAT(textOf(transferOf("30000")).toStdString(), testing::HasSubstr("不足"));
}

TEST(StandInBankBot, AnInstalmentPlansFiguresAddUpToItsTotal)
{
    const QJsonObject form = samples().named("installment")->envelope.value("content").toArray().first().toObject();
    for (const QJsonValue plan : form.value("dataList").toArray()) {
        Conversation chat;
        chat.start();
        // The chosen plan goes back whole, with the two intents added to its own fields.
        QJsonObject chosen = plan.toObject();
        chosen.insert("intent", "installment");
        chosen.insert("secondBotIntent", "choosePlan");
        const QString said = textOf(chat.send(valueOf(form, "textMessage"), chosen));
        SCOPED_TRACE(said.toStdString());
        // Finds the number that follows the words and stands before 元 or 期, and gives -1 when
        // there is none. The words are part of a pattern, so they may hold an optional piece but
        // no capturing group of their own, as the figure is group 1.
        const auto figureAfter = [&](const QString &words) {
            const QRegularExpressionMatch found =
                QRegularExpression(words + QStringLiteral(" ?([\\d,]+) ?[元期]")).match(said);
            return found.hasMatch() ? found.captured(1).remove(',').toLongLong() : -1;
        };
        const qint64 parts = figureAfter("分");
        const qint64 each = figureAfter("每期(?:本金)?");
        // A separate last instalment is mentioned only when it differs; otherwise it equals the
        // others.
        const qint64 last = figureAfter("末期") < 0 ? each : figureAfter("末期");
        // A plan without interest says nothing about it, and the -1 then becomes 0.
        const qint64 interest = std::max<qint64>(figureAfter("利息共"), 0);
        // The last instalment takes up the rounding. 12,845 in 3 parts without interest could be 2
        // × 4,282 + 4,281 = 12,845.
        EXPECT_EQ(each * (parts - 1) + last + interest, figureAfter("分期總額"));
    }
}

TEST(StandInBankBot, AfterTheAccountTermsTheApplicationIsOfTheAccountAndASentOneIsKnown)
{
    Conversation chat;
    chat.start();
    const QJsonArray afterTerms =
        itemsOf(chat.send("(已閱讀約定條款)", {{"intent", "openAccount"}, {"secondBotIntent", "readTerms"}}));
    // The quick reply that leads on is on the last item of the answer. It is sent as received, so
    // that its link is what decides the kind of application.
    const QJsonObject chip = afterTerms.last().toObject().value("linkList").toArray().first().toObject();
    const QJsonObject page = itemsOf(chat.send({}, chip, "4")).first().toObject();
    EXPECT_EQ(page.value("widget").toString(), "doEmbeddedWebpage");
    EXPECT_EQ(page.value("title").toString(), "線上開立數位帳戶");
    const QString address = page.value("src").toString();
    EXPECT_THAT(address.toStdString(), testing::HasSubstr("kind=account"));
    // Fetches the page itself, to see that the kind in the address really changes what the page
    // says.
    const bank::BankReply shown = chat.bank().handle({"GET", "/static/apply.html", "kind=account&session=", {}, {}});
    EXPECT_THAT(shown.body.toStdString(), testing::HasSubstr("數位帳戶"));

    // The closing intents and text are taken from the form that the bot sent, as a client would
    // send them back.
    const QJsonObject closed{{"intent", page.value("closeIntent")},
                             {"secondBotIntent", page.value("closeSecondBotIntent")}};
    // Closed unsent, the bot waits for another time; sent and then closed, it says what comes next.
    EXPECT_THAT(textOf(chat.send(page.value("closeTextMessage").toString(), closed)).toStdString(),
                testing::HasSubstr("之後想申辦"));
    // The first page was closed, so it is opened again before the application is sent.
    chat.send({}, chip, "4");
    // Reports the application as sent, outside the chat. It has to come before the closing
    // message, whose answer depends on it.
    chat.bank().handle({"POST", "/static/apply/sent", "kind=account", {}, {}});
    const QString afterSending = textOf(chat.send(page.value("closeTextMessage").toString(), closed));
    EXPECT_THAT(afterSending.toStdString(), Not(testing::HasSubstr("之後想申辦")));
    EXPECT_THAT(afterSending.toStdString(), testing::HasSubstr("數位帳戶申請"));
}

}  // namespace
}  // namespace kivra::test
