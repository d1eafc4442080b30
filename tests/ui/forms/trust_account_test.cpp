/*
 * Walks through the trust account application: a page of details, a list of notices, and the
 * document of each notice. The bottom button leads forward and the bottom left one back, and the
 * form keeps its answers between pages. Documents come from the fixture's bank over a request, so
 * the tests wait for them before going on.
 */
#include "form_fixture.h"
#include "ui/forms/document/document_view.h"
#include "ui/forms/drop_down/drop_down_list.h"
#include "ui/forms/trust_account/trust_account_form.h"
#include "ui/kit/button.h"
#include "ui/kit/text_field.h"

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;
using Page = TrustAccountForm::Page;
using Choice = TrustAccountForm::Choice;

class TrustAccount : public FormSheetOf<TrustAccountForm, BankFormSheet> {
public:
    void pick(Choice choice, const QString &title)
    {
        click(form()->choiceBox(choice));
        click(sheet, title);
    }

    // The industry has to come first, since choosing one empties the sub-industry and the
    // position. The source of funds is left as the form presets it.
    void fillDetails()
    {
        pick(Choice::industry, "資訊科技業");
        pick(Choice::subIndustry, "軟體開發");
        pick(Choice::position, "工程師");
        click(form()->companyField());
        type("東瑞科技股份有限公司");
        pick(Choice::yearIncome, "100 萬至 300 萬");
    }

    /// Opens a notice from the list and waits for its document.
    void read(const QString &title)
    {
        click(sheet, title);
        ASSERT_TRUE(waitUntil([&] { return form()->page() == Page::noticeContent; }, 5s));
        ASSERT_TRUE(waitUntil([&] { return form()->document()->hasReachedTheEnd(); }, 5s));
    }
};

TEST_F(TrustAccount, DetailsThenNoticesReadAndTickedThenTheApplicationGoes)
{
    open(Kind::TrustAccountOpen, "trust_account", &services);
    EXPECT_EQ(sheet->bottomBtn()->title(), "下一步");
    EXPECT_FALSE(sheet->bottomLeftBtn()->isVisible());
    fillDetails();
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());  // The preset source of funds counts.
    // These entries are not needed to go on; they test that several sources and a typed one reach
    // the final message together.
    click(sheet, "退休金");
    click(sheet, "薪資");
    click(form()->otherField());
    type("房屋出租");
    click(sheet->bottomBtn());
    ASSERT_EQ(form()->page(), Page::noticeList);
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());

    EXPECT_THAT(visibleTexts(sheet), Contains("請點選閱讀全文後勾選"));
    // The tick cannot be set directly. Tapping it opens the document, and the bottom button there
    // agrees and returns to the list.
    click(sheet, "同意 信託開戶約定事項");  // Must be read first: it opens.
    ASSERT_TRUE(waitUntil([&] { return form()->document()->hasReachedTheEnd(); }, 5s));
    // One opening makes one request for the document.
    EXPECT_EQ(requestsTo("/flow/DorvelBank/getDocumentFile"), 1);
    click(sheet->bottomBtn());
    EXPECT_EQ(form()->page(), Page::noticeList);
    EXPECT_THAT(visibleTexts(sheet), Contains("請點選閱讀全文後勾選"));  // The remark stays with the tick.
    // A tap on a set tick clears it at once, without opening the document.
    click(sheet, "同意 信託開戶約定事項");
    EXPECT_THAT(visibleTexts(sheet), Contains("請點選閱讀全文後勾選"));
    click(sheet, "同意 信託開戶約定事項");  // Ticking it again opens it again: it must be read.
    ASSERT_EQ(form()->page(), Page::noticeContent);
    // The button waits for the reopened document; agreeing sets the tick again.
    ASSERT_TRUE(waitUntil([&] { return sheet->bottomBtn()->isEnabled(); }, 5s));
    click(sheet->bottomBtn());
    read("個人資料蒐集告知事項");
    click(sheet->bottomLeftBtn());  // Back without agreeing: still unticked.
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    read("個人資料蒐集告知事項");
    click(sheet->bottomBtn());
    // Both notices are now agreed to, which is what enables the button.
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());

    click(sheet->bottomLeftBtn());  // Back to the details: nothing typed is lost.
    EXPECT_EQ(form()->companyField()->text(), "東瑞科技股份有限公司");
    // The first tap returns to the notices, the second submits. That it works without reading
    // again shows that the ticks outlast the trip back to the details.
    click(sheet->bottomBtn());
    click(sheet->bottomBtn());
    // Choices go out as codes, not titles: the sub-industry picked above becomes "I01", the
    // position "P4" and the income "3". The company and the other source go out as typed.
    EXPECT_EQ(onlyWire(),
              R"j({"channel":"app","parameter":{"allAgree":false,"company":"東瑞科技股份有限公司",)j"
              R"j("fundsSource":["1","2","10"],"industry":"I","intent":"trustOpen","otherValue":"房屋出租",)j"
              R"j("position":"P4","secondBotIntent":"submitApplication","subIndustry":"I01","yearIncome":"3"},)j"
              R"j("sessionId":"S1","textMessage":"(送出信託開戶申請)","type":"1"})j");
}

TEST_F(TrustAccount, ANewIndustryEmptiesWhatDependedOnItAndClosingSaysSo)
{
    open(Kind::TrustAccountOpen, "trust_account", &services);
    fillDetails();
    pick(Choice::industry, "金融保險業");
    // What depended on the old industry is emptied, while the company name is kept. The button is
    // disabled again until the gaps are filled.
    EXPECT_EQ(form()->answer().subIndustry, "");
    EXPECT_EQ(form()->answer().position, "");
    EXPECT_EQ(form()->answer().company, "東瑞科技股份有限公司");
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    click(sheet->closeBtn());
    // Cancelling sends the intents and a text but none of the details filled in so far.
    EXPECT_EQ(onlyWire(), R"j({"channel":"app","parameter":{"intent":"trustOpen",)j"
                          R"j("secondBotIntent":"cancelApplication"},"sessionId":"S1","textMessage":"先不開戶",)j"
                          R"j("type":"1"})j");
}

TEST_F(TrustAccount, EachPageLooksWell)
{
    open(Kind::TrustAccountOpen, "trust_account", &services);
    EXPECT_THAT(visibleTexts(sheet), Contains("行業細項")) << "Every box has a caption";
    fillDetails();
    click(form()->choiceBox(Choice::yearIncome));
    advance(1s);  // The sheet scrolls the box to its top.
    expectWellDrawn(*this, window.get(), "form_trust_account_drop_down");
    // Escape closes just the drop-down here; the sheet stays open for the next picture.
    press(Qt::Key_Escape);
    expectWellDrawn(*this, window.get(), "form_trust_account_details");
    click(sheet->bottomBtn());
    expectWellDrawn(*this, window.get(), "form_trust_account_notices");
    read("信託開戶約定事項");
    expectWellDrawn(*this, window.get(), "form_trust_account_document");
}

}  // namespace
}  // namespace kivra::test
