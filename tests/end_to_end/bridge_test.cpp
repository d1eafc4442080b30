#include "end_to_end/chat_fixture.h"

#include "conversation/transfer_channel.h"

#include "settings/settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace kivra::test {
namespace {

class PagesAndChannels : public ChatFixture {
public:
    PagesAndChannels() { allowWarning("Release of profile requested"); }

    /// Opens the chat on the web channel, and waits for its first fetch to be answered.
    void openOnTheWebChannel()
    {
        selectedChannel() = NetworkEnvironment::web;
        storeSettings({.webApiUrl = bank.webApiUrl().toString()});
        KivraChatBot::shared().webApiUrl = bank.webApiUrl().toString();
        KivraChatBot::shared().activeSDK();
        advance(1s);
        ASSERT_TRUE(waitUntil([&] { return requestsTo("/web/getMsg") >= 1; }));
        waitForAnswers();
    }

    /// The texts and parameters of the messages sent after the first `skip`.
    QStringList sentSince(qsizetype skip)
    {
        QStringList sent;
        const QList<QJsonObject> messages = sentMessages();
        for (qsizetype i = skip; i < messages.size(); ++i)
            sent << messages[i].value("textMessage").toString() + " " +
                        QJsonDocument(messages[i].value("parameter").toObject()).toJson(QJsonDocument::Compact);
        return sent;
    }
};

TEST_F(PagesAndChannels, APageInTheChatReachesEveryHandlerOfTheBridge)
{
    open();
    bank->setBot(false);
    // The script object comes after the body, as in every page of the chat: the page acts once it has loaded.
    const QString script = "<p>常見問題</p><script>window.addEventListener('load', function () {"
                           "App.sendMsgToChatWeb('到聊天');"
                           "App.handleActLink(9, '參加活動');"
                           "App.handleFAQLink(7, '', 'Android 手機怎麼用');"
                           "App.sendMsg('alt已經選好');"
                           "App.doAA('橫幅');"
                           "App.goToPXW('NewKvaOpen');"
                           "});</script>";
    bank->deliver(botRecords({QJsonObject{{"type", 1}, {"text", script}, {"useHtml", true}}}));
    polls(1);
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() >= 4; }));
    waitForAnswers();
    advance(1s);

    // Each request has a connection of its own, so they may arrive in any order.
    EXPECT_THAT(sentSince(0), testing::UnorderedElementsAre(
                                  R"(到聊天 {"inputType":"1"})", R"(參加活動 {"actId":"9","intent":"ocsActSetById"})",
                                  R"(Android 手機怎麼用 {"faqId":"7","intent":"queryFaqById"})",
                                  R"(NewKvaOpen {"intent":"NewKvaOpen"})"));
    EXPECT_THAT(bubbles(), Contains("> Android 手機怎麼用"));
    EXPECT_THAT(bubbles(), Contains("> 已經選好"));
    EXPECT_THAT(host->heard, Contains(HasText("goToPXW||||||https://")));
    EXPECT_TRUE(chat());  // The download page leaves the chat open.
}

TEST_F(PagesAndChannels, AnotherPlaceOfTheHostClosesTheChat)
{
    open();
    bank->setBot(false);
    bank->deliver(botRecords({QJsonObject{
        {"type", 1},
        {"text", "<script>window.addEventListener('load', function () { App.goToPXW('transferPage'); });</script>"},
        {"useHtml", true}}}));
    polls(1);
    ASSERT_TRUE(waitUntil([&] { return host->heard.contains("goToPXW|transferPage|||||"); }));
    advance(1s);
    EXPECT_FALSE(chat());
}

TEST_F(PagesAndChannels, ASessionThatCannotStartShowsTheMaintenanceNotice)
{
    bank->failNext("/flow/initSession", {.status = 500});
    KivraChatBot::shared().activeSDK();
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/initSession") == 1; }));
    waitForAnswers();
    EXPECT_THAT(bubbles(), Contains(HasText("現在系統維護中")));
}

TEST_F(PagesAndChannels, ALoginWidgetSignsInWithWhatTheDeploymentHasAndFetchesWhateverTheBankSays)
{
    struct Case {
        const char *name;
        QString id;
        QString password;
        bank::Fault answer;
    };
    // The bank holds the login's answer back until the widget has been acknowledged and a message queued after it.
    const QList<Case> cases{
        {"a login", "A123456789", "123456", {.heldTicks = 1}},
        {"no login", "", "", {.heldTicks = 1}},
        {"a refused login", "A123456789", "", {.status = 401, .heldTicks = 1}},
    };
    open();
    bank->setBot(false);
    for (qsizetype index = 0; index < cases.size(); ++index) {
        const Case &c = cases[index];
        SCOPED_TRACE(c.name);
        const QString widgetId = QString("W%1").arg(index + 1);
        const QString queued = QString("登入後的第 %1 則").arg(index + 1);
        const QString queuedId = QString("L%1").arg(index + 1);
        deployment().webLoginId = c.id;
        deployment().webLoginPassword = c.password;
        const qsizetype logins = requestsTo("/flow/secLogin/loginForWeb");
        bank->failNext("/flow/secLogin/loginForWeb", c.answer);
        bank->deliver(botRecords({QJsonObject{{"type", 12}, {"widget", "doSecLogin"}}}), {.msgId = widgetId});
        polls(1);
        // The poll goes on beside the login, and its next tick may have come while the widget was shown: once its
        // answer is in, and while time stands still, nothing but the login's own fetch can bring what is queued now.
        ASSERT_TRUE(waitUntil([&] {
            return requestsTo("/flow/secLogin/loginForWeb") == logins + 1 && bank->acknowledged().contains(widgetId) &&
                   !chat()->channel().isPollInFlight();
        }));
        bank->deliver(botRecords({QJsonObject{{"type", 1}, {"text", queued}}}), {.msgId = queuedId});
        bank->tick();
        ASSERT_TRUE(waitUntil([&] { return bubbles().contains(queued); }));
        const QJsonObject login =
            QJsonDocument::fromJson(bank->received("/flow/secLogin/loginForWeb").last().body).object();
        EXPECT_EQ(login.value("id"), c.id);
        EXPECT_EQ(login.value("password"), c.password);
        EXPECT_EQ(login.value("sessionId"), KivraChatBot::shared().getSessionId());
        ASSERT_TRUE(waitUntil([&] { return bank->acknowledged().contains(queuedId); }));
        waitForAnswers();
        EXPECT_EQ(bubbles().count(queued), 1);
        EXPECT_EQ(requestsTo("/flow/secLogin/loginForWeb"), logins + 1);
    }
    EXPECT_THAT(consoleLog, Not(Contains(HasText("123456\""))));
}

