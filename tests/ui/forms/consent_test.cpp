/*
 * Checks the forms that ask for consent: a notice with a tick box, terms that must be read to
 * their end, a plain notice board and a board of several notices that open and close. The common
 * thread is when the bottom button becomes usable, and what is sent when it or the close button is
 * clicked. Samples are used as they are through `noticeForm` and `noticeBoard`; where a test
 * changes the record first, it builds the view type itself with `measured`.
 */
#include "form_fixture.h"
#include "ui/forms/consent/consent_form.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/scroll_view.h"

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;

// Pairs a text with a fixed size of 327 by 200, in place of a real measurement. The text is passed
// apart from the record, so a test can give an empty one.
NoticesInput measured(const DorvelContent &record, const QString &html)
{
    return {MockWebInfo{html, QSizeF(327, 200)}, record};
}

class Consent : public FormSheetOf<ConsentForm> {
public:
    /// Whether the board's notice of that place is open.
    bool isOpen(int index) const
    {
        // The form knows its notices by key, so the place is translated through the sheet's own
        // content. The sheet must show a board with a notice list, and `index` must lie within it.
        return form()->isOpen(sheet->viewType().content().noticeContentList->at(index).identifierKey.value);
    }
};

TEST_F(Consent, TheWarningShowsAtOnceAndGoesWithTheTick)
{
    open(noticeForm(Kind::Notice, "notice"));
    EXPECT_THAT(visibleTexts(sheet), Contains("請勾選同意後再送出"));  // Before any try to send.
    click(sheet, "我已詳閱上述注意事項");
    EXPECT_THAT(visibleTexts(sheet), Not(Contains("請勾選同意後再送出")));
    // Unticking brings the warning back, so it follows the box and is not dismissed for good.
    click(sheet, "我已詳閱上述注意事項");
    EXPECT_THAT(visibleTexts(sheet), Contains("請勾選同意後再送出"));

    open(noticeForm(Kind::Notice, "notice"));
    // Takes the focus off the tick box, which has it on opening, so that Return is aimed at the
    // sheet.
    sheet->setFocus();
    press(Qt::Key_Return);  // The button cannot be used unticked, from the keyboard either.
    EXPECT_THAT(answers, IsEmpty());
    EXPECT_THAT(visibleTexts(sheet), Contains("請勾選同意後再送出"));
}

TEST_F(Consent, ATickedBoxStaysTickedThroughLayoutsAndIsSent)
{
    open(noticeForm(Kind::Notice, "notice"));
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    click(sheet, "我已詳閱上述注意事項");
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());
    // Two changes of height force the sheet to be laid out again and end at the size it began
    // with; the tick must survive both.
    window->resize(375, 700);
    window->resize(375, 812);
    pumpEvents();
    EXPECT_TRUE(form()->isChecked());
    click(sheet->bottomBtn());
    EXPECT_EQ(onlyWire(), R"j({"channel":"app","parameter":{"agree":true,"intent":"budgetPlan","passing":"B-1",)j"
                          R"j("secondBotIntent":"agreeNotice"},"sessionId":"S1",)j"
                          R"j("textMessage":"(同意預算規劃注意事項)","type":"1"})j");
}

TEST_F(Consent, TheKeyboardAloneTicksAndSends)
{
    open(noticeForm(Kind::Notice, "notice"));
    press(Qt::Key_Space);  // The box has the focus: the notice itself holds no field.
    EXPECT_TRUE(form()->isChecked());
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_THAT(onlyWire(), HasText(R"j("agree":true)j"));
}

TEST_F(Consent, ANoticeThatMayBeDeclinedSendsFalseAndAReadOneOnlyCloses)
{
    DorvelContent record = formRecord("notice");
    record.canDoNotAgree = true;
    // Built by hand, because `noticeForm` would read the sample afresh and lose the changed field.
    open(ViewType{Kind::Notice, measured(record, *record.annoText)});
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());
    click(sheet, "我已詳閱上述注意事項");  // Ticking here leaves the warning as it was.
    EXPECT_THAT(visibleTexts(sheet), Contains("請勾選同意後再送出"));
    // The second click undoes the first, so the box is unticked when the form is sent and `agree`
    // is false. The button was usable without a tick from the start.
    click(sheet, "我已詳閱上述注意事項");
    click(sheet->bottomBtn());
    EXPECT_THAT(onlyWire(), HasText(R"j("agree":false)j"));

    record.isRead = true;
    open(ViewType{Kind::Notice, measured(record, *record.annoText)});
    // The answer of the first sheet is dropped, so that the one counted below comes from the
    // notice already read.
    answers.clear();
    EXPECT_FALSE(sheet->bottomBtn()->isVisible());
    click(sheet->closeBtn());
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0], FormAnswer::plainClose());
}

