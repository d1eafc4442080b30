#include "end_to_end/chat_fixture.h"

#include "conversation/chat_history.h"
#include "conversation/idle_watchdog.h"
#include "conversation/transfer_channel.h"
#include "net/router.h"
#include "ui/chat/input_bar_controller.h"
#include "ui/chat/transcript_controller.h"
#include "ui/input/base_accessory_view.h"
#include "ui/input/option_list_view.h"
#include "ui/input/optional_view.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kivra::test {
namespace {

class Conversation : public ChatFixture {};

TEST_F(Conversation, TheChatGreetsTheCustomerAndAnswersWhatTheyType)
{
    open();
    ASSERT_THAT(bubbles(), Not(IsEmpty()));
    EXPECT_THAT(bubbles().first(), HasText("你好"));
    const QJsonObject start = QJsonDocument::fromJson(bank->received("/flow/initSession").first().body).object();
    EXPECT_EQ(start.value("sessionId"), KivraChatBot::shared().getSessionId());
    EXPECT_THAT(bank->received("/flow/getMsg").first().queryItems(),
                Contains(std::pair<QString, QString>("sessionId", KivraChatBot::shared().getSessionId())));

    say("營業時間");
    ASSERT_TRUE(waitUntil([&] { return !sentMessages().isEmpty(); }));
    const QJsonObject sent = sentMessages().last();
    EXPECT_EQ(sent.value("textMessage"), "營業時間");
    EXPECT_EQ(sent.value("channel"), "app");
    EXPECT_EQ(sent.value("type"), "1");
    EXPECT_EQ(sent.value("parameter").toObject(), (QJsonObject{{"inputType", "1"}}));
    EXPECT_THAT(host->heard, Contains("revive"));

    polls(1);
    EXPECT_THAT(bubbles(), Contains("> 營業時間"));
    EXPECT_THAT(bubbles().last(), HasText("營業時間為"));
}

TEST_F(Conversation, ARepeatedMessageIsAcknowledgedAgainButShownOnce)
{
    open();
    bank->setBot(false);
    bank->deliver(botText("只要一次"), {.msgId = "m1", .times = 2});
    polls(3);
    EXPECT_EQ(bubbles().count("只要一次"), 1);
    EXPECT_EQ(bank->acknowledged().count("m1"), 2);
}

TEST_F(Conversation, AFailedSendSaysSoAndTheBubbleStays)
{
    open();
    bank->failNext("/flow/app/sendMsg", {.status = 500});
    say("轉帳");
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/app/sendMsg") == 1; }));
    waitForAnswers();
    advance(1s);
    EXPECT_THAT(bubbles(), Contains("> 轉帳"));
    EXPECT_EQ(bubbles().last(), "訊息發送失敗");
}

TEST_F(Conversation, TenIdleMinutesHandTheCustomerBackToTheHost)
{
    open();
    bank->setBot(false);
    advance(IdleWatchdog::idleLimit);
    pumpFor(100ms);
    EXPECT_THAT(host->heard, Contains("goToPXW|KivraExpire|||||"));
    advance(1s);
    EXPECT_FALSE(chat());
}

TEST_F(Conversation, TheSameCustomerFindsTheConversationAgainAndAnotherDoesNot)
{
    open();
    say("營業時間");
    polls(1);
    const QStringList before = bubbles();
    KivraChatBot::shared().closeSDK({});
    advance(1s);

    KivraChatBot::shared().activeSDK();
    advance(1s);
    ASSERT_TRUE(chat());
    EXPECT_EQ(bubbles().mid(0, before.size()), before);

    KivraChatBot::shared().closeSDK({});
    advance(1s);
    KivraChatBot::shared().loginToken = "token-2";
    KivraChatBot::shared().activeSDK();
    advance(1s);
    EXPECT_THAT(bubbles(), Not(Contains("> 營業時間")));
}

TEST_F(Conversation, AReplyThatTricklesInTimesOutFortySecondsAfterItsStartAndThePollGoesOn)
{
    open();
    bank->failNext("/flow/getMsg", {.trickle = 100ms});
    bank->deliver(botText("慢慢來"));
    const qsizetype before = requestsTo("/flow/getMsg");
    for (int step = 0; step < 40 && !chat()->channel().isPollInFlight(); ++step)
        advance(100ms);
    const Duration sent = scheduler->elapsed();
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/getMsg") == before + 1; }));

    // Its bytes keep coming while the seconds pass; each would restart a limit that counts from the last one.
    while (chat()->channel().isPollInFlight() && scheduler->elapsed() - sent < 60s) {
        pumpFor(20ms);
        advance(1s);
    }
    EXPECT_GE(scheduler->elapsed() - sent, RouterBase::timeout);
    EXPECT_LE(scheduler->elapsed() - sent, RouterBase::timeout + 1s);
    EXPECT_EQ(chat()->channel().timeoutCount(), 1);
    EXPECT_THAT(bubbles(), Not(Contains("慢慢來")));

    // The next tick asks again, and the message that never finished arrives whole.
    polls(1);
    EXPECT_THAT(bubbles(), Contains("慢慢來"));
    EXPECT_TRUE(chat()->channel().isPolling());
}

TEST_F(Conversation, NothingIsPolledAfterTheChatHasClosed)
{
    open();
    KivraChatBot::shared().closeSDK({});
    advance(1s);
    // A poll sent before the close may still be on its way to the bank: count once it has been answered or given up.
    waitForAnswers();
    pumpFor(100ms);
    const qsizetype polled = requestsTo("/flow/getMsg");
    advance(30s);
    pumpFor(100ms);
    EXPECT_EQ(requestsTo("/flow/getMsg"), polled);
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST_F(Conversation, ANewConversationIsNotTouchedByWhatTheOldOneLeftRunning)
{
    open();
    bank->setBot(false);
    bank->deliver({{"role", "bot"},
                   {"content", QJsonArray{QJsonObject{{"type", 1}, {"text", "<p>舊的頁面</p>"}, {"useHtml", true}}}}});
    polls(1);
    bank->setBot(true);
    // The survey's answer ends the session at the bank, and the new one is greeted.
    bank->handle({"POST", "/flow/app/sendMsg", {}, {}, R"({"type":"1","parameter":{"intent":"survey"}})"});
    chat()->deleteMessage();  // Before the page has been measured, and before the scroll that follows the reply.
    EXPECT_EQ(savedHistoryFile(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/initSession") == 2; }));
    pumpFor(200ms);
    polls(2);
    pumpFor(500ms);
    advance(2s);
    EXPECT_THAT(bubbles(), ElementsAre(HasText("你好")));
    for (RowId row : chat()->transcript().messageCollectionView()->rows())
        EXPECT_FALSE(chat()->transcript().messageCollectionView()->message(row)->kind.is<kinds::Web>());
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST_F(Conversation, ASuggestionForWhatIsTypedIsSentAsTyped)
{
    open();
    bank->setBot(false);
    say("你好");  // Sending takes the quick replies away; while they are there, nothing is suggested.
    advance(1s);
    click(window.get(), "鍵盤輸入");
    advance(1s);
    compose("匯");  // Still being composed: one character suggests nothing.
    type("外幣");
    advance(1s);
    click(window.get(), "外幣匯率");
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == 2; }));
    EXPECT_EQ(sentMessages().last().value("textMessage"), "外幣匯率");
    EXPECT_EQ(sentMessages().last().value("parameter").toObject(), (QJsonObject{{"inputType", "1"}}));
    EXPECT_THAT(bubbles(), Contains("> 外幣匯率"));
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST_F(Conversation, TheBarsAskForCommonServicesAndTheArrowLeaves)
{
    open();
    bank->setBot(false);
    const QJsonObject commonIntent{{"intent", "commonIntent"}, {"secondBotIntent", "02"}};
    click(window.get(), "更多服務");  // Of the navigation bar: the input bar shows its switch.
    advance(1s);
    click(window.get(), "想知道我能幫你什麼嗎？");
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == 1; }));
    EXPECT_EQ(sentMessages().last().value("textMessage"), "想知道我能幫你什麼嗎");
    EXPECT_EQ(sentMessages().last().value("parameter").toObject(), commonIntent);
    EXPECT_THAT(bubbles(), Not(Contains(HasText("想知道"))));

