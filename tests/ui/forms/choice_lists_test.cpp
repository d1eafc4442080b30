/*
 * Exercises the sheets that offer rows to choose from, together with the category popover. The
 * tests choose by mouse or keyboard, then look at the rows, the button and the collected answers;
 * others measure where headings and values are placed at several window widths. `answers` gathers
 * over every sheet that a test opens, so a test that opens a second one has to allow for what the
 * first has sent.
 */
#include "form_fixture.h"
#include "support/picture_check.h"
#include "ui/forms/choice_lists/choice_row.h"
#include "ui/forms/choice_lists/popover_view.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/screen.h"

#include <QApplication>

#include <QRegularExpression>

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;

class ChoiceLists : public FormSheet {};

TEST_F(ChoiceLists, AnAccountIsChosenOnlyWhenItIsUsableAndTheButtonWaitsForIt)
{
    open(Kind::AccountList, "account_list");
    EXPECT_EQ(sheet->titleLabel()->accessibleName(), "請選擇轉出帳戶");
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    // Neither the disabled button nor the row that cannot be used may give an answer, and the row
    // must not enable the button either.
    click(sheet->bottomBtn());
    click(sheet, "外幣活期存款 0123-456-100200 USD 3,250.00\n此帳戶暫不提供臺幣轉帳");
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    EXPECT_THAT(answers, IsEmpty());

    click(sheet, "數位存款帳戶 0123-456-998877 NT$ 1,200");
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());
    const QList<ChoiceRow *> rows = visibleViews<ChoiceRow>(sheet);
    ASSERT_EQ(rows.size(), 4);
    // Just the third row is chosen, so the earlier click on the foreign currency account has left
    // no mark.
    EXPECT_THAT((QList<bool>{rows[0]->isChosen(), rows[1]->isChosen(), rows[2]->isChosen(), rows[3]->isChosen()}),
                ElementsAre(false, false, true, false));
}

TEST_F(ChoiceLists, TheKeyboardAloneChoosesAndSends)
{
    open(Kind::TransactionType, "transaction_type");
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "貨款");
    // The focus starts on the first row; one Tab reaches 家用匯款, Space chooses it, and three more
    // Tabs lead to the button.
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    for (int row = 0; row < 3; ++row)
        press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sheet->bottomBtn());
    press(Qt::Key_Return);
    press(Qt::Key_Return);  // A second press finds the answer given.
    advance(1s);
    ASSERT_EQ(answers.size(), 1);
    // Decodes the answer's parameter back into its record, to show that the chosen row's data
    // travels and not just its position.
    const auto record = json::decode<TransferSendMsg::Parameters::TransactionType>(answers[0].parameter.parameter);
    EXPECT_EQ(record.remitName, "家用匯款");
}

TEST_F(ChoiceLists, ADoubleClickSendsOnceAndEscapeCloses)
{
    open(Kind::SelectMyAccount, "select_my_account");
    click(sheet, "薪轉帳戶 0123-456-334455");
    // A double click followed by a click on the close button makes three attempts to answer; the
    // first one counts and the others add nothing.
    doubleClick(sheet->bottomBtn());
    click(sheet->closeBtn());
    advance(1s);
    EXPECT_EQ(answers.size(), 1);

    open(Kind::SelectMyAccount, "select_my_account");
    // The first sheet's answer is still in the list and would spoil the count for the second.
    answers.clear();
    press(Qt::Key_Escape);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].textMessage, "不查了");
}

TEST_F(ChoiceLists, WithoutBothCloseIntentsClosingSendsNothing)
{
    DorvelContent record = formRecord("account_list");
    // One missing close intent is enough: the other is left in the record, yet closing gives the
    // plain close instead of a message. An answer is still emitted, so the sheet's owner learns
    // that it was closed.
    record.closeSecondBotIntent.reset();
    open(ViewType::of(Kind::AccountList, record));
    click(sheet->closeBtn());
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0], FormAnswer::plainClose());
}

TEST_F(ChoiceLists, TheHeadingOfTheNumbersStandsOverThemOnEveryPhone)
{
    for (const int width : {320, 375, 430}) {
        window->resize(width, 812);
        open(Kind::SelectMyAccount, "select_my_account");
        const Label *heading = nullptr;
        QList<int> numbers;
        for (const QWidget *view : sheet->findChildren<QWidget *>()) {
            const auto *label = dynamic_cast<const Label *>(view);
            if (!label || !label->isVisible())
                continue;
            if (label->text() == u"帳號"_qs)
                heading = label;
            else if (QRegularExpression(R"(^\d[\d-]{6,}$)").match(label->text()).hasMatch())
                numbers << label->mapTo(window.get(), QPoint()).x();
        }
        // Both checks must stop the test: a null heading would be dereferenced below, and without
        // numbers the loop would pass having compared nothing.
        ASSERT_TRUE(heading) << width;
        ASSERT_FALSE(numbers.isEmpty()) << width;
        for (const int x : numbers)
            EXPECT_EQ(heading->mapTo(window.get(), QPoint()).x(), x) << width;
        sheet->deleteLater();
        // `deleteLater` takes effect only when events are handled, so they are pumped before the
        // window gets its next width.
        pumpEvents();
    }
}

