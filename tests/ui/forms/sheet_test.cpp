/*
 * Covers what happens around a form rather than in it: the slide in and out, what may reach the
 * log or the wire, and the fit on a narrow window. Time is moved by hand with advance, so each
 * check lands at a known point of the animation.
 */
#include "form_fixture.h"
#include "ui/kit/button.h"
#include "ui/kit/screen.h"
#include "ui/kit/text_field.h"

#include <QPointer>

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;

class Sheet : public FormSheet {};

TEST_F(Sheet, SlidesUpOverTheChatAndTheEndOfASlideOutRemovesOnlyTheSheetThatLeft)
{
    // QPointer turns null when the sheet is deleted, which is how the end of the slide-out is seen
    // below.
    QPointer<CustomTableView> first =
        CustomTableView::open(window.get(), FormKind::TransactionType, formRecord("transaction_type"));
    ASSERT_TRUE(first);
    EXPECT_GT(first->listView()->y(), window->height() / 2);
    advance(1s);
    EXPECT_EQ(first->listView()->geometry().bottom(), window->rect().bottom());

    first->dismiss();
    advance(100ms);
    EXPECT_FALSE(first->listView()->isEnabled());  // Leaving, it takes no input.
    // The second sheet opens while the first is still leaving, so the first one's cleanup must not
    // take it along.
    QPointer<CustomTableView> second = open(Kind::AccountList, "account_list");
    advance(1s);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_THAT(answers, IsEmpty());
}

TEST_F(Sheet, WhatWasTypedNeverReachesTheLog)
{
    open(Kind::OpenCardData, "open_card");
    type("4000123412345678");
    type("1229");
    click(sheet->bottomBtn());
    ASSERT_EQ(answers.size(), 1);
    EXPECT_THAT(consoleLog.join("\n"), Not(HasText("4000")));

    open(Kind::Transaction, "transaction");
    type("135790");
    // Leaving by Escape also gives an answer, and that answer must not carry the typed digits
    // either.
    press(Qt::Key_Escape);
    EXPECT_THAT(consoleLog.join("\n"), Not(HasText("135790")));
    EXPECT_THAT(wire(answers.last()), Not(HasText("135790")));
}

TEST_F(Sheet, OnThe320WideScreenTheTitleTheSurveyAndTheOwnAccountsShowAllOfTheirText)
{
    window->resize(320, 700);
    screen::adopt(window->size());
    pumpEvents();
    const QList<std::pair<ViewType, QString>> sheets{
        {noticeBoard("multiple_notice"), "multiple_notice"},
        {ViewType::of(Kind::EndAgentComponent, formRecord("survey")), "survey"},
        {ViewType::of(Kind::SelectMyAccount, formRecord("select_my_account")), "select_my_account"}};
    for (const auto &[viewType, name] : sheets) {
        QPointer<CustomTableView> shown = open(viewType);
        expectWellDrawn(*this, window.get(), "form_" + name + "_320");
        // Deleted at once rather than slid out, so the next sheet is drawn alone.
        delete shown;
    }
}

}  // namespace
}  // namespace kivra::test
