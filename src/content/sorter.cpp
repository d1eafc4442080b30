#include "content/sorter.h"

#include "base/sorting.h"

#include <clocale>
#include <cstdlib>
#include <vector>

namespace kivra::Sorter {

namespace {

/// The value of a text that is a number from its first byte to its last, whatever the host's locale.
std::optional<double> numberIn(const QByteArray &text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    if (text.isEmpty() || QChar::isSpace(static_cast<uchar>(text.front())))
        return std::nullopt;
    char *end = nullptr;
    const double number = strtod_l(text.constData(), &end, cLocale);
    return end == text.constEnd() ? std::optional(number) : std::nullopt;
}

/// A row's key, prepared once for its many comparisons.
struct Cell {
    const DorvelDataList *row = nullptr;
    std::optional<QByteArray> text;
    std::optional<double> number;
};

Cell cellOf(const DorvelDataList &row, Key key)
{
    if (!(row.*key))
        return {&row};
    const QByteArray text = ordinalKey(*(row.*key));
    return {&row, text, numberIn(text)};
}

bool isLess(const Cell &a, const Cell &b)
{
    if (!a.text || !b.text)
        return false;
    return a.number && b.number ? *a.number < *b.number : *a.text < *b.text;
}

}  // namespace

QList<DorvelDataList> arrangeTarget(Key key, const QList<DorvelDataList> &rows, bool isIncrease)
{
    std::vector<Cell> cells;
    cells.reserve(rows.size());
    for (const DorvelDataList &row : rows)
        cells.push_back(cellOf(row, key));
    insertionSort(cells,
                  [isIncrease](const Cell &a, const Cell &b) { return isIncrease ? isLess(a, b) : isLess(b, a); });

    QList<DorvelDataList> sorted;
    sorted.reserve(rows.size());
    for (const Cell &cell : cells)
        sorted.append(*cell.row);
    return sorted;
}

}  // namespace kivra::Sorter
