/*
 * Brings up the chat's forms in a running chat, works them by their visible texts and the
 * keyboard, and checks what then reaches the test bank. A form comes up either from a sample reply
 * delivered directly or from the bank's answer to something said, which a poll has to fetch. After
 * each answer the tests first advance the time, so that the sheet can leave, and then wait for the
 * request itself. The list of sent messages grows through a whole test, so an index or a count in
 * it depends on everything sent before.
 */
#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "ui/forms/custom_table_view.h"
#include "ui/kit/form_layout_tables.h"

#include <QJsonArray>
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
    advance(1s);  // The sheet slides away, the input bar comes back, and then the answer leaves.
    // This has to stop the test on failure, because last() below must not be called on an empty
    // list.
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
    // The whole message is searched as text, so the code would be found under any key and also
    // inside a longer value.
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
    // The customer's own request has already gone out as a message, so the form's answer is
    // counted from here and not from zero.
    const qsizetype sent = sentMessages().size();
    click(window.get(), "確認轉出帳戶");
    advance(1s);  // The sheet slides away and the bar comes back before the answer leaves.
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == sent + 1; }));
    // The answer alone does not bring the next form: the bank's reply to it comes with a poll.
    polls(1);
    advance(1s);
    EXPECT_THAT(visibleTexts(window.get()), Contains("請輸入要轉入的帳號資訊"));
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

/// The customer's bubbles, without their mark.
QStringList customersWords(const QStringList &bubbles)
{
    QStringList words;
    for (const QString &bubble : bubbles) {
        // A customer's bubble starts with a mark of two characters: from "第一則" and "> 好" only "好"
        // is kept.
        if (bubble.startsWith("> "))
            words << bubble.mid(2);
    }
    return words;
}

TEST_F(FormsInTheChat, AFormsWordsTravelInItsMessageAndOnlyAPickedCommandShowsAsTheCustomers)
{
    open();
    deliverSample("account_list");
    click(window.get(), "活期儲蓄存款");
    click(window.get(), "確認轉出帳戶");
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == 1; }));
    advance(1s);
    deliverSample("transaction");
    type("123456");
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == 2; }));
    EXPECT_EQ(sentMessages()[0].value("textMessage"), "(送出轉出帳號)");
    EXPECT_EQ(sentMessages()[1].value("textMessage"), "(已輸入交易認證碼)");
    advance(1s);
    // Both texts were in the messages just checked, yet neither may appear as a bubble of the
    // customer's.
    EXPECT_THAT(customersWords(bubbles()), IsEmpty());

    // A command picked by its short name is shown in the customer's own words, and sent as the item alone.
    deliverSample("voice_command");
    click(window.get(), "查餘額");
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == 3; }));
    const QJsonObject command = sentMessages()[2];
    EXPECT_EQ(command.value("type"), "4");
    // Asks for the key and not its value, so that even an empty textMessage would fail.
    EXPECT_FALSE(command.contains("textMessage"));
    EXPECT_EQ(command.value("parameter").toObject().value("lAlt"), "查詢帳戶餘額");
    advance(1s);
    EXPECT_THAT(customersWords(bubbles()), ElementsAre("查詢帳戶餘額"));

    // After a close and a new start the picked command must still show as the customer's words and
    // the two forms' texts must still not. The start may send nothing of its own, so the count
    // stays at 3.
    KivraChatBot::shared().closeSDK({});
    advance(1s);
    KivraChatBot::shared().activeSDK();
    advance(1s);
    ASSERT_TRUE(chat());
    EXPECT_THAT(customersWords(bubbles()), ElementsAre("查詢帳戶餘額"));
    EXPECT_EQ(sentMessages().size(), 3);
}

TEST_F(FormsInTheChat, AClosedSurveyRatesNothingAndTheChatStillStartsAfresh)
{
    open();
    deliverSample("survey");
    click(window.get(), "關閉");
    advance(1s);
    // Opening the chat made the first session, so closing the survey makes the second and
    // answering it further down the third.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/initSession") == 2; }));
    // Gives a rating sent by mistake time to arrive before the list is found empty.
    pumpFor(100ms);
    EXPECT_THAT(sentMessages(), IsEmpty());
    EXPECT_THAT(bubbles(), IsEmpty());

    // Answered, it rates both and starts afresh too.
    deliverSample("survey");
    click(window.get(), "送出");
    advance(1s);
    // One wait covers both, since the answer and the new session may reach the bank in either
    // order.
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == 1 && requestsTo("/flow/initSession") == 3; }));
    const QJsonObject rank = sentMessages()[0].value("parameter").toObject();
    EXPECT_FALSE(rank.value("rankScoreBot").toString().isEmpty());
    EXPECT_FALSE(rank.value("rankScoreAgent").toString().isEmpty());
    pumpFor(100ms);
    EXPECT_THAT(bubbles(), IsEmpty());
}

