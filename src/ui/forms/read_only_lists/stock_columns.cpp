/*
 * Turns a stock row and the name of its widget into styled column texts, and gives the matching
 * titles, width shares and sort keys. Every function first maps the widget to a StockList through
 * stockListOf and then switches on it, so an unknown widget yields empty results throughout. The
 * functions share no changing state and can be called in any order, but their results are matched
 * by position: column, title, share and key must keep the same order from left to right.
 */
#include "ui/forms/read_only_lists/stock_columns.h"

#include "ui/kit/palette.h"

namespace kivra {

namespace {
using fonts::KivraFont;

QString text(const std::optional<QString> &field)
{
    return field.value_or(QString());
}

/// A stock's name over its code. Without one of them the other stands alone, with no empty line beside it in the
/// picture or in what is read aloud.
QString twoLines(const std::optional<QString> &first, const std::optional<QString> &second)
{
    // At least one of the two is empty here, so joining them gives the other alone, or empty text
    // when both are missing.
    if (text(first).isEmpty() || text(second).isEmpty())
        return text(first) + text(second);
    return text(first) + "\n" + text(second);
}

TextAttributes run(const QString &words, int size, const QColor &color, Qt::Alignment alignment, int lines = 0)
{
    return {words, fonts::kivraFont(KivraFont::regular, size), color, alignment, lines};
}

TextInputMode column(const QString &words, int size, const QColor &color, Qt::Alignment alignment, int lines = 0)
{
    return TextInputMode::text(run(words, size, color, alignment, lines));
}

constexpr Qt::Alignment left = Qt::AlignLeft;
constexpr Qt::Alignment centre = Qt::AlignHCenter;
constexpr Qt::Alignment right = Qt::AlignRight;
const QColor black = palette::rgb(0x000000);
const QColor primary = palette::Text::primary;
}  // namespace

StockList stockListOf(const std::optional<QString> &widget)
{
    static const std::pair<const char *, StockList> lists[] = {
        {"doPopularShare", StockList::popularShare},         {"doRegularPolicy", StockList::regularPolicy},
        {"doRegular19Policy", StockList::regular19Policy},   {"doRegular52Query", StockList::regular52Query},
        {"doSelectSearchComp", StockList::selectSearchComp},
    };
    // The name text in this loop is the widget's name and hides the helper function text above. An
    // absent widget equals none of the names and so falls through to none, as does a name in other
    // letter case.
    for (const auto &[text, list] : lists) {
        if (widget == QLatin1String(text))
            return list;
    }
    return StockList::none;
}

std::span<const Sorter::Key> stockKeys(const std::optional<QString> &widget)
{
    // The switch has no default, so the compiler can warn when a new list lacks a case. The same
    // holds for the other switches in this file, and a new list needs a case in each.
    switch (stockListOf(widget)) {
    case StockList::popularShare:
        return Sorter::popularShare;
    case StockList::regularPolicy:
        return Sorter::regularPolicy;
    case StockList::regular19Policy:
        return Sorter::regular19Policy;
    // These keys keep a place for the quantity at index 1 even when the column is not shown.
    // StockListForm::sortBy therefore maps the columns 0, 1 and 2 to the keys 0, 2 and 3.
    case StockList::regular52Query:
        return Sorter::regular52Query;
    case StockList::selectSearchComp:
        return Sorter::selectSearchComp;
    case StockList::none:
        break;
    }
    return {};
}

QList<TextInputMode> stockColumns(const DorvelDataList &row, const std::optional<QString> &widget)
{
    switch (stockListOf(widget)) {
    case StockList::popularShare: {
        // Three outcomes: no flag leaves the price black, a flag containing '1' takes the high
        // colour, and any other flag, an empty one included, takes the low colour.
        const QColor deal = !row.dealflag                 ? black
                            : row.dealflag->contains('1') ? palette::PopList::hiOfStatus
                                                          : palette::PopList::loOfStatus;
        return {column(text(row.sort), 15, primary, centre),
                column(twoLines(row.symbolName, row.symbol), 15, primary, left),
                column(text(row.tradingPrice), 15, deal, right)};
    }
    // symbolName, SymbolName and symbolNm are separate fields of the row, as are symbol and
    // Symbol. Each list reads its own spelling, and the wrong one would compile and show another
    // field's value.
    case StockList::regularPolicy:
        return {column(twoLines(row.SymbolName, row.Symbol), 14, primary, left),
                column(text(row.ClosePrice), 14, primary, centre), column(text(row.Yields), 14, primary, right)};
    case StockList::regular19Policy:
        return {column(twoLines(row.SymbolName, row.Symbol), 14, primary, left),
                column(text(row.ChargeAmt), 14, primary, centre), column(text(row.ChargeDay), 14, primary, right)};
    case StockList::regular52Query: {
        // The colour text is compared exactly, so "Green", an unknown colour or an absent one
        // shows in black.
        const QColor quote = row.quoteChangeColor == "green"     ? palette::PopList::loOfStatus
                             : row.quoteChangeColor == "#E65100" ? palette::PopList::hiOfStatus
                                                                 : black;
        QList<TextInputMode> columns{column(twoLines(row.symbolNm, row.symbol), 15, primary, left)};
        // The quantity is decided by this row alone, while the titles and shares follow the
        // hasQuantity flag that the caller passes. StockListForm takes that flag from its first
        // row, so rows of one list should agree on having a quantity.
        if (row.stockQty)
            columns << column(*row.stockQty, 14, primary, centre);
        columns << column(text(row.price), 14, primary, right);
        // Both runs belong to one column, and the line break that starts the second puts the
        // percentage below in smaller type: a change of "1.5" and a percentage of "2%" show as
        // "1.5" over "(2%)".
        columns << TextInputMode::attributeText({run(text(row.quoteChange), 15, quote, right),
                                                 run("\n(" + text(row.quoteChangePercent) + ")", 12, quote, right)});
        return columns;
    }
    case StockList::selectSearchComp: {
        // A status containing "未" takes the low colour. Everything else takes the high one, an
        // absent status included.
        const QColor status =
            text(row.Status).contains("未") ? palette::PopList::loOfStatus : palette::PopList::hiOfStatus;
        return {column(twoLines(row.SymbolName, row.Symbol), 14, primary, left),
                column(text(row.StatusDate), 14, primary, centre), column(text(row.Status), 14, status, centre, 1)};
    }
    case StockList::none:
        break;
    }
    return {};
}

// The number of titles must equal the number of columns that stockColumns gives, since the header
// and the rows are laid out with the same shares.
QStringList stockTitles(const std::optional<QString> &widget, bool hasQuantity)
{
    switch (stockListOf(widget)) {
    case StockList::popularShare:
        return {"排行", "股票名稱股號", "現價"};
    case StockList::regularPolicy:
        return {"股票", "收盤價", "預估殖利率"};
    case StockList::regular19Policy:
        return {"股票", "申購金額", "交易日"};
    case StockList::regular52Query:
        return hasQuantity ? QStringList{"股票名稱", "庫存(張)", "價格", "漲跌幅"}
                           : QStringList{"股票名稱", "價格", "漲跌幅"};
    case StockList::selectSearchComp:
        return {"股票", "抽籤日", "狀態"};
    case StockList::none:
        break;
    }
    return {};
}

// The shares of each list add up to 1, as in 0.17 + 0.555 + 0.275. StockListForm multiplies them
// by 1000 to get whole stretch factors, so 0.555 becomes 555; keep the sum when changing one.
QList<double> stockColumnShares(const std::optional<QString> &widget, bool hasQuantity)
{
    switch (stockListOf(widget)) {
    case StockList::popularShare:
        return {0.17, 0.555, 0.275};
    case StockList::regularPolicy:
        return {0.281, 0.312, 0.407};
    case StockList::regular19Policy:
        return {0.412, 0.294, 0.294};
    case StockList::regular52Query:
        return hasQuantity ? QList<double>{0.287, 0.22, 0.182, 0.311} : QList<double>{0.446, 0.184, 0.37};
    case StockList::selectSearchComp:
        return {0.411, 0.285, 0.304};
    case StockList::none:
        break;
    }
    return {};
}

}  // namespace kivra
