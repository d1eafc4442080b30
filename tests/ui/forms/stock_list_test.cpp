/*
 * Checks the stock lists at three levels. Sheet tests tap the headings and read the shown order,
 * one test feeds single rows to stockColumns to see their texts and colours, and the last two call
 * arrangedDataList directly. The widget name in the record decides which columns exist and which
 * keys sort them, so most cases vary that name.
 */
#include "form_fixture.h"
#include "ui/forms/read_only_lists/stock_columns.h"
#include "ui/forms/read_only_lists/stock_list_form.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/palette.h"

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;

using StockList = FormSheetOf<StockListForm>;
TEST_F(StockList, AColumnTapSortsAndTheListIsLeftByClosing)
{
    open(Kind::PopularStock, "popular_stock");
    EXPECT_EQ(sheet->titleLabel()->accessibleName(), "今日熱門股排行");
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    EXPECT_THAT(form()->shownNames(), ElementsAre("1", "2", "3", "4", "5"));
    // The first tap sorts by price and the second turns the same list round: 3 1 2 4 5 becomes 5 4
    // 2 1 3.
    click(sheet, "現價");
    EXPECT_THAT(form()->shownNames(), ElementsAre("3", "1", "2", "4", "5"));
    click(sheet, "現價");
    EXPECT_THAT(form()->shownNames(), ElementsAre("5", "4", "2", "1", "3"));
    // Neither a tap on a row nor one on the disabled bottom button may give an answer; only
    // closing does.
    click(sheet, "2 鴻海 2317 201.5");
    expectWellDrawn(*this, window.get(), "form_popular_stock");
    click(sheet->bottomBtn());
    EXPECT_THAT(answers, IsEmpty());
    click(sheet->closeBtn());
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0], FormAnswer::plainClose());
}

TEST_F(StockList, AListWithoutQuantitiesSortsByNamePriceAndChange)
{
    open(Kind::PopularStock, "regular_query");
    click(sheet, "漲跌幅");  // The change, not the missing quantity.
    EXPECT_THAT(form()->shownNames(), ElementsAre("國泰永續高股息", "玉山金", "元大高股息"));
    // The direction carries over from one column to the next, so price is sorted the opposite way
    // from the change before it. With these rows both sorts end in the same order.
    click(sheet, "價格");  // Each tap turns the order over.
    EXPECT_THAT(form()->shownNames(), ElementsAre("國泰永續高股息", "玉山金", "元大高股息"));
    expectWellDrawn(*this, window.get(), "form_regular_query");
}

TEST_F(StockList, EachHeadingStaysOnOneLineBesideItsArrowOnEveryPhone)
{
    for (const int width : {320, 375, 430}) {
        window->resize(width, 812);
        open(Kind::PopularStock, "regular_query");
        click(sheet, "價格");
        expectWellDrawn(*this, window.get(), QString("form_regular_query_%1").arg(width));
        sheet->deleteLater();
        pumpEvents();
    }
}