TEST_F(PagesAndChannels, AMessageThatTheLoginsFetchAndThePollBothBringShowsOnce)
{
    open();
    bank->setBot(false);
    bank->failNext("/flow/secLogin/loginForWeb", {.heldTicks = 1});
    bank->deliver(botRecords({QJsonObject{{"type", 12}, {"widget", "doSecLogin"}}}), {.msgId = "W1"});
    polls(1);
    ASSERT_TRUE(waitUntil([&] {
        return requestsTo("/flow/secLogin/loginForWeb") == 1 && bank->acknowledged().contains("W1") &&
               !chat()->channel().isPollInFlight();
    }));
    const QString queued = "登入後排著的那一則";
    bank->deliver(botRecords({QJsonObject{{"type", 1}, {"text", queued}}}), {.msgId = "L1"});
    // The next poll and then the login's fetch are each answered with the message, and both answers are held until
    // the second has it: neither is acknowledged before the other is out.
    bank->failNext("/flow/getMsg", {.heldTicks = 2});
    bank->failNext("/flow/getMsg", {.heldTicks = 1});
    const qsizetype fetches = requestsTo("/flow/getMsg");
    advance(TransferChannel::pollInterval);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/getMsg") == fetches + 1 && bank->held() == 2; }));
    bank->tick();  // The login's answer, and so its fetch.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/getMsg") == fetches + 2 && bank->held() == 2; }));
    bank->tick();
    ASSERT_TRUE(waitUntil([&] { return bank->acknowledged().count("L1") == 2; }));  // Each fetch acknowledges it.
    waitForAnswers();
    advance(2s);  // The poll's typing dots before what it brought.
    EXPECT_EQ(bubbles().count(queued), 1);
    polls(1);
    EXPECT_EQ(bubbles().count(queued), 1);
}

TEST_F(PagesAndChannels, TheWebChannelStartsSendsAndFetches)
{
    openOnTheWebChannel();
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/web/secApp/login") == 1; }));
    advance(1s);
    EXPECT_THAT(bubbles(), Contains(HasText("你好")));
    EXPECT_EQ(requestsTo("/flow/initSession"), 0);

    advance(3s);  // The choice of keyboard or microphone.
    say("營業時間");
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/web/sendMsg") == 1; }));
    waitForAnswers();
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/web/getMsg") >= 2; }));
    waitForAnswers();
    advance(1s);
    EXPECT_THAT(bubbles().last(), HasText("營業時間"));
}

/// On the web channel too, a message whose id is longer than any is acknowledged and left out, whether the poll or
/// the fetch after a send brings it, one after another, and what comes after it is shown.
TEST_F(PagesAndChannels, TheWebChannelLeavesOutMessagesWithIdsLongerThanAnyAndShowsTheNext)
{
    openOnTheWebChannel();
    advance(3s);  // The choice of keyboard or microphone.
    bank->setBot(false);
    constexpr int longOnes = 10;
    for (int index = 0; index < longOnes; ++index) {
        bank->deliver(botText(u"長編號%1"_qs.arg(index)), {.msgId = QString(5'000, QChar(u'a' + index))});
        say(u"第%1問"_qs.arg(index));  // The fetch after the send brings it, unless the poll is first.
        waitForAnswers();
    }
    bank->deliver(botText(u"還在"_qs), {.msgId = "after"});
    say(u"還在嗎"_qs);
    ASSERT_TRUE(waitUntil([&] {
        advance(1s);
        return bank->acknowledged().contains("after");
    }));
    advance(2s);  // The typing dots before what the fetch brought.
    EXPECT_THAT(bubbles(), Contains(HasText("還在")));
    EXPECT_THAT(bubbles(), Not(Contains(HasText("長編號"))));
    // Each, once or by each road that brought it.
    const QStringList longIds = bank->acknowledged().filter(QRegularExpression("^.{5000}$"));
    EXPECT_EQ(QSet<QString>(longIds.begin(), longIds.end()).size(), longOnes);
}

}  // namespace
}  // namespace kivra::test
