#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"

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
