#include "form_fixture.h"
#include "ui/forms/email_code/email_code_form.h"
#include "ui/kit/button.h"
#include "ui/kit/text_field.h"

#include <QApplication>

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;
constexpr const char *mails = "/flow/DorvelBank/sendPreEmailOTP";
constexpr const char *checks = "/flow/DorvelBank/sendEmailVerifyCode";

class EmailCode : public FormSheetOf<EmailCodeForm, BankFormSheet> {
public:
    // Passes `services`, through which the form reaches the bank. The visible texts are joined
    // before the search, so it does not matter which label holds the phrase. A failed
    // `ASSERT_TRUE` leaves only this helper, and the calling test goes on.
    void openAndWaitForTheMail()
    {
        open(Kind::EmailOTP, "email_code", &services);
        ASSERT_TRUE(waitUntil([&] { return visibleTexts(sheet).join("").contains("驗證碼識別碼："); }, 5s));
    }

    /// Types a code, confirms it and waits for the bank's verdict.
    void check(const QString &code)
    {
        // Both counts are taken before the click that raises them. Otherwise an earlier attempt's
        // request or answer would satisfy the waits at once.
        const qsizetype before = requestsTo(checks);
        click(form()->codeField());
        type(code);
        const qsizetype answered = answers.size();
        click(sheet->bottomBtn());
        ASSERT_TRUE(waitUntil([&] { return requestsTo(checks) > before; }));
        ASSERT_TRUE(waitUntil([&] { return answers.size() > answered; }, 5s));
    }
};

TEST_F(EmailCode, AWrongCodeIsToldInPlaceAndToTheBotThenTheRightOneAnswers)
{
    openAndWaitForTheMail();
    type("12345");
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    // Five digits are too few and leave the button disabled; seven are a format error; Backspace
    // brings them to six, which can be sent.
    type("67");
    EXPECT_EQ(form()->checkState(), EmailCodeForm::CheckState::error);
    EXPECT_THAT(visibleTexts(sheet), Contains("驗證碼格式輸入錯誤"));
    press(Qt::Key_Backspace);
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());
    // `check` types into the field as it stands, so the six digits left there have to go first.
    form()->codeField()->clear();

    check("654321");
    ASSERT_EQ(answers.size(), 1);
    // A wrong code is reported by the road `sendAtOnce` and the sheet stays in use; the right code
    // below answers by `send`.
    EXPECT_EQ(answers[0].road, FormAnswer::Road::sendAtOnce);
    EXPECT_EQ(wire(answers[0]), R"j({"channel":"app","parameter":{"intent":"sendSysMsg","secondBotIntent":""},)j"
                                R"j("sessionId":"S1","textMessage":"(驗證碼錯誤，請重新輸入)","type":"1"})j");
    EXPECT_THAT(visibleTexts(sheet), Contains("驗證碼錯誤，請重新輸入"));

    check("123456");
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[1].road, FormAnswer::Road::send);
    EXPECT_EQ(wire(answers[1]),
              R"j({"channel":"app","parameter":{"intent":"changeLimit","passing":"L-42",)j"
              R"j("secondBotIntent":"emailVerified"},"sessionId":"S1","textMessage":"(Email驗證成功)","type":"1"})j");
    // The wrong attempt has not caused a second mail, and the code itself is not part of the final
    // answer.
    EXPECT_EQ(requestsTo(mails), 1);
    EXPECT_THAT(wire(answers[1]), Not(HasText("123456")));
}

TEST_F(EmailCode, TheCodeIsMailedOnOpeningAndOnResendOnlyAfterTheCountdown)
{
    openAndWaitForTheMail();
    EXPECT_EQ(form()->countdownText(), "2:59");  // A second has passed while the sheet slid up.
    // Neither a new layout nor real time spent waiting may touch the countdown: 2:59 less the 60
    // seconds advanced is exactly 1:59.
    window->resize(375, 700);
    pumpFor(300ms);
    advance(60s);
    EXPECT_EQ(form()->countdownText(), "1:59");
    EXPECT_FALSE(form()->resendButton()->isVisible());
    // Of the 119 seconds left, 118 pass, and the last one is shown as "1". The resend button
    // appears one second later.
    advance(118s);
    EXPECT_EQ(form()->countdownText(), "1");
    EXPECT_FALSE(form()->resendButton()->isVisible());
    advance(1s);
    EXPECT_TRUE(form()->resendButton()->isVisible());
    EXPECT_EQ(requestsTo(mails), 1);
    click(form()->resendButton());
    ASSERT_TRUE(waitUntil([&] { return requestsTo(mails) == 2; }));
    // Resending starts the full three minutes again and returns the focus to the field, ready for
    // the new code.
    EXPECT_EQ(form()->countdownText(), "3:00");
    EXPECT_EQ(QApplication::focusWidget(), form()->codeField());
}

TEST_F(EmailCode, TheTenthFailureSaysTheCodeIsUsedUp)
{
    openAndWaitForTheMail();
    // Each round waits for its own verdict, so the ten failures reach the bank one after another.
    for (int attempt = 0; attempt < 10; ++attempt)
        check("000000");
    EXPECT_THAT(visibleTexts(sheet), Contains("輸入錯誤次數已達上限,這組驗證碼已失效!!"));
    click(sheet->closeBtn());
    EXPECT_THAT(wire(answers.last()), HasText(R"j("textMessage":"取消身份驗證")j"));
    expectWellDrawn(*this, window.get(), "form_email_code_used_up");
}

TEST_F(EmailCode, AMailThatCannotBeSentShowsWhyAndTheSheetStillCloses)
{
    DorvelContent record = formRecord("email_code");
    // Without an address the form answers by itself, before any code is typed. Escape then adds
    // the second answer.
    record.email.reset();
    open(ViewType::of(Kind::EmailOTP, record), &services);
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }, 5s));
    EXPECT_EQ(answers[0].textMessage, "(查無你的電子郵件信箱，請洽客服中心。)");
    EXPECT_THAT(visibleTexts(sheet), Contains("查無你的電子郵件信箱，請洽客服中心。"));
    press(Qt::Key_Escape);
    EXPECT_EQ(answers.size(), 2);
}

TEST_F(EmailCode, LooksWellInTheGallery)
{
    openAndWaitForTheMail();
    type("1234");
    expectWellDrawn(*this, window.get(), "form_email_code");
    // Opening has used one second of the three minutes, so 180 more surely end the countdown.
    advance(180s);
    expectWellDrawn(*this, window.get(), "form_email_code_resend");
}

}  // namespace
}  // namespace kivra::test
