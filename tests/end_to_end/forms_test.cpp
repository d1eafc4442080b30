#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"

#include <QJsonDocument>

namespace kivra::test {
namespace {

class FormsInTheChat : public ChatFixture {};

TEST_F(FormsInTheChat, AnAccountChosenInTheSheetIsSentAndTheSheetGoes)
{
    open();
    deliverSample("account_list");
    click(window.get(), "活期儲蓄存款");
    click(window.get(), "確認轉出帳戶");
    ASSERT_TRUE(waitUntil([&] { return !sentMessages().isEmpty(); }));
    const QJsonObject sent = sentMessages().last();
    EXPECT_EQ(sent.value("type"), "1");
    EXPECT_EQ(sent.value("parameter").toObject().value("account"), "0123-456-789012");
    advance(1s);
    EXPECT_THAT(visibleTexts(window.get()), Not(Contains("確認轉出帳戶")));
}

TEST_F(FormsInTheChat, ATransactionCodeIsCheckedByTheHostAndOnlyItsOutcomeIsSent)
{
    open();
    deliverSample("transaction");
    type("123456");
    press(Qt::Key_Return);  // The keyboard alone: the code is complete, and the second one confirms it.
    press(Qt::Key_Return);
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return !sentMessages().isEmpty(); }));
    EXPECT_THAT(host->heard, Contains(HasText("checkVerifyCode")));
    const QJsonObject sent = sentMessages().last();
    EXPECT_EQ(sent.value("parameter").toObject().value("validSuccess"), "Y");
    EXPECT_FALSE(QJsonDocument(sent).toJson().contains("123456"));
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST_F(FormsInTheChat, EachStepOfATransferLeadsToTheNext)
{
    open();
    say("轉帳");
    polls(1);
    advance(1s);
    click(window.get(), "活期儲蓄存款");
    click(window.get(), "確認轉出帳戶");
    polls(1);
    advance(1s);
    EXPECT_THAT(visibleTexts(window.get()), Contains("請輸入要轉入的帳號資訊"));
}

}  // namespace
}  // namespace kivra::test
