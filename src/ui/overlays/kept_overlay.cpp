/*
 * Shows and hides one lasting view, remembering which widget had the focus before it was shown so
 * that takeDown() can return it.
 */
#include "ui/overlays/kept_overlay.h"

#include "ui/kit/stack.h"

namespace kivra {

void KeptOverlay::present(QWidget *parent, bool takesFocus)
{
    // Only a fresh showing records the focus; a repeated call could otherwise record a widget
    // inside the overlay.
    if (!isPresented())
        m_previousFocus = parent->window()->focusWidget();
    if (parentWidget() != parent)
        setFullConstraints(this, parent)->activate();
    setGeometry(parent->rect());
    show();
    raise();
    if (takesFocus)
        setFocus();
}

void KeptOverlay::takeDown()
{
    if (!isPresented())
        return;
    // Read before hide(), which can itself move the focus. If the customer has since focused
    // something outside the overlay, that focus stays.
    const QWidget *focused = window()->focusWidget();
    const bool holdsFocus = !focused || focused == this || isAncestorOf(focused);
    hide();
    if (holdsFocus && m_previousFocus && m_previousFocus->isVisible())
        m_previousFocus->setFocus();
}

}  // namespace kivra
