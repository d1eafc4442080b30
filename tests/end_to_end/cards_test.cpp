#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"

#include <QJsonArray>

namespace kivra::test {
namespace {

class CardsInTheChat : public ChatFixture {};

TEST_F(CardsInTheChat, AButtonOfACardEchoesItsWordsAndSendsItsLink)
{
    open();
    bank->setBot(false);
    bank->deliver(
        bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).named("card_account_balance")->envelope);
    polls(1);
    click(window.get(), "轉帳");
    ASSERT_TRUE(waitUntil([&] { return !sentMessages().isEmpty(); }));
    const QJsonObject sent = sentMessages().last();
    EXPECT_EQ(sent.value("type"), "2");
    EXPECT_EQ(sent.value("parameter").toObject().value("clText"), "轉帳");
    EXPECT_FALSE(sent.contains("textMessage"));
    advance(1s);
    EXPECT_THAT(bubbles(), Contains("> 我要轉帳"));
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST_F(CardsInTheChat, AFeedbackRowOpensItsOptionsAndThanksTheCustomer)
{
    open();
    bank->setBot(false);
    bank->deliver(bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).named("faq")->envelope);
    polls(1);
    click(window.get(), "這些問題對你有幫助嗎？點我回饋");
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == 1; }));
    EXPECT_EQ(sentMessages().last().value("type"), "4");
    EXPECT_EQ(sentMessages().last().value("parameter").toObject().value("lText"), "回饋");
    advance(1s);
    click(window.get(), "很有幫助");
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == 2; }));
    EXPECT_EQ(sentMessages().last().value("parameter").toObject().value("lText"), "很有幫助");
    advance(1s);
    EXPECT_THAT(visibleTexts(window.get()), Contains("謝謝你的回饋，奇芙會繼續努力！"));
    EXPECT_THAT(visibleTexts(window.get()), Contains("營業時間"));  // The quick replies above the bar stay.
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST_F(CardsInTheChat, AnAnswerShownInTheChatSendsNothingAndComesBackAfterTheTap)
{
    open();
    bank->setBot(false);
    const QJsonObject button{{"clText", "手續費說明"}, {"clAlt", "<p>跨行轉帳每筆手續費 15 元</p>"}, {"clAction", 10}};
    const QJsonObject card{{"cWidth", "card"}, {"cTitle", "轉帳"}, {"cLinkList", QJsonArray{button}}};
    bank->deliver(
        {{"role", "bot"},
         {"content", QJsonArray{QJsonObject{{"type", 2}, {"cType", "general"}, {"cards", QJsonArray{card}}}}}});
    polls(1);
    click(window.get(), "手續費說明");
    ASSERT_TRUE(waitUntil([&] { return pages().size() == 1; }));
    advance(2s);
    EXPECT_EQ(bubbles().last(), "> 手續費說明");
    EXPECT_THAT(pages().last(), HasText("跨行轉帳每筆手續費 15 元"));
    EXPECT_THAT(sentMessages(), IsEmpty());

    KivraChatBot::shared().closeSDK({});
    advance(1s);
    KivraChatBot::shared().activeSDK();
    advance(1s);
    ASSERT_TRUE(chat());
    ASSERT_TRUE(waitUntil([&] { return pages().size() == 1; }));
    EXPECT_EQ(bubbles().last(), "> 手續費說明");
    EXPECT_THAT(pages().last(), HasText("跨行轉帳每筆手續費 15 元"));
    EXPECT_THAT(sentMessages(), IsEmpty());
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST_F(CardsInTheChat, AQuestionOfAMenuAmongTheRowsIsSentWithItsLinkLiveAndFromTheHistory)
{
    open();
    bank->setBot(false);
    bank->deliver(bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).named("faq")->envelope);
    polls(1);
    const auto chooseAndExpect = [&](const QString &question, const QString &intent) {
        const qsizetype before = sentMessages().size();
        click(window.get(), question);
        advance(1s);  // The menu above the bar goes first.
        ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == before + 1; }));
        const QJsonObject sent = sentMessages().last();
        EXPECT_EQ(sent.value("type"), "4");
        EXPECT_FALSE(sent.contains("textMessage"));
        EXPECT_EQ(sent.value("parameter").toObject().value("lText"), question);
        EXPECT_EQ(sent.value("parameter").toObject().value("lParameter").toObject().value("intent"), intent);
        EXPECT_EQ(bubbles().last(), "> " + question);
    };
    chooseAndExpect("如何申請網路銀行？", "faq01");
    chooseAndExpect("信用卡遺失如何掛失？", "faq04");

    KivraChatBot::shared().closeSDK({});
    advance(1s);
    KivraChatBot::shared().activeSDK();
    advance(1s);
    ASSERT_TRUE(chat());
    chooseAndExpect("忘記登入密碼怎麼辦？", "faq02");
}

}  // namespace
}  // namespace kivra::test
