#include "bank/bank.h"
#include "bank/dialogue.h"
#include "support/fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kivra::test {
namespace {

using bank::SampleReplies;

const SampleReplies &samples()
{
    static const SampleReplies all = SampleReplies::fromFolder(SampleReplies::sourceFolder());
    return all;
}

QJsonObject without(QJsonObject envelope, const char *key)
{
    envelope.remove(QLatin1String(key));
    return envelope;
}

/// The stand-in bank as the chat sees it: one session, a message sent, and whatever the following polls bring.
class Conversation {
public:
    /// The bot's answers to one message, as the polls bring them; each acknowledged.
    QList<QJsonObject> send(const QString &text, const QJsonObject &parameter, const QString &type = "1")
    {
        QJsonObject body{{"sessionId", "S1"}, {"channel", "app"}, {"type", type}, {"parameter", parameter}};
        if (!text.isEmpty())
            body.insert("textMessage", text);
        m_bank.handle({"POST", "/flow/app/sendMsg", {}, {}, QJsonDocument(body).toJson(QJsonDocument::Compact)});
        return drain();
    }

    QList<QJsonObject> start()
    {
        m_bank.handle({"POST", "/flow/initSession", {}, {}, R"({"sessionId":"S1"})"});
        return drain();
    }

private:
    QList<QJsonObject> drain()
    {
        QList<QJsonObject> answers;
        for (int poll = 0; poll < 10; ++poll) {
            const QJsonObject reply =
                QJsonDocument::fromJson(m_bank.handle({"GET", "/flow/getMsg", "sessionId=S1", {}, {}}).body).object();
            if (reply.value("code").toInt() != 0)
                break;
            const QJsonObject message = QJsonDocument::fromJson(reply.value("msg").toString().toUtf8()).object();
            answers << without(QJsonDocument::fromJson(message.value("content").toString().toUtf8()).object(),
                               "showTime");
            m_bank.handle(
                {"GET", "/flow/checkGetMsg", "sessionId=S1&msgId=" + reply.value("msgId").toString().toUtf8(), {}, {}});
        }
        return answers;
    }

    bank::Bank m_bank;
};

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
        if (item.toObject().value("type").toInt() == 12)
            forms << item.toObject().value("widget").toString();
    }
    return forms;
}

bool saysItDoesNotUnderstand(const QList<QJsonObject> &answers)
{
    return QJsonDocument(itemsOf(answers)).toJson().contains("不太明白");
}

/// A sample as the bank serves it today.
QJsonObject sampleEnvelope(const QString &name)
{
    const QJsonObject written = without(samples().named(name)->envelope, "showTime");
    return QJsonDocument::fromJson(
               bank::asOfDay(QJsonDocument(written).toJson(QJsonDocument::Compact), QDate::currentDate()))
        .object();
}

QString textOf(const QList<QJsonObject> &answers)
{
    return QString::fromUtf8(QJsonDocument(itemsOf(answers)).toJson(QJsonDocument::Compact));
}

QString valueOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

/// One result of a form: the text and intents that the form hands over, taken from the sample that opens it.
struct Result {
    QString sample;
    QString widget;
    bool isClose = false;
    QString text;
    QJsonObject parameter;
};

