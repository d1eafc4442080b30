#pragma once

#include "ui/kit/scroll_view.h"

#include <QHash>

#include <span>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace kivra {

/// Names a row for as long as it exists, wherever it moves.
using RowId = quint64;

/// A list of any length that has cells only for the rows near the screen, and measures a row only when it gets there.
/// What the customer is reading stays in place when rows come, go or change their length.
///
/// Changes take effect on the next turn of the event loop, so they may be made from inside a cell's own handler.
/// Its contents margins are the insets of its content.
class RecyclingList : public ScrollView {
    Q_OBJECT

public:
    class Source {
    public:
        virtual ~Source() = default;

        /// A row's height in a vertical list, its width in a horizontal one.
        virtual int lengthOfRow(RowId row) = 0;

        /// A cell from dequeue(), filled for that row.
        virtual QWidget *cellForRow(RecyclingList &list, RowId row) = 0;

        /// The cell is hidden, and waits to be reused.
        virtual void didEndDisplaying(QWidget * /*cell*/) {}

        /// Whether the row's cell, in a vertical list, reaches over the list's trailing inset to its edge: for a row
        /// that scrolls sideways and so runs on to the screen's side.
        virtual bool reachesTheTrailingEdge(RowId /*row*/) { return false; }
    };

    explicit RecyclingList(Source &source, Qt::Orientation orientation = Qt::Vertical, QWidget *parent = nullptr);

    void setSpacing(int spacing);

    /// How far beyond each edge rows are given cells.
    void setOverscan(int overscan) { m_overscan = overscan; }

    /// Replaces all rows, and forgets what was measured.
    void setRows(const QList<RowId> &rows);
    void insertRow(qsizetype index, RowId row);
    void removeRow(RowId row);

    /// Removes the first `count` rows at once, as when they are far above what is read, which stays in place.
    void removeFirstRows(qsizetype count);

    /// Measures the row again, and leaves its cell as it is.
    void resizeRow(RowId row);

    /// Measures the row again, and fills a cell for it anew.
    void reloadRow(RowId row);

    /// The same for every row, as when the width that they are laid out for changes.
    void reloadAll();

    /// Applies the changes now. Not from inside a cell's handler.
    void layoutIfNeeded();

    qsizetype rowCount() const { return std::ssize(m_rows); }

    /// How many rows, from the first, end more than `distance` above the top of the screen.
    qsizetype rowsFartherAbove(int distance);

    /// The rows that had cells at the last layout, in order.
    const QList<RowId> &displayedRows() const { return m_displayedRows; }

    /// Null unless the row is near the screen.
    QWidget *cellOf(RowId row) const { return m_cells.value(row); }

    void scrollToRow(RowId row, bool animated = false);

    /// Applies the changes and brings the row's top to the top, or the end into sight if that is nearer, before
    /// anything is drawn. Not from inside a cell's handler.
    void showRowNow(RowId row);

    /// A waiting cell of that type, or else a new one made from the arguments.
    template <class Cell, class... Arguments>
    Cell *dequeue(Arguments &&...arguments)
    {
        std::vector<QWidget *> &waiting = m_pool[typeid(Cell)];
        if (waiting.empty())
            return new Cell(std::forward<Arguments>(arguments)...);
        auto *cell = static_cast<Cell *>(waiting.back());
        waiting.pop_back();
        return cell;
    }

    /// How many cells of that type wait to be reused.
    template <class Cell>
    qsizetype waitingCount() const
    {
        const auto found = m_pool.find(typeid(Cell));
        return found == m_pool.end() ? 0 : std::ssize(found->second);
    }

    int contentLength() const override;

protected:
    void layOutContent() override;

private:
    struct Row {
        RowId id = 0;
        int length = 0;  ///< An estimate, or the length before a change, until it is measured.
        /// From the row's start to the end of the last row, spacing included. Rows that come, go or change below a
        /// row leave it as it is, so that older rows coming in above, a page at a time, cost what they are, however
        /// long the list below them.
        int tail = 0;
        bool isMeasured = false;
    };
    using Rows = std::vector<Row>;

    Rows::iterator find(RowId row);
    Rows::iterator firstEndingAfter(int position);
    int leadingInset() const;
    int startOf(const Row &row) const;
    /// Every row's tail, from the last row up.
    void stackFromEnd();
    /// The rows before `end` grow by that much, as when a row at `end` came or grew.
    void lengthenAbove(Rows::iterator end, int growth);
    std::span<Row> nearbyRows();
    bool measureNearbyRow();
    void placeCells();
    void recycle(RowId row);
    void setNeedsLayout();

    Source &m_source;
    int m_spacing = 0;
    int m_overscan = 0;
    Rows m_rows;
    QList<RowId> m_displayedRows;
    QHash<RowId, QWidget *> m_cells;
    std::vector<QWidget *> m_staleCells;  ///< Of rows that changed: recycled at the next layout.
    std::unordered_map<std::type_index, std::vector<QWidget *>> m_pool;
    bool m_needsLayout = false;
    bool m_isLayingOut = false;
};

}  // namespace kivra