TEST_F(StockList, ColumnTextsFollowTheWidget)
{
    DorvelDataList row;
    // Without a widget, or with one that is no stock list, there are no columns. Names are matched
    // by case, so "dopopularshare" counts as unknown.
    EXPECT_THAT(stockColumns(row, std::nullopt), IsEmpty());
    EXPECT_THAT(stockColumns(row, QString("doCheckCode")), IsEmpty());
    EXPECT_THAT(stockColumns(row, QString("dopopularshare")), IsEmpty());
    // A known widget gives its three columns even for an empty row; the texts are then blank.
    const QList<TextInputMode> empty = stockColumns(row, QString("doPopularShare"));
    ASSERT_EQ(empty.size(), 3);
    EXPECT_EQ(empty[1].text(), "");
    row.symbolName = u"台積電"_qs;  // A share without its code keeps no empty line under its name.
    EXPECT_EQ(stockColumns(row, QString("doPopularShare"))[1].text(), u"台積電"_qs);
    row.symbol = "2330";
    EXPECT_EQ(stockColumns(row, QString("doPopularShare"))[1].text(), u"台積電\n2330"_qs);
    // The deal flag picks the colour of the third column: "10" gives the high status colour, an
    // empty flag the low one.
    row.dealflag = "10";
    EXPECT_EQ(stockColumns(row, QString("doPopularShare"))[2].convertToAttribute().first().textColor,
              palette::PopList::hiOfStatus);
    row.dealflag = "";
    EXPECT_EQ(stockColumns(row, QString("doPopularShare"))[2].convertToAttribute().first().textColor,
              palette::PopList::loOfStatus);
    row.quoteChangeColor = "Green";
    EXPECT_EQ(stockColumns(row, QString("doRegular52Query")).size(), 3);
    // With no change figures the text keeps its frame: an empty first line, then empty brackets.
    EXPECT_EQ(stockColumns(row, QString("doRegular52Query"))[2].text(), "\n()");
    EXPECT_EQ(stockColumns(row, QString("doRegular52Query"))[2].convertToAttribute().first().textColor,
              QColor(Qt::black));
    // The presence of the quantity adds the fourth column, not its content: an empty string is
    // enough.
    row.stockQty = "";
    EXPECT_EQ(stockColumns(row, QString("doRegular52Query")).size(), 4);
    row.Status = "尚未抽籤";
    const QList<TextInputMode> lottery = stockColumns(row, QString("doSelectSearchComp"));
    EXPECT_EQ(lottery[2].convertToAttribute().first().textColor, palette::PopList::loOfStatus);
    EXPECT_EQ(lottery[2].convertToAttribute().first().lines, 1);
}

// Each column is tried alone, with rows that hold a value only under that one key, so a wrong key
// or a wrong position in the table shows up as an unsorted list.
TEST(StockLists, EachWidgetSortsByItsOwnColumns)
{
    const std::pair<QString, QStringList> tables[] = {
        {"doPopularShare", {"sort", "symbolName", "tradingPrice"}},
        {"doRegularPolicy", {"Symbol", "ClosePrice", "Yields"}},
        {"doRegular19Policy", {"Symbol", "ChargeAmt", "ChargeDay"}},
        {"doRegular52Query", {"symbol", "stockQty", "price", "quoteChangePercent"}},
        {"doSelectSearchComp", {"Symbol", "StatusDate", "Status"}},
    };
    for (const auto &[widget, columns] : tables) {
        for (const QString &column : columns) {
            // The rows arrive in descending order, ids 2 then 1, so an ascending sort by the right
            // key puts id 1 first.
            const QJsonArray rows{QJsonObject{{column, "2"}, {"id", 2}}, QJsonObject{{column, "1"}, {"id", 1}}};
            const auto record = json::decode<DorvelContent>(QJsonObject{{"widget", widget}, {"dataList", rows}});
            // The range goes past both ends on purpose. For "tradingPrice" of doPopularShare only
            // index 2 gives id 1; indexes -2, -1, 0, 1 and 3 must still return the rows, in the
            // order they came.
            for (qint64 index = -2; index <= columns.size(); ++index)
                EXPECT_EQ(record.arrangedDataList(stockKeys(record.widget), index, true).value().first().id,
                          index == columns.indexOf(column) ? 1 : 2)
                    << widget << ' ' << column << ' ' << index;
        }
    }
}

TEST(StockLists, OtherWidgetsHaveNoSortedRows)
{
    for (const char *widget : {"doCheckCode", "unknown", "dopopularshare"}) {
        const auto record =
            json::decode<DorvelContent>(QJsonObject{{"widget", widget}, {"dataList", QJsonArray{QJsonObject{}}}});
        // With no keys for the widget a sort request has no result, while the unsorted request
        // still returns the rows.
        EXPECT_FALSE(record.arrangedDataList(stockKeys(record.widget), 0, true)) << widget;
        EXPECT_TRUE(record.arrangedDataList(stockKeys(record.widget), DorvelContent::unsorted, true)) << widget;
    }
}

}  // namespace
}  // namespace kivra::test
