/*
 * Tests the forms with one text field: the transaction code and the e-mail address. A bad entry is
 * refused inside the sheet without an answer, and tapping the field then clears it. A good code
 * leaves in an answer that runCodeCheck takes to the host, and the host's reply decides the
 * outcome that is sent on.
 */
#include "form_fixture.h"
#include "ui/forms/text_entry/code_entry_form.h"
#include "ui/kit/button.h"
#include "ui/kit/text_field.h"

#include <QApplication>

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;

using TextEntry = FormSheetOf<CodeEntryForm>;
TEST_F(TextEntry, AShortCodeIsRefusedInPlaceAndTypedAfreshThenTheHostDecides)
{
    open(Kind::Transaction, "transaction");
    EXPECT_EQ(QApplication::focusWidget(), form()->field());
    // Five digits are enough to enable the button but not to pass: the length is checked on the
    // tap.
    type("20481");
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());
    click(sheet->bottomBtn());
    EXPECT_THAT(answers, IsEmpty());
    EXPECT_EQ(form()->checkState(), CheckState::error);
    EXPECT_THAT(visibleTexts(sheet), Contains(HasText("密碼驗證失敗，請重新輸入")));
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());

    click(form()->field());
    EXPECT_EQ(form()->field()->text(), "");
    type("20ab4816999");  // Letters and digits beyond six never reach the field.
    EXPECT_EQ(form()->field()->text(), "204816");
    press(Qt::Key_Return);
    // The second Return must not give a second answer.
    press(Qt::Key_Return);
    ASSERT_EQ(answers.size(), 1);
    // The code travels in the answer for the host check, yet stays out of the JSON for the chat.
    EXPECT_EQ(answers[0].verifyCode, "204816");
    EXPECT_THAT(wire(answers[0]), Not(HasText("204816")));

    QStringList asked;
    QList<FormAnswer> sent;
    const CodeCheck host = [&](const QString &code, const QString &messageId, auto reply) {
        asked << code << messageId;
        reply(R"({"returnCode":"0001"})");
    };
    runCodeCheck(answers[0], host, [&](const FormAnswer &answer) { sent << answer; });
    EXPECT_THAT(asked, ElementsAre("204816", "M1"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_THAT(wire(sent[0]), HasText(R"("validSuccess":"N")"));
    EXPECT_THAT(wire(sent[0]), Not(HasText("204816")));
}

TEST_F(TextEntry, TheHostsAnswerGivesTheOutcome)
{
    EXPECT_EQ(validSuccessOf(R"({"returnCode":"0000"})"), "Y");
    // Only the string "0000" is a success. Another code, a missing one or the number 0 gives "N",
    // and a reply that is not JSON gives an empty outcome.
    EXPECT_EQ(validSuccessOf(R"({"returnCode":"9999"})"), "N");
    EXPECT_EQ(validSuccessOf("{}"), "N");
    EXPECT_EQ(validSuccessOf(R"({"returnCode":0})"), "N");
    EXPECT_EQ(validSuccessOf("not json"), "");
    FormAnswer unanswered{FormAnswer::Road::checkCode, "x", "1", SendMsgParamType::checkCode(std::nullopt), "1"};
    int sends = 0;
    runCodeCheck(
        unanswered, [](auto &&...) {}, [&](const FormAnswer &) { ++sends; });
    // While the host has not replied, nothing is sent.
    EXPECT_EQ(sends, 0);
}

TEST_F(TextEntry, ABadAddressIsTypedAfreshAndChineseInputIsAccepted)
{
    open(Kind::ModifyEmail, "modify_email");
    // Refused because the last part of the domain has a single letter.
    type("mei.lin@example.c");
    click(sheet->bottomBtn());
    EXPECT_THAT(answers, IsEmpty());
    EXPECT_THAT(visibleTexts(sheet), Contains("請輸入正確Email格式"));
    click(form()->field());
    EXPECT_EQ(form()->field()->text(), "");
    EXPECT_THAT(visibleTexts(sheet), Not(Contains("請輸入正確Email格式")));
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    // Composes the character as an input method does before it is committed; the field must then
    // hold it once.
    compose("林");
    type("林");
    EXPECT_EQ(form()->field()->text(), "林");
    press(Qt::Key_Backspace);
    type("mei.lin@example.com");
    click(sheet->bottomBtn());
    ASSERT_EQ(answers.size(), 1);
    EXPECT_THAT(wire(answers[0]), HasText(R"("emailAddr":"mei.lin@example.com")"));
}

TEST_F(TextEntry, LookWellInTheGallery)
{
    open(Kind::Transaction, "transaction");
    type("2048");
    click(sheet->bottomBtn());
    expectWellDrawn(*this, window.get(), "form_transaction_refused");
    sheet->deleteLater();
    open(Kind::ModifyEmail, "modify_email");
    type("mei.lin@example.com.tw");
    expectWellDrawn(*this, window.get(), "form_modify_email");
}

}  // namespace
}  // namespace kivra::test