    click(window.get(), "鍵盤輸入");
    advance(1s);
    click(window.get(), "更多服務");  // Of the input bar, now the lowest.
    advance(1s);
    click(window.get(), "消費分期");
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == 2; }));
    EXPECT_EQ(sentMessages().last().value("textMessage"), "消費分期");
    EXPECT_EQ(sentMessages().last().value("parameter").toObject(),
              (QJsonObject{{"intent", "commonIntent"}, {"secondBotIntent", "12"}}));
    EXPECT_THAT(bubbles(), Contains("> 消費分期"));

    click(window.get(), "離開");
    advance(1s);
    EXPECT_FALSE(chat());
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST_F(Conversation, AMinimisedChatShowsNothingOverItAndCountsTheTimeAwayTowardsTheLimit)
{
    open();
    bank->setBot(false);
    click(window.get(), "更多服務");
    advance(1s);
    QWidget *bar = chat()->inputBar().baseAccessoryView();
    QWidget *options = chat()->inputBar().optionListView();
    ASSERT_TRUE(options->isVisible());
    window->showMinimized();
    pumpEvents();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(options->isVisible());
    window->showNormal();
    pumpEvents();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(options->isVisible());
    EXPECT_FALSE(chat()->inputBar().optionalView()->isVisible());  // Only what was shown comes back.

    window->showMinimized();
    pumpEvents();
    advance(IdleWatchdog::idleLimit / 2);
    window->showNormal();  // Five minutes away count twice.
    pumpEvents();
    EXPECT_THAT(host->heard, Contains("goToPXW|KivraExpire|||||"));
    EXPECT_FALSE(bar->isVisible());
    advance(1s);
    EXPECT_FALSE(chat());
}

}  // namespace
}  // namespace kivra::test