TEST_F(ChoiceLists, LookWellInTheGallery)
{
    open(Kind::AccountList, "account_list");
    click(sheet, "薪轉帳戶 0123-456-334455 NT$ 36,020");
    expectWellDrawn(*this, window.get(), "form_account_list");
    // `open` overwrites the `sheet` pointer, so the old sheet is scheduled for deletion while the
    // pointer still names it.
    sheet->deleteLater();
    open(Kind::TransactionType, "transaction_type");
    click(sheet, "家用匯款");
    expectWellDrawn(*this, window.get(), "form_transaction_type");
    sheet->deleteLater();
    open(Kind::SelectMyAccount, "select_my_account");
    expectWellDrawn(*this, window.get(), "form_select_my_account");
    sheet->deleteLater();
    open(Kind::AgreedAccount, "agreed_account");
    click(sheet, "房東 王先生 0410-8812-7781");
    expectWellDrawn(*this, window.get(), "form_agreed_account");
    sheet->deleteLater();
    open(Kind::Installment, "installment");
    click(sheet, "12期 0.62% 1,070");
    expectWellDrawn(*this, window.get(), "form_installment");
    sheet->deleteLater();
    // Opened with empty content instead of a sample record, so there is nothing to choose and the
    // button stays disabled.
    open(ViewType{Kind::SimilarAccount, {}});
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    expectWellDrawn(*this, window.get(), "form_similar_account");
}

/// Each heading keeps one line where the sheet leaves room for them at their size; on the narrowest phones the rate's
/// takes two, and the amount's, with its parenthesis, one.
TEST_F(ChoiceLists, TheInstallmentHeadingsKeepTheirSizeAndTheirLinesWhereThereIsRoom)
{
    for (const int width : {320, 330, 375, 430}) {
        window->resize(width, 812);
        screen::adopt(window->size());  // As the chat follows its host's window.
        open(Kind::Installment, "installment");
        const QList<PaintedItem> painted = paintedItems(window.get());
        QStringList whole{"期數", "每期本金(不含利息)"};
        if (width >= 375)
            whole << "每期分期利率";
        for (const QString &heading : std::as_const(whole)) {
            // The search is for a painted item with the whole heading as its text, so a heading
            // broken over two lines is not found and fails here.
            const auto found = std::ranges::find(painted, heading, &PaintedItem::text);
            ASSERT_NE(found, painted.end()) << heading.toStdString() << " breaks at " << width;
            // A heading on one line could still run too far to the right; its right edge must keep
            // the list's trailing inset, measured from the window's width.
            EXPECT_LE(found->whole.right(), width - listTrailingInset) << heading.toStdString() << " at " << width;
        }
        expectWellDrawn(*this, window.get(), QString("form_installment_%1").arg(width));
        sheet->deleteLater();
        pumpEvents();
    }
    // The adopted size is not held by the fixture's window, so it is set back here for whatever
    // runs next.
    screen::adopt({375, 812});
}

TEST_F(ChoiceLists, EachInstallmentHeadingStandsOverItsValues)
{
    open(Kind::Installment, "installment");
    const QList<PaintedItem> painted = paintedItems(window.get());
    // Gives the painted rectangle of a text. Since it returns a value it cannot use `ASSERT_NE`; a
    // missing text is recorded as a failure and an empty rectangle lets the remaining comparisons
    // run.
    const auto ink = [&](const QString &text) {
        const auto found = std::ranges::find(painted, text, &PaintedItem::text);
        EXPECT_NE(found, painted.end()) << "Nothing shows " << text.toStdString();
        return found == painted.end() ? QRectF() : found->whole;
    };
    // Centred counts under a centred heading; rates and amounts start where their headings start.
    EXPECT_NEAR(ink("期數").center().x(), ink("3期").center().x(), 2);
    EXPECT_NEAR(ink("每期分期利率").left(), ink("0%").left(), 2);
    EXPECT_NEAR(ink("每期本金(不含利息)").left(), ink("4,282").left(), 2);
}

TEST_F(ChoiceLists, ThePopoverOffersAllFirstAndReportsAfterItsRowLightsUp)
{
    QStringList picked;
    int coverTaps = 0;
    // Without categories not even 全部 is offered, and a tap beside the popover must be harmless
    // although no handlers are given.
    auto *empty = new PopoverView(window.get(), {}, {300, 60}, {});
    EXPECT_THAT(visibleTexts(empty), IsEmpty());
    click(empty, QPoint(10, 700));
    pumpEvents();

    auto *popover = new PopoverView(window.get(), {"活期存款", "定期存款", "外幣存款"}, {300, 60},
                                    {[&](const QString &category) { picked << category; }, [&] { ++coverTaps; }});
    EXPECT_THAT(visibleTexts(popover), ElementsAre("全部", "活期存款", "定期存款", "外幣存款"));
    expectWellDrawn(*this, window.get(), "form_category_popover");
    click(popover, "定期存款");
    // The pick is held back while the row is lit. It arrives once the clock has moved on by
    // `highlight`, and a tap on a row is not also reported as a tap on the cover.
    EXPECT_THAT(picked, IsEmpty());
    advance(PopoverView::highlight);
    EXPECT_THAT(picked, ElementsAre("定期存款"));
    EXPECT_EQ(coverTaps, 0);
}

}  // namespace
}  // namespace kivra::test
