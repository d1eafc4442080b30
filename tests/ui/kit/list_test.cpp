/*
 * Drives a list of 10,000 rows in a window and checks which rows it measures, where cells sit and
 * who receives a drag. The fixture is also the list's source: its callbacks log measured rows and
 * taps, and the tests read those logs beside cell geometry. Events are pumped once in the
 * constructor, so layout has run before a test reads positions.
 */
#include "support/window.h"
#include "ui/kit/button.h"
#include "ui/kit/recycling_list.h"
#include "ui/kit/stack.h"

#include <QSignalSpy>

#include <numeric>

namespace kivra::test {
namespace {

class List : public Fixture, public RecyclingList::Source {
public:
    List()
    {
        window->setLayout(column({list}));
        QList<RowId> rows(10'000);
        std::iota(rows.begin(), rows.end(), 0);
        list->setSpacing(10);
        list->setRows(rows);
        pumpEvents();
    }

    int lengthOfRow(RowId row) override
    {
        measured << row;
        // Heights cycle from 30 to 150 by row id, so no single estimate fits them all: row 502
        // gives 502 % 7 = 5, hence 130. An entry in heights wins.
        return heights.value(row, 30 + static_cast<int>(row % 7) * 20);
    }

    QWidget *cellForRow(RecyclingList &from, RowId row) override
    {
        auto *cell = from.dequeue<Button>();
        cell->setTitle(QString::number(row));
        return cell->addTouchUpInside([this, row] { tapped << row; });
    }

    QHash<RowId, int> heights;
    QList<RowId> measured;
    QList<RowId> tapped;
    // Owns the list through the layout. Declared after the logs and heights, it is destroyed
    // before them, so the list goes while they still exist.
    std::unique_ptr<QWidget> window = makeWindow();
    RecyclingList *list = new RecyclingList(*this);
};

TEST_F(List, OnlyRowsNearTheScreenAreMeasuredOrGivenCells)
{
    list->scrollToEnd(true);
    advance(1s);
    EXPECT_EQ(list->cellOf(9'999)->geometry().bottom(), window->rect().bottom());
    // The log has run since the constructor, so this bound covers the first layout and the whole
    // animated scroll.
    EXPECT_LT(measured.size(), 60);
    EXPECT_LT(list->findChildren<QAbstractButton *>().size(), 20);

    measured.clear();
    list->insertRow(list->rowCount(), 10'000);
    list->scrollToEnd();
    EXPECT_THAT(measured, ElementsAre(10'000));
}

TEST_F(List, TheRowBeingReadStaysPutWhateverHappensAroundIt)
{
    list->setOverscan(300);
    list->scrollToRow(500);
    const int before = list->cellOf(502)->y();

    heights[498] = heights[3] = heights[506] = 400;
    // Row 498 grows from 50 to 400 just above the row being read, 3 far above it and 506 below it.
    for (const RowId row : {498, 3, 506})
        list->reloadRow(row);
    list->insertRow(499, 20'000);
    list->removeRow(7);
    settle();
    EXPECT_EQ(list->cellOf(502)->y(), before);
    // And every row still follows the one before it by the spacing alone.
    const QList<RowId> shown = list->displayedRows();
    ASSERT_GT(shown.size(), 5);
    for (qsizetype index = 1; index < shown.size(); ++index)
        EXPECT_EQ(list->cellOf(shown[index])->y(), list->cellOf(shown[index - 1])->geometry().bottom() + 1 + 10)
            << shown[index];

    wheel(list, {0, 4});  // Back over rows that were only estimated.
    // One wheel step moves 90 pixels.
    EXPECT_EQ(list->cellOf(502)->y(), before + 4 * 90);
}

TEST_F(List, ADragScrollsAndCancelsTheTapThatBeganIt)
{
    const QSignalSpy drags(list, &ScrollView::dragged);
    drag(list->cellOf(4), {0, -150});
    EXPECT_EQ(list->offset(), 150);
    EXPECT_THAT(tapped, IsEmpty());

    // Row 4 starts at 30 + 50 + 70 + 90 + 4 * 10 = 280, so at offset 150 it is still in view.
    click(list->cellOf(4));
    EXPECT_THAT(tapped, ElementsAre(4));

    const qsizetype byPointer = drags.size();
    press(Qt::Key_End);
    EXPECT_TRUE(list->isAtEnd());
    EXPECT_GT(drags.size(), byPointer);
}

TEST_F(List, AStripInsideTakesOnlyWhatMovesSideways)
{
    auto *strip = new ContentScrollView(Qt::Horizontal, list->cellOf(6));
    strip->content()->setLayout(row({gap(2000)}));
    strip->resize(list->cellOf(6)->size());
    strip->show();

    wheel(strip, {-1, 0});
    drag(strip, {-100, 5});
    // One wheel step of 90 and a drag of 100 make 190; the 5 pixels across the strip's axis move
    // nothing.
    EXPECT_EQ(std::pair(strip->offset(), list->offset()), std::pair(190, 0));
    wheel(strip, {0, -1});
    drag(strip, {5, -100});
    EXPECT_EQ(std::pair(strip->offset(), list->offset()), std::pair(190, 190));
}

}  // namespace
}  // namespace kivra::test
