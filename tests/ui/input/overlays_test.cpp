/*
 * Opens the two overlays over a window and checks what they report and when they close. A test
 * presents an overlay, usually lets events run so that it is laid out, then clicks or presses keys
 * and compares what the connected lambdas recorded. Both overlays are presented again after
 * closing, so one object has to serve several openings.
 */
#include "support/window.h"
#include "ui/input/option_list_view.h"
#include "ui/input/optional_view.h"

#include <QSignalSpy>

namespace kivra::test {
namespace {

class Overlays : public Fixture {
public:
    std::unique_ptr<QWidget> window = makeWindow();
    QStringList heard;
};

TEST_F(Overlays, ATileAsksForItsServiceThenLeavesAndTheSameOverlayOpensAgain)
{
    auto *overlay = new OptionalView(window.get());
    QObject::connect(overlay, &OptionalView::requestType, overlay,
                     [&](const QString &message, const QString &intent) { heard << message + " " + intent; });
    // Records whether the overlay is still visible at the moment of the signal. The tests expect
    // it to be, so leaveHandler has to come before the hiding.
    QObject::connect(overlay, &OptionalView::leaveHandler, overlay,
                     [&] { heard << (overlay->isVisible() ? "leave while shown" : "leave after"); });
    overlay->present(window.get());
    pumpEvents();
    click(window.get(), "消費分期");
    EXPECT_THAT(heard, ElementsAre("消費分期 12", "leave while shown"));
    EXPECT_FALSE(overlay->isVisible());

    heard.clear();
    overlay->present(window.get());
    pumpEvents();
    Box *panel = overlay->containerView();
    click(panel, QPoint(panel->width() / 2, 6));  // Between the tiles.
    EXPECT_THAT(heard, ElementsAre("leave while shown"));

    heard.clear();
    overlay->present(window.get());
    pumpEvents();
    // The second Tab stop is the tile clicked above, and Space on it has to report the same as the
    // click.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    EXPECT_THAT(heard, ElementsAre("消費分期 12", "leave while shown"));
    overlay->present(window.get());
    press(Qt::Key_Escape);
    EXPECT_FALSE(overlay->isVisible());
}

TEST_F(Overlays, TheOptionListHandsOverItsIntentOnceAndClosesOnABackgroundTap)
{
    auto *list = new OptionListView(window.get());
    QList<CommonIntentType> chosen;
    QObject::connect(list, &OptionListView::selectedCommonIntent, list,
                     [&](CommonIntentType intent) { chosen << intent; });
    list->present(window.get());
    pumpEvents();
    EXPECT_EQ(list->optionsTableView()->height(), 116);
    EXPECT_EQ(list->optionsTableView()->y(), 44);

    click(window.get(), "想知道我能幫你什麼嗎？");
    // The rows do not follow the type numbers: row 0 carries type02 and the other row type01.
    EXPECT_THAT(chosen, ElementsAre(CommonIntentType::type02));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->selectedRow(), 0);
    // The chosen row stays selected when the list closes and is cleared within 500 ms.
    advance(500ms);
    EXPECT_EQ(list->selectedRow(), std::nullopt);

    list->present(window.get());
    pumpEvents();
    click(window.get(), "重要的個資運用告知聲明！快來看看～");
    EXPECT_THAT(chosen, ElementsAre(CommonIntentType::type02, CommonIntentType::type01));

    list->present(window.get());
    pumpEvents();
    // The table ends at 44 + 116 = 160, so this point is on the background below it.
    click(list, QPoint(100, 400));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(chosen.size(), 2);
}

TEST_F(Overlays, OnlyTheFirstOptionHasALineBelowIt)
{
    auto *list = new OptionListView(window.get());
    list->present(window.get());
    pumpEvents();
    // Nested boxes are left out of the search, and a line is told from the row's other boxes by
    // its colour.
    const QList<Box *> lines = list->rows()[0]->findChildren<Box *>(Qt::FindDirectChildrenOnly);
    const auto isLine = [](const Box *box) { return box->backgroundColor() == palette::Contents::bgGray; };
    // Asserted rather than expected: without a match find_if returns the end, which the next line
    // would dereference.
    ASSERT_EQ(std::ranges::count_if(lines, isLine), 1);
    const Box *line = *std::ranges::find_if(lines, isLine);
    EXPECT_EQ(line->height(), 2);
    EXPECT_EQ(line->width(), qRound(375 * 343.0 / 375));
    EXPECT_EQ(line->geometry().center().x(), list->rows()[0]->rect().center().x());
    EXPECT_EQ(line->geometry().bottom(), list->rows()[0]->rect().bottom());
    EXPECT_EQ(std::ranges::count_if(list->rows()[1]->findChildren<Box *>(Qt::FindDirectChildrenOnly), isLine), 0);
}

}  // namespace
}  // namespace kivra::test
