#include "ui/kit/recycling_list.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace kivra {

namespace {

constexpr int estimatedLength = 80;

}  // namespace

RecyclingList::RecyclingList(Source &source, Qt::Orientation orientation, QWidget *parent)
    : ScrollView(orientation, parent), m_source(source)
{}

void RecyclingList::setRows(const QList<RowId> &rows)
{
    for (const RowId row : m_cells.keys())
        recycle(row);
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const RowId row : rows)
        m_rows.push_back({row, estimatedLength});
    stackFromEnd();
    setNeedsLayout();
}

void RecyclingList::setSpacing(int spacing)
{
    if (std::exchange(m_spacing, spacing) == spacing)
        return;
    stackFromEnd();
    setNeedsLayout();
}

void RecyclingList::insertRow(qsizetype index, RowId row)
{
    // A row that comes above what is read keeps that in place, the row at the very top of the screen included.
    const bool isAboveWhatIsRead = index < std::ssize(m_rows) &&
                                   index <= std::distance(m_rows.begin(), firstEndingAfter(offset() + leadingInset()));
    const int below = index < std::ssize(m_rows) ? m_rows[index].tail : 0;
    const auto inserted =
        m_rows.insert(m_rows.begin() + index, {row, estimatedLength, below + estimatedLength + m_spacing});
    lengthenAbove(inserted, estimatedLength + m_spacing);
    if (isAboveWhatIsRead)
        shiftOffset(estimatedLength + m_spacing);
    setNeedsLayout();
}

void RecyclingList::removeRow(RowId row)
{
    const auto found = find(row);
    if (found == m_rows.end())
        return;
    if (const int start = startOf(*found); start < offset())
        shiftOffset(-std::min(found->length + m_spacing, offset() - start));
    recycle(row);
    lengthenAbove(found, -(found->length + m_spacing));
    m_rows.erase(found);
    setNeedsLayout();
}

void RecyclingList::removeFirstRows(qsizetype count)
{
    count = std::clamp<qsizetype>(count, 0, std::ssize(m_rows));
    if (count == 0)
        return;
    // The rows below keep their tails: they move up by as much as the rows took, and so does the screen.
    const int removed = count == std::ssize(m_rows) ? m_rows.front().tail : m_rows.front().tail - m_rows[count].tail;
    for (auto row = m_rows.begin(); row != m_rows.begin() + count; ++row)
        recycle(row->id);
    m_rows.erase(m_rows.begin(), m_rows.begin() + count);
    shiftOffset(-std::min(removed, offset()));
    setNeedsLayout();
}

qsizetype RecyclingList::rowsFartherAbove(int distance)
{
    return std::distance(m_rows.begin(), firstEndingAfter(offset() - distance));
}

void RecyclingList::resizeRow(RowId row)
{
    if (const auto found = find(row); found != m_rows.end())
        found->isMeasured = false;
    setNeedsLayout();
}

void RecyclingList::reloadRow(RowId row)
{
    recycle(row);
    resizeRow(row);
}

void RecyclingList::reloadAll()
{
    for (const RowId row : m_cells.keys())
        recycle(row);
    for (Row &row : m_rows)
        row.isMeasured = false;
    setNeedsLayout();
}

void RecyclingList::layoutIfNeeded()
{
    if (m_needsLayout)
        refresh();
}

void RecyclingList::scrollToRow(RowId row, bool animated)
{
    if (const auto found = find(row); found != m_rows.end())
        scrollTo(startOf(*found) - startOf(m_rows.front()), animated);
}

void RecyclingList::showRowNow(RowId row)
{
    layoutIfNeeded();
    // Each move measures the rows that come near, which may move the end again.
    for (int moves = 0; moves < 4; ++moves) {
        const auto found = find(row);
        if (found == m_rows.end())
            return;
        const int target = std::min(startOf(*found) - startOf(m_rows.front()), maximumOffset());
        if (target == offset())
            return;
        scrollTo(target);
    }
}

int RecyclingList::contentLength() const
{
    const int inset = orientation() == Qt::Vertical ? contentsMargins().bottom() : contentsMargins().right();
    return m_rows.empty() ? 0 : startOf(m_rows.back()) + m_rows.back().length + inset;
}

void RecyclingList::layOutContent()
{
    if (m_isLayingOut)
        return;
    const QScopedValueRollback guard(m_isLayingOut, true);
    m_needsLayout = false;
    // A list that was never shown has no size to go by.
    if (!testAttribute(Qt::WA_Resized))
        return;
    while (measureNearbyRow()) {
    }
    placeCells();
}