TEST_F(FormsInTheChat, AfterEverySurveyTheNextConversationIsGreetedAtOnce)
{
    // The chat sends the survey's answer and starts the next session together: the bank hears them in either order.
    open();
    // The order of the two requests can differ from run to run, so a single pass could miss the
    // one that fails.
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        const qsizetype starts = requestsTo("/flow/initSession");
        say("滿意度");
        polls(1);
        ASSERT_TRUE(findView(window.get(), "送出"));
        click(window.get(), "送出");
        advance(1s);
        ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/initSession") == starts + 1; }));
        waitForAnswers();
        polls(1);  // Three seconds to the first poll, and two for what it brings.
        // Exactly one bubble: the greeting is there, and nothing of the conversation before it is
        // left.
        EXPECT_THAT(bubbles(), ElementsAre(HasText("你好，我是智能助理奇芙")));
    }
}

TEST_F(FormsInTheChat, ARefusedAddressMakesWayForTheNextOne)
{
    open();
    deliverSample("modify_email");
    type("mei.lin@example.c");
    click(window.get(), "送出");
    EXPECT_THAT(visibleTexts(window.get()), Contains("請輸入正確Email格式"));
    click(window.get(), "請輸入Email");
    EXPECT_THAT(visibleTexts(window.get()), Not(Contains("請輸入正確Email格式")));
    type("mei.lin@example.com");
    click(window.get(), "送出");
    advance(1s);
    // The count is one because the refused address must not have been sent.
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == 1; }));
    // The exact match also shows that nothing of the refused address stayed in front of the new
    // one.
    EXPECT_EQ(sentMessages()[0].value("parameter").toObject().value("emailAddr"), "mei.lin@example.com");
}

/// The kind of form that the sheet shows, once it is up.
std::optional<FormKind> sheetKind(const QWidget *window)
{
    const auto *sheet = visibleView<CustomTableView>(window);
    // Without a sheet the answer is nullopt, which equals no kind, so a wait can compare it while
    // the sheet is still on its way.
    return sheet ? std::optional(sheet->controller()->kind()) : std::nullopt;
}

TEST_F(FormsInTheChat, ABillOpensItsOwnFormAndATappedNoticeOpensItsPage)
{
    open();
    deliverSample("credit_bill");
    EXPECT_EQ(sheetKind(window.get()), FormKind::CreditCardBill);
    // The bill's sheet must be gone before the notice comes, or the check for no sheet below would
    // find it.
    close();

    open();
    bank->setBot(false);
    bank->deliver(
        QJsonObject{{"role", "bot"},
                    {"content", QJsonArray{QJsonObject{{"type", 16},
                                                       {"annoTitle", "轉帳手續費調整"},
                                                       {"annoText", "<p>自下月起，跨行轉帳每筆十元。</p>"}}}}});
    polls(2);
    // Each try moves the time on by 100 ms, so the wait needs no fixed delay for the notice to
    // appear.
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return findView(window.get(), "轉帳手續費調整") != nullptr;
    }));
    EXPECT_EQ(sheetKind(window.get()), std::nullopt) << "A notice in the transcript waits for a tap";
    click(window.get(), "轉帳手續費調整");
    advance(1s);
    EXPECT_EQ(sheetKind(window.get()), FormKind::ExAnnotation);
}

TEST_F(FormsInTheChat, EachNoticeOpensItsOwnFormOnceItsPagesAreMeasured)
{
    // The element type is deduced from the first entry alone, which is why only that one names
    // std::pair.
    for (const auto &[sample, kind] : {std::pair{"notice", FormKind::Notice},
                                       {"notice_board", FormKind::NoticeBoard},
                                       {"notice_terms", FormKind::NoticeWithoutCheckbox},
                                       {"multiple_notice", FormKind::MultipleNoticeboard}}) {
        SCOPED_TRACE(sample);
        open();
        deliverSample(sample);
        // A sample that fails here does not end the test: its chat is still closed and the next
        // samples run.
        EXPECT_TRUE(waitUntil([&] {
            advance(100ms);
            return sheetKind(window.get()) == kind;
        }));
        close();
    }
}

TEST_F(FormsInTheChat, TheNoticeBoardsHeadersStandAtTheBoardsHeight)
{
    open();
    deliverSample("multiple_notice");
    ASSERT_TRUE(waitUntil([&] { return findView(window.get(), "費用說明") != nullptr; }));
    advance(1s);
    for (const QString &title : {u"個人資料蒐集告知"_qs, u"風險預告"_qs, u"費用說明"_qs}) {
        SCOPED_TRACE(title.toStdString());
        const QWidget *header = findView(window.get(), title);
        ASSERT_TRUE(header);
        // The expected height is read from the layout table, so a change there moves this check
        // with it.
        EXPECT_EQ(header->height(), BudgetPlanConsentLayout::Height::header);
    }
}

}  // namespace
}  // namespace kivra::test
