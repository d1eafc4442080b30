#include "form_fixture.h"
#include "settings/settings.h"
#include "ui/forms/account_entry/account_enter_form.h"
#include "ui/forms/account_entry/bank_list_view.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/text_field.h"

#include <QApplication>

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;

/// The transfer form, with its branches asked of the stand-in bank.
class AccountEntry : public FormSheetOf<AccountEnterForm, BankFormSheet> {
public:
    // A hidden list reads as empty, so IsEmpty() in the tests also means that the picker has
    // closed.
    QStringList listed() const
    {
        return form()->bankList()->isVisible() ? form()->bankList()->rowTexts() : QStringList();
    }

    /// Taps the branch row and waits for the bank's list.
    void openBranches()
    {
        // Counted before the tap, so that a request left from an earlier opening cannot end the
        // wait below.
        const qsizetype before = requestsTo("/flow/DorvelBank/showBankBranchCode");
        click(form()->branchRow());
        // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
        ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/DorvelBank/showBankBranchCode") > before; }));
        ASSERT_TRUE(waitUntil([&] { return !listed().isEmpty(); }, 5s));
    }
};

TEST_F(AccountEntry, BankBranchAndNumberAreChosenAndSentAsShown)
{
    open(Kind::AccountEnter, "account_enter", &services);
    EXPECT_EQ(sheet->titleLabel()->text(), "請輸入要轉入的帳號資訊");
    click(form()->bankRow());
    EXPECT_THAT(listed(), ElementsAre("812 東瑞聯信銀行", "004 臺灣銀行", "012 台北富邦銀行", "700 中華郵政",
                                      "822 中國信託商業銀行"));
    // Typed text narrows the open list: "82" keeps 822 and drops 812, where the 8 and the 2 are
    // not side by side.
    type("82");
    EXPECT_THAT(listed(), ElementsAre("822 中國信託商業銀行"));
    click(sheet, "822 中國信託商業銀行");
    EXPECT_THAT(listed(), IsEmpty());

    openBranches();
    EXPECT_THAT(listed(), ElementsAre("0011 敦南分行", "0022 城東分行", "0033 南京東路分行"));
    click(sheet, "0022 城東分行");
    click(form()->accountField());
    // The dashes are dropped as they are typed: 13 characters leave 11 digits in the field, and
    // those 11 go on the wire.
    type("1234-5678-901");
    EXPECT_EQ(form()->accountField()->text(), "12345678901");
    // Still in the field: the number on screen is the one that goes.
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());
    click(sheet->bottomBtn());
    EXPECT_EQ(onlyWire(),
              R"j({"channel":"app","parameter":{"account":"12345678901","bankCode":"822","branchCode":"0022",)j"
              R"j("branchInfo":"0022 城東分行","intent":"transfer","passing":"T-20240520-01",)j"
              R"j("secondBotIntent":"enterAccount"},"sessionId":"S1","textMessage":"(已輸入轉入帳號)","type":"1"})j");
}

TEST_F(AccountEntry, AnotherBankForgetsTheBranchAndALateBranchReplyIsDropped)
{
    open(Kind::AccountEnter, "account_enter", &services);
    click(form()->bankRow());
    click(sheet, "004 臺灣銀行");
    openBranches();
    click(sheet, "0082 信義分行");
    // Proves that a branch was held, without which the check after the change of bank would pass
    // for nothing.
    ASSERT_TRUE(form()->selectedBranch());

    click(form()->bankRow());
    click(sheet, "012 台北富邦銀行");
    EXPECT_FALSE(form()->selectedBranch());
    // A plain click instead of openBranches(), which would wait for the very reply that must still
    // be on its way here.
    click(form()->branchRow());  // Asks for 012's branches ...
    click(form()->bankRow());
    click(sheet, "822 中國信託商業銀行");  // ... and picks another bank before they come.
    // Time for 012's reply to arrive; it must not open a list under bank 822.
    pumpFor(500ms);
    EXPECT_THAT(listed(), IsEmpty());
    openBranches();
    EXPECT_THAT(listed(), Contains("0011 敦南分行"));
}

TEST_F(AccountEntry, AFixedOwnBankLocksOnlyTheBankRowAndTheKeyboardCompletesTheForm)
{
    deployment().ownBankCode = "012";
    DorvelContent record = formRecord("account_enter");
    record.isFixedDorvelbkCode = true;
    open(ViewType::of(Kind::AccountEnter, record), &services);
    EXPECT_FALSE(form()->bankRow()->isEnabled());
    EXPECT_THAT(form()->bankRow()->title(), "012 台北富邦銀行");
    // With the bank row disabled, focus starts at the branch row, and the rest of this test uses
    // the keyboard alone.
    EXPECT_EQ(QApplication::focusWidget(), form()->branchRow());
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !listed().isEmpty(); }, 5s));
    type("0030");
    EXPECT_THAT(listed(), ElementsAre("0030 中山分行"));
    // Tab leaves the filter for the one row left, and Return picks it.
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    ASSERT_TRUE(form()->selectedBranch());
    EXPECT_EQ(form()->selectedBranch()->lAlt, "0030");
    press(Qt::Key_Tab);
    // 17 digits are typed and the field keeps the first 14, so the closing 567 is lost.
    type("98765432101234567");
    EXPECT_EQ(form()->accountField()->text(), "98765432101234");
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_THAT(wire(answers[0]), HasText(R"j("bankCode":"012","branchCode":"0030")j"));
    deployment().ownBankCode.clear();
}

TEST_F(AccountEntry, AFixedOwnBankWithoutALabelShowsItsCodeAndTheBanksName)
{
    deployment().ownBankCode = "012";
    DorvelContent record = formRecord("account_enter");
    record.isFixedDorvelbkCode = true;
    // Without labels the title has to be put together from other data, hence a different name
    // after 012 than in the test above.
    for (DorvelBank &bank : *record.bankList)
        bank.displayLabel.reset();
    open(ViewType::of(Kind::AccountEnter, record), &services);
    EXPECT_THAT(form()->bankRow()->title(), "012 東瑞聯信銀行");
    // The fixed bank counts as selected although nobody tapped a row.
    ASSERT_TRUE(form()->selectedBank());
    EXPECT_EQ(form()->selectedBank()->bankNo, "012");
    deployment().ownBankCode.clear();
}

TEST_F(AccountEntry, ClosingSaysSoAndTheFormLooksWell)
{
    open(Kind::AccountEnter, "account_enter", &services);
    EXPECT_EQ(form()->bankRow()->title(), "請選擇銀行") << "An empty box says what it asks for";
    // The branch row's prompt depends on the bank: it asks for a bank first, and for a branch once
    // 822 is chosen.
    EXPECT_EQ(form()->branchRow()->title(), "請先選擇銀行");
    expectWellDrawn(*this, window.get(), "form_account_enter_empty");
    click(form()->bankRow());
    expectWellDrawn(*this, window.get(), "form_account_enter_bank_picker");
    click(sheet, "822 中國信託商業銀行");
    EXPECT_EQ(form()->branchRow()->title(), "請選擇分行");
    openBranches();
    click(sheet, "0011 敦南分行");
    click(form()->accountField());
    type("1234567890");
    expectWellDrawn(*this, window.get(), "form_account_enter");
    click(sheet->closeBtn());
    EXPECT_THAT(onlyWire(), HasText(R"j("textMessage":"取消輸入銀行帳戶資料")j"));
    // The form was filled in completely before the close, so this shows that a cancelled number
    // stays out of the message.
    EXPECT_THAT(onlyWire(), Not(HasText("1234567890")));
}

}  // namespace
}  // namespace kivra::test
