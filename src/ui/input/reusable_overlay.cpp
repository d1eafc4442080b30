/*
 * Shows, resizes and hides an overlay that outlives each showing. present() remembers the window's
 * focus, moves the event filter to a new parent and covers it; the filter then follows the
 * parent's size. Escape and taps go to the subclass's leave(), while dismiss() does the hiding.
 */
#include "ui/input/reusable_overlay.h"

#include "ui/kit/tap_gesture.h"

#include <QKeyEvent>

namespace kivra {

ReusableOverlay::ReusableOverlay(QWidget *parent) : CustomView(parent)
{
    hide();
    addTapGesture(this, [this](QPoint) { leave(); });
}

void ReusableOverlay::present(QWidget *parent)
{
    m_previousFocus = parent->window()->focusWidget();
    if (parentWidget() != parent) {
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        setParent(parent);
        parent->installEventFilter(this);
    }
    setGeometry(parent->rect());
    show();
    raise();
    setFocus();
}

void ReusableOverlay::dismiss()
{
    const QWidget *focused = window()->focusWidget();
    // Worked out before hide(), which can itself move the focus. Focus that has gone to a widget
    // outside the overlay stays there.
    const bool holdsFocus = !focused || focused == this || isAncestorOf(focused);
    hide();
    if (holdsFocus && m_previousFocus && m_previousFocus->isVisible())
        m_previousFocus->setFocus();
}

void ReusableOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        leave();
    else
        CustomView::keyPressEvent(event);
}

bool ReusableOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return CustomView::eventFilter(watched, event);
}

}  // namespace kivra
