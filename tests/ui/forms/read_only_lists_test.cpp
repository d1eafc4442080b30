/*
 * Checks the sheets that only show data: the list of foreign-currency ATMs and the credit card
 * bill. Opened addresses land in a recording opener instead of a browser, and answers are compared
 * by the exact JSON they send.
 */
#include "form_fixture.h"
#include "ui/forms/read_only_lists/read_only_list_form.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;

class ReadOnlyLists : public FormSheet {
public:
    ReadOnlyLists() { platform().opener = opener; }
};

TEST_F(ReadOnlyLists, AnAtmAddressOpensItsMapOnlyOverTheWebAndIsEncodedOnce)
{
    open(Kind::ForexATM, "forex_atm");
    EXPECT_FALSE(sheet->bottomBtn()->isVisible());
    // Three addresses are clicked but two maps open: the recorded ones are Taipei and Taoyuan, so
    // the Taichung row opens nothing.
    click(sheet, "臺北市信義區松仁路 100 號");
    click(sheet, "桃園市大園區航站南路 9 號 出境大廳");
    click(sheet, "臺中市南屯區公益路二段 51 號");
    ASSERT_EQ(opener->opened.size(), 2);
    EXPECT_THAT(opener->opened[0], HasText("query=%E8%87%BA%E5%8C%97"));
    EXPECT_THAT(opener->opened[1], HasText("query=%E6%A1%83%E5%9C%92"));
    // "%25" is an encoded percent sign; finding it would mean that the address was encoded twice.
    EXPECT_THAT(opener->opened[1], Not(HasText("%25")));
    click(sheet->closeBtn());
    EXPECT_EQ(onlyWire(), R"j({"channel":"app","parameter":{"intent":"forexATM","secondBotIntent":"closeAtmList"},)j"
                          R"j("sessionId":"S1","type":"1"})j");
}

TEST_F(ReadOnlyLists, TheBillShowsItsBalanceDaysAndLines)
{
    // A space goes in after the currency prefix; an amount without the prefix comes back
    // unchanged.
    EXPECT_EQ(formatBalance("NT$12,845"), "NT$ 12,845");
    EXPECT_EQ(formatBalance("12,845"), "12,845");
    open(Kind::CreditCardBill, "credit_bill");
    EXPECT_EQ(sheet->titleLabel()->text(), "2024年5月消費明細");
    EXPECT_THAT(visibleTexts(sheet), Contains("結帳日05/08，繳款截止日05/25"));
    EXPECT_THAT(visibleTexts(sheet), Contains("台灣高鐵 台北－台中"));
    press(Qt::Key_Escape);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0], FormAnswer::plainClose());
}

TEST_F(ReadOnlyLists, LookWellInTheGallery)
{
    open(Kind::ForexATM, "forex_atm");
    expectWellDrawn(*this, window.get(), "form_forex_atm");
    sheet->deleteLater();
    open(Kind::CreditCardBill, "credit_bill");
    expectWellDrawn(*this, window.get(), "form_credit_card_bill");
}

}  // namespace
}  // namespace kivra::test