QList<Result> formResults()
{
    QList<Result> results;
    for (const QString &name : samples().names()) {
        for (const QJsonValue value : samples().named(name)->envelope.value("content").toArray()) {
            const QJsonObject form = value.toObject();
            if (form.value("type").toInt() != 12)
                continue;
            const QString widget = valueOf(form, "widget");
            QJsonObject submitted{{"intent", valueOf(form, "intent")}};
            if (form.contains("secondBotIntent"))
                submitted.insert("secondBotIntent", valueOf(form, "secondBotIntent"));
            // The e-mail check's text is the bank's own answer to the code.
            const QString text = widget == "doEmailVerify" ? "(Email驗證成功)" : valueOf(form, "textMessage");
            if (form.contains("intent") || form.contains("textMessage"))  // Or the form only closes.
                results.append({name, widget, false, text, submitted});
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
        Conversation chat;
        const QList<QJsonObject> answers = chat.send(result.text, result.parameter);
        EXPECT_FALSE(saysItDoesNotUnderstand(answers));
        EXPECT_THAT(formsOf(answers), Not(Contains(result.widget)));
        if (result.isClose) {
            EXPECT_THAT(formsOf(answers), IsEmpty());
        }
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
        {"menu: common features", "常用功能", {{"intent", "commonIntent"}, {"secondBotIntent", "13"}}, "Kivra"},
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
        Conversation chat;
        const QList<QJsonObject> answers = chat.send(step.text, step.parameter);
        EXPECT_THAT(formsOf(answers), IsEmpty());
        EXPECT_FALSE(saysItDoesNotUnderstand(answers));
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
    int tapped = 0;
    for (const QString &name : samples().names()) {
        const QJsonArray items = samples().named(name)->envelope.value("content").toArray();
        QList<std::pair<QJsonObject, QString>> links;  // The link, and the message type that carries it.
        const auto collect = [&](const QJsonArray &list, const QString &type) {
            for (const QJsonValue link : list) {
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
            SCOPED_TRACE((name + ": " + valueOf(link, "lText") + valueOf(link, "clText")).toStdString());
            Conversation chat;
            const QList<QJsonObject> answers = chat.send({}, link, type);
            EXPECT_FALSE(saysItDoesNotUnderstand(answers));
            EXPECT_THAT(answers, Not(ElementsAre(sampleEnvelope(name))));
            ++tapped;
        }
    }
    EXPECT_GT(tapped, 60);
}

QJsonObject cardButton(const QString &text, const QString &alt)
{
    return {{"clText", text}, {"clAlt", alt}};
}

/// The paths that the demo's README names, each walked as a customer would, to where it ends.
TEST(StandInBankBot, EachPathOfTheDemoEndsWhereACustomerExpects)
{
    struct Turn {
        QString text;
        QJsonObject parameter = {};
        QString type = "1";
        QString expected = {};  ///< "sample:" and a name, "form:" and a widget, or words of the answer.
    };
    struct Path {
        const char *name;
        QList<Turn> turns;
    };
    const QJsonObject transfer{{"intent", "transfer"}};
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
        chat.start();
        QList<QJsonObject> answers;
        for (const Turn &turn : path.turns) {
            SCOPED_TRACE(QString("%1, after \"%2%3\"")
                             .arg(path.name, turn.text, valueOf(turn.parameter, "clText"))
                             .toStdString());
            answers = chat.send(turn.text, turn.parameter, turn.type);
            EXPECT_FALSE(saysItDoesNotUnderstand(answers));
            if (turn.expected.startsWith("sample:")) {
                EXPECT_THAT(answers, Contains(sampleEnvelope(turn.expected.sliced(7))));
            } else if (turn.expected.startsWith("form:")) {
                EXPECT_THAT(formsOf(answers), ElementsAre(turn.expected.sliced(5)));
            } else if (turn.expected.isEmpty()) {
                EXPECT_THAT(answers, IsEmpty());
            } else {
                EXPECT_THAT(QJsonDocument(itemsOf(answers)).toJson().toStdString(),
                            testing::HasSubstr(turn.expected.toStdString()));
            }
        }
        SCOPED_TRACE(path.name);
        EXPECT_THAT(formsOf(answers), IsEmpty()) << "The path ends with a form open";
    }
}

TEST(StandInBankBot, ASkippedNicknameIsNeverSpokenAsAnEmptyName)
{
    Conversation chat;
    chat.start();
    const QJsonObject first{{"intent", "setNickname"}, {"secondBotIntent", "nickname"}, {"sendType", "2"}};
    for (const QString &skipped : {QString(), QString("  ")}) {
        QJsonObject parameter = first;
        parameter.insert("nickname", skipped);
        const QString answer = textOf(chat.send("開始聊天", parameter));
        EXPECT_THAT(answer.toStdString(), Not(testing::HasSubstr("，！")));
        EXPECT_THAT(answer.toStdString(), Not(testing::HasSubstr("「」")));
        EXPECT_THAT(answer.toStdString(), testing::HasSubstr("修改暱稱"));
    }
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
    for (const QJsonObject &unplaced : {QJsonObject{{"intent", "locateCheck"}, {"secondBotIntent", "nearbyBranch"}},
                                        QJsonObject{{"intent", "locateCheck"},
                                                    {"secondBotIntent", "nearbyBranch"},
                                                    {"longitude", ""},
                                                    {"latitude", "25.03"}}}) {
        const QList<QJsonObject> answers = chat.send({}, unplaced);
        EXPECT_THAT(textOf(answers).toStdString(), testing::HasSubstr("沒有取得你的位置"));
        EXPECT_THAT(textOf(answers).toStdString(), Not(testing::HasSubstr("最近")));
        EXPECT_THAT(answers, Not(Contains(sampleEnvelope("card_branch_info"))));
    }
}

TEST(StandInBankBot, EachRateCardExchangesIntoItsOwnCurrency)
{
    Conversation chat;
    chat.start();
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
    ASSERT_EQ(cards.size(), 2);
    const QJsonObject yenButton = cards[1].toObject().value("cLinkList").toArray().first().toObject();
    const QList<QJsonObject> trial = chat.send({}, yenButton, "2");
    EXPECT_THAT(currencyOf(trial), ElementsAre("JPY"));
    EXPECT_THAT(textOf(trial).toStdString(), testing::HasSubstr("478,698"));  // 100,000 at 0.2089.
    EXPECT_THAT(currencyOf(chat.send({}, cardButton("重新試算", "換匯試算"), "2")), ElementsAre("JPY"));
    EXPECT_THAT(currencyOf(chat.send({}, cardButton("確認換匯", "確認換匯"), "2")), ElementsAre("JPY"));

    const QJsonObject dollarButton = cards[0].toObject().value("cLinkList").toArray().first().toObject();
    EXPECT_THAT(currencyOf(chat.send({}, dollarButton, "2")), ElementsAre("USD"));
}

TEST(StandInBankBot, GreetsOncePerSessionHoweverOftenTheChatOpens)
{
    Conversation chat;
    const QJsonObject greeting = sampleEnvelope("greeting");
    EXPECT_THAT(chat.start(), ElementsAre(greeting));
    EXPECT_THAT(chat.start(), IsEmpty());  // Opened again.
    chat.send("(已送出滿意度調查)", {{"intent", "survey"}, {"rankScoreBot", "5"}});
    EXPECT_THAT(chat.start(), ElementsAre(greeting));  // The survey ended that session.
}

TEST(StandInBankBot, TheWebChannelsFormResultsAreReadByTheirIntentsToo)
{
    bank::Bank bank;
    bank.handle({"POST",
                 "/web/sendMsg",
                 {},
                 {},
                 "sessionId=W1&textMessage=%E5%85%88%E4%B8%8D%E9%96%8B%E5%8D%A1&intent=openCard"
                 "&secondBotIntent=cancelOpenCard&parameter=%7B%7D"});  // 先不開卡
    const QJsonObject reply =
        QJsonDocument::fromJson(bank.handle({"POST", "/web/getMsg", {}, {}, "sessionId=W1"}).body).object();
    const QString envelope =
        QJsonDocument::fromJson(reply.value("msg").toString().toUtf8()).object().value("content").toString();
    EXPECT_THAT(envelope.toStdString(), testing::HasSubstr("之後想開卡時"));
    EXPECT_THAT(envelope.toStdString(), Not(testing::HasSubstr("doOpenCardData")));
}

TEST(StandInBankBot, ReadsAmountsAsACustomerTypesThem)
{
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

}  // namespace
}  // namespace kivra::test