RecyclingList::Rows::iterator RecyclingList::find(RowId row)
{
    // From the end, where rows change most.
    const auto found = std::ranges::find(m_rows.rbegin(), m_rows.rend(), row, &Row::id);
    return found == m_rows.rend() ? m_rows.end() : std::prev(found.base());
}

RecyclingList::Rows::iterator RecyclingList::firstEndingAfter(int position)
{
    const int top = leadingInset() + (m_rows.empty() ? 0 : m_rows.front().tail);
    return std::ranges::partition_point(m_rows, [&](const Row &row) { return top - row.tail + row.length < position; });
}

int RecyclingList::leadingInset() const
{
    return orientation() == Qt::Vertical ? contentsMargins().top() : contentsMargins().left();
}

int RecyclingList::startOf(const Row &row) const
{
    return leadingInset() + m_rows.front().tail - row.tail;
}

void RecyclingList::stackFromEnd()
{
    int tail = 0;
    for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row)
        row->tail = tail += row->length + m_spacing;
}

void RecyclingList::lengthenAbove(Rows::iterator end, int growth)
{
    for (auto row = m_rows.begin(); row != end; ++row)
        row->tail += growth;
}

std::span<RecyclingList::Row> RecyclingList::nearbyRows()
{
    const auto first = firstEndingAfter(offset() - m_overscan);
    const int end = offset() + viewportLength() + m_overscan;
    return {first, std::ranges::find_if(first, m_rows.end(), [&](const Row &row) { return startOf(row) > end; })};
}

bool RecyclingList::measureNearbyRow()
{
    const std::span<Row> nearby = nearbyRows();
    const auto row = std::ranges::find(nearby, false, &Row::isMeasured);
    if (row == nearby.end())
        return false;

    // The first row on screen that the customer has seen already is the one that must not move.
    const auto isBeingRead = [this](const Row &each) {
        return startOf(each) + each.length > offset() && m_displayedRows.contains(each.id);
    };
    const auto anchor = std::ranges::find_if(nearby, isBeingRead);
    const bool isBeforeAnchor = anchor != nearby.end() ? row < anchor : startOf(*row) + row->length <= offset();

    const int growth = std::max(m_source.lengthOfRow(row->id), 0) - row->length;
    row->length += growth;
    row->isMeasured = true;
    lengthenAbove(m_rows.begin() + (&*row - m_rows.data()) + 1, growth);
    if (isBeforeAnchor && offset() > 0)
        shiftOffset(growth);
    return true;
}

void RecyclingList::placeCells()
{
    const std::span<Row> span = nearbyRows();
    const Rows nearby(span.begin(), span.end());  // A source may change the rows while it fills a cell.
    for (const RowId row : m_cells.keys()) {
        if (std::ranges::find(nearby, row, &Row::id) == nearby.end())
            recycle(row);
    }
    for (QWidget *cell : std::exchange(m_staleCells, {})) {
        if (const QWidget *focused = window()->focusWidget(); cell == focused || cell->isAncestorOf(focused))
            setFocus();  // Or Qt would pass it on, and scroll to wherever it lands.
        cell->hide();
        m_source.didEndDisplaying(cell);
        m_pool[typeid(*cell)].push_back(cell);
    }

    const QRect area = contentsRect();
    m_displayedRows.clear();
    for (const Row &row : nearby) {
        QWidget *cell = cellOf(row.id);
        if (!cell) {
            cell = m_source.cellForRow(*this, row.id);
            m_cells.insert(row.id, cell);
            if (cell->parentWidget() != this)
                cell->setParent(this);
        }
        const int position = startOf(row) - offset();
        const int width = area.width() + (m_source.reachesTheTrailingEdge(row.id) ? contentsMargins().right() : 0);
        cell->setGeometry(orientation() == Qt::Vertical ? QRect(area.left(), position, width, row.length)
                                                        : QRect(position, area.top(), row.length, area.height()));
        cell->show();
        m_displayedRows.append(row.id);
    }
}

void RecyclingList::recycle(RowId row)
{
    if (QWidget *cell = m_cells.take(row))
        m_staleCells.push_back(cell);
}

void RecyclingList::setNeedsLayout()
{
    if (!std::exchange(m_needsLayout, true))
        defer(this, [this] { layoutIfNeeded(); });
}

}  // namespace kivra
