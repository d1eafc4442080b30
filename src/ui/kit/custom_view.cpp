/*
 * Overlay views that take the focus when shown, hand it back when removed, and hold Tab and
 * pointer events while they are up. showOver notes who had the focus and remove reads that note,
 * so the two work as a pair. Tab goes through focusNextPrevChild to cycleFocusWithin, which builds
 * the order afresh from the present geometry at each key press and so keeps no list that could go
 * stale.
 */
#include "ui/kit/custom_view.h"

#include "ui/kit/animation.h"
#include "ui/kit/stack.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace kivra {

namespace {

/// Appends what Tab can reach, reading from top to bottom and left to right. A view on top of all hides the rest.
void collectFocusable(QWidget *container, QWidgetList &found)
{
    QWidgetList children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    children.removeIf([](const QWidget *child) {
        return !child->isVisible() || !child->isEnabled() || child->isWindow() || child->size().isEmpty() ||
               child->testAttribute(Qt::WA_TransparentForMouseEvents);
    });
    // Qt lists children in stacking order, so the search from the back meets the topmost
    // CustomView first.
    const auto cover = std::find_if(children.rbegin(), children.rend(),
                                    [](QWidget *child) { return dynamic_cast<CustomView *>(child); });
    if (cover != children.rend())
        children.erase(children.begin(), std::prev(cover.base()));

    // Views that overlap vertically share a line, which is read from its left.
    std::ranges::stable_sort(children, {}, &QWidget::y);
    // A line takes in every child whose top is not below the middle of its first one: after a
    // child at y 0 and 40 high, one at y 19 joins the line and one at y 20 starts the next.
    for (auto line = children.begin(); line != children.end();) {
        const int bottom = (*line)->geometry().center().y();
        const auto end = std::find_if(line + 1, children.end(), [&](QWidget *child) { return child->y() > bottom; });
        std::stable_sort(line, end, [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        line = end;
    }
    for (QWidget *child : std::as_const(children)) {
        if (child->focusPolicy() & Qt::TabFocus && !child->focusProxy())
            found << child;
        collectFocusable(child, found);
    }
}

}  // namespace

CustomView::CustomView(QWidget *parent) : Box(parent)
{
    setCarriesShadows(true);
    setFocusPolicy(Qt::ClickFocus);
}

void CustomView::showOver(QWidget *parent)
{
    // Must be read before setFocus() below, or the view would note itself.
    m_previousFocus = parent->window()->focusWidget();
    setFullConstraints(this, parent)->activate();
    show();
    raise();
    setFocus();
}

void CustomView::remove()
{
    const QWidget *focused = window()->focusWidget();
    // Focus that has meanwhile gone to a widget outside this view is left where it is.
    const bool holdsFocus = !focused || focused == this || isAncestorOf(focused);
    if (holdsFocus && m_previousFocus && m_previousFocus->isVisible())
        m_previousFocus->setFocus();
    else if (holdsFocus && parentWidget())
        parentWidget()->setFocus();
    removeFromSuperview(this);
}

bool CustomView::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        m_escapeControl && m_escapeControl->isVisibleTo(this) && m_escapeControl->isEnabled()) {
        m_escapeControl->click();
        return true;
    }
    const bool handled = Box::event(event);
    if (!event->isPointerEvent() || !isEnabled())
        return handled;
    const QEvent::Type type = event->type();
    // Qt passes an ignored mouse or wheel event on to the parent widget, so accepting it ends its
    // way here, whatever the base class made of it.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick ||
        type == QEvent::Wheel)
        event->accept();
    return handled;
}

bool CustomView::focusNextPrevChild(bool next)
{
    cycleFocusWithin(this, next);
    return true;
}

void cycleFocusWithin(QWidget *container, bool next)
{
    QWidgetList order;
    collectFocusable(container, order);
    if (!next)
        std::ranges::reverse(order);
    if (order.isEmpty())
        return;
    // indexOf gives -1 when the focus is on the container itself, so the step lands on entry 0.
    // With three entries and the last focused, (2 + 1) % 3 wraps to 0.
    const qsizetype current = order.indexOf(container->window()->focusWidget());
    order[(current + 1) % order.size()]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

}  // namespace kivra
