/*
 * Turns a window's mouse events into drags along one scroll view. A press on something that view
 * may be dragged from leaves the state undecided, and the first move that goes far enough settles
 * it as a drag or as none until the next press. During a drag the moves are kept from the window
 * and reported as distances, and the release reports a velocity.
 */
#include "ui/kit/drag_tracker.h"

#include "platform/platform.h"
#include "ui/kit/scroll_view.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

namespace kivra {

namespace {

/// A pointer that rested this long before it was lifted flings nothing.
constexpr Duration restTime = 80ms;

/// A release far outside ends a press without a click.
void cancelPress(QWidget *widget)
{
    const QPointF nowhere(-10'000, -10'000);
    QMouseEvent release(QEvent::MouseButtonRelease, nowhere, nowhere, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Sent straight to the widget and not through the window, so eventFilter does not see it and
    // the drag goes on.
    QCoreApplication::sendEvent(widget, &release);
}

}  // namespace

void DragTracker::watch(QWindow *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    m_state = State::idle;
    if (m_window)
        m_window->installEventFilter(this);
}

bool DragTracker::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        press(*static_cast<QMouseEvent *>(event));
    else if (event->type() == QEvent::MouseMove)
        return move(*static_cast<QMouseEvent *>(event));
    else if (event->type() == QEvent::MouseButtonRelease)
        release();
    return false;
}

void DragTracker::press(const QMouseEvent &event)
{
    m_pressedWidget = m_view.window()->childAt(event.position().toPoint());
    m_lastPoint = event.position();
    m_lastMove = platform().scheduler->elapsed();
    m_velocity = 0;
    m_state = event.button() == Qt::LeftButton && isDraggedFrom(m_pressedWidget) ? State::undecided : State::idle;
    if (m_state == State::undecided)
        emit pressed();
}

bool DragTracker::move(const QMouseEvent &event)
{
    // While undecided, m_lastPoint is still the press, so the first distance reported covers the
    // whole way from there.
    const QPointF travel = event.position() - m_lastPoint;
    if (m_state == State::undecided && travel.manhattanLength() >= threshold) {
        // For a vertical view, a travel of (3, 6) is a drag, as 12 > 9; (6, 3) is not, as 6 < 9.
        // An exact diagonal is not one either.
        m_state = 2 * std::abs(along(travel)) > travel.manhattanLength() ? State::dragging : State::idle;
        if (m_state == State::dragging && m_pressedWidget)
            cancelPress(m_pressedWidget);
    }
    if (m_state != State::dragging)
        return false;

    const Duration now = platform().scheduler->elapsed();
    // Two moves at the same clock reading would divide by zero, so the velocity then stays as it
    // was. The newest move weighs 0.6: from 1, a move at 2 gives 1.6.
    if (now > m_lastMove)
        m_velocity = std::lerp(m_velocity, along(travel) / (now - m_lastMove).count(), 0.6);
    m_lastPoint = event.position();
    m_lastMove = now;
    emit dragged(along(travel));
    return true;
}

void DragTracker::release()
{
    if (std::exchange(m_state, State::idle) == State::dragging)
        emit released(platform().scheduler->elapsed() - m_lastMove < restTime ? m_velocity : 0);
}

bool DragTracker::isDraggedFrom(QWidget *widget) const
{
    // The innermost view that can scroll in this orientation gets the drag; one inside it with
    // nothing to scroll is passed over.
    for (; widget; widget = widget->parentWidget()) {
        if (widget->inherits("QLineEdit") || widget->inherits("QTextEdit") ||
            widget->property(ScrollView::keepsDrags).toBool())
            return false;
        const auto *view = qobject_cast<ScrollView *>(widget);
        if (view && view->orientation() == m_view.orientation() && view->canScroll())
            return view == &m_view;
    }
    return false;
}

double DragTracker::along(QPointF vector) const
{
    return m_view.orientation() == Qt::Vertical ? vector.y() : vector.x();
}

}  // namespace kivra
