/*
 * Turns a finished menu plan into widgets, and taps on them into signals. The plan is computed
 * once, in the constructor, and the rest of the code reads it. A fixed arrangement gets its cells
 * there and then; otherwise a recycling list asks back for row lengths and cells. Both paths end
 * in the same fill step, so a lasting cell and a recycled one look and report alike.
 */
#include "ui/input/kivra_menu_view.h"

#include "ui/input/oval_button.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/stack.h"

#include <numeric>

namespace kivra {

namespace {

constexpr int pillRadius = KivraMenuViewLayout::buttonHeight / 2;

}  // namespace

KivraMenuView::KivraMenuView(const MenuType &menuType, QWidget *parent)
    : Box(parent), m_menuType(menuType), m_plan(planMenu(menuType))
{
    setBackgroundColor(m_plan.background);
    resize(m_plan.size);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Fixed items are lasting children at their planned origins, with no layout over them; the
    // early return leaves m_collectionView null.
    if (m_plan.arrangement == MenuArrangement::fixed) {
        for (int row = 0; row < m_plan.items.size(); ++row) {
            const MenuItem &item = m_plan.items[row];
            fill(new OvalButtonCell(this), item, row)->setGeometry({item.origin, item.size});
        }
        return;
    }
    m_collectionView =
        new RecyclingList(*this, m_plan.arrangement == MenuArrangement::row ? Qt::Horizontal : Qt::Vertical);
    m_collectionView->setContentsMargins(m_plan.insets);
    m_collectionView->setSpacing(m_plan.spacing);
    m_collectionView->setShowsScrollBar(m_plan.showsScrollBar);
    QList<RowId> rows(m_plan.items.size());
    // A row id is the item's index in the plan, which is how lengthOfRow() and cellForRow() find
    // the item again.
    std::iota(rows.begin(), rows.end(), 0);
    m_collectionView->setRows(rows);
    setLayout(column({m_collectionView}));
}

int KivraMenuView::lengthOfRow(RowId row)
{
    const QSize size = m_plan.items.value(static_cast<qsizetype>(row)).size;
    return m_plan.arrangement == MenuArrangement::row ? size.width() : size.height();
}

QWidget *KivraMenuView::cellForRow(RecyclingList &list, RowId row)
{
    const MenuItem item = m_plan.items.value(static_cast<qsizetype>(row));
    QWidget *cell = item.isSuggestion ? static_cast<QWidget *>(list.dequeue<AutoCompleteCollectionViewCell>())
                                      : list.dequeue<OvalButtonCell>();
    return fill(cell, item, static_cast<int>(row));
}

QWidget *KivraMenuView::fill(QWidget *cell, const MenuItem &item, int row)
{
    // The class of the cell decides here, not the item's flag. The static_cast below therefore
    // relies on callers passing one of these two classes.
    if (auto *suggestion = dynamic_cast<AutoCompleteCollectionViewCell *>(cell)) {
        suggestion->config(item.title, m_plan.keyword);
        suggestion->contentClickHandler = [this](const QString &text) { emit didSelectAutoComplete(text); };
        return suggestion;
    }
    auto *pill = static_cast<OvalButtonCell *>(cell);
    pill->config(item.title, palette::Contents::bgGreen, pillRadius, row);
    pill->setButtonSize(item.size);
    // Assigning the handler replaces the one from the cell's earlier use, so a recycled pill
    // reports once. The tag leads choose() back to the item.
    pill->buttonClicked = [this](OvalButtonView *button) { choose(button->tag()); };
    return pill;
}

bool KivraMenuView::focusNextPrevChild(bool next)
{
    // Recycled cells need not be created in reading order, so the order is taken afresh from
    // positions: top to bottom, then left to right.
    QList<Button *> order = findChildren<Button *>();
    order.removeIf(
        [this](const Button *item) { return !item->isVisibleTo(this) || !(item->focusPolicy() & Qt::TabFocus); });
    const auto place = [this](const Button *item) {
        const QPoint corner = item->mapTo(this, QPoint());
        return std::pair(corner.y(), corner.x());
    };
    std::ranges::sort(order, {}, place);
    QWidget *focused = window()->focusWidget();
    const qsizetype current = order.indexOf(focused);
    // With three buttons and focus on index 2, Tab wants 3, which is out of range, so the base
    // class moves focus on. If focus is inside the menu but on none of these buttons, Tab starts
    // at the first and Backtab at the last.
    const qsizetype wanted = current >= 0                       ? current + (next ? 1 : -1)
                             : focused && isAncestorOf(focused) ? (next ? 0 : order.size() - 1)
                                                                : -1;
    if (wanted < 0 || wanted >= order.size())
        return Box::focusNextPrevChild(next);
    order[wanted]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void KivraMenuView::choose(int row)
{
    // Only links report: the fixed titles of a menu of changes are shown and nothing more.
    if (const std::optional<DorvelLinkList> link = m_plan.items.value(row).link)
        emit didSelectLinkList(*link);
}

}  // namespace kivra