TEST_F(Consent, TermsMustBeReadToTheEndByWheelOrKeys)
{
    open(noticeForm(Kind::NoticeWithoutCheckbox, "notice_terms"));
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    // A short turn of the wheel does not reach the end, so the button must stay disabled.
    wheel(sheet->accountTableView(), {0, -3});
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    sheet->accountTableView()->setFocus();
    press(Qt::Key_End);
    // Gives the scroll started by the End key time to arrive before the button is checked.
    advance(1s);
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());
    click(sheet->bottomBtn());
    EXPECT_THAT(onlyWire(), HasText(R"j("textMessage":"(已閱讀約定條款)")j"));
}

TEST_F(Consent, TermsWithoutTextSayThatNothingCanBeShownAndNeverCountAsRead)
{
    DorvelContent record = formRecord("notice_terms");
    record.annoText.reset();
    // An empty text leaves nothing to scroll, and a text that fits the sheet otherwise counts as
    // read at once. Here the button must stay disabled, even after a second.
    open(ViewType{Kind::NoticeWithoutCheckbox, measured(record, {})});
    advance(1s);
    EXPECT_THAT(visibleTexts(sheet), Contains("目前無法顯示內容，請稍後再試。"));
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    click(sheet->bottomBtn());
    EXPECT_THAT(answers, IsEmpty());
}

TEST_F(Consent, ANoticeBoardClosesWithItsButtonAndAShortOneNeedsNoScrolling)
{
    open(noticeForm(Kind::NoticeBoard, "notice_board"));
    EXPECT_EQ(sheet->bottomBtn()->title(), "我知道了");
    click(sheet->closeBtn());
    EXPECT_EQ(onlyWire(), R"j({"channel":"app","parameter":{"intent":"","secondBotIntent":""},"sessionId":"S1",)j"
                          R"j("type":"1"})j");

    // The board's text is shown as terms this time. It is short enough for its end to be in view,
    // so no scrolling is asked for.
    open(noticeForm(Kind::NoticeWithoutCheckbox, "notice_board"));
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());
}

TEST_F(Consent, BoardNoticesOpenByTheirEffectAndTheArrowFollows)
{
    open(noticeBoard("multiple_notice"));
    EXPECT_EQ(sheet->titleLabel()->text(), "申辦前請閱讀以下告知事項");
    // The first two notices start open and the third closed; its text becomes visible only after
    // its heading is clicked.
    EXPECT_TRUE(isOpen(0));
    EXPECT_TRUE(isOpen(1));
    EXPECT_FALSE(isOpen(2));
    EXPECT_THAT(visibleTexts(sheet), Not(Contains(HasText("信託管理費"))));
    click(sheet, "費用說明");
    EXPECT_TRUE(isOpen(2));
    EXPECT_THAT(visibleTexts(sheet), Contains(HasText("信託管理費")));
    EXPECT_EQ(findView(sheet, "費用說明")->accessibleDescription(), "已展開");
    // A click on this heading would close an ordinary notice, but this one has to stay open.
    click(sheet, "個人資料蒐集告知");  // Always open.
    EXPECT_TRUE(isOpen(0));
    click(sheet, "我已詳閱上述注意事項");
    click(sheet->bottomBtn());
    // Unlike a single notice, the board sends no `agree` key, although its box was ticked.
    EXPECT_EQ(onlyWire(), R"j({"channel":"app","parameter":{"intent":"trust","secondBotIntent":"readNotices"},)j"
                          R"j("sessionId":"S1","textMessage":"(已閱讀告知事項)","type":"1"})j");
}

TEST_F(Consent, LooksWellInTheGallery)
{
    open(noticeForm(Kind::Notice, "notice"));
    expectWellDrawn(*this, window.get(), "form_notice");
    sheet->deleteLater();
    open(noticeBoard("multiple_notice"));
    expectWellDrawn(*this, window.get(), "form_multiple_noticeboard");
    sheet->deleteLater();
    open(noticeForm(Kind::NoticeBoard, "notice_board"));
    expectWellDrawn(*this, window.get(), "form_notice_board");
    sheet->deleteLater();
    open(noticeForm(Kind::NoticeWithoutCheckbox, "notice_terms"));
    expectWellDrawn(*this, window.get(), "form_notice_without_checkbox");
    sheet->deleteLater();
    open(noticeForm(Kind::ExAnnotation, "notice_board"));
    expectWellDrawn(*this, window.get(), "form_ex_annotation");
}

}  // namespace
}  // namespace kivra::test
