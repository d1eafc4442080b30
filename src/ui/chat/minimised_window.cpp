/*
 * Hides the views over the chat while the watched window is minimised and shows them again
 * afterwards. An event filter on the window spots the change, and the idle watchdog, told of both
 * directions, decides on the way back whether the views return.
 */
#include "ui/chat/minimised_window.h"

#include "conversation/idle_watchdog.h"

#include <QEvent>

namespace kivra {

MinimisedWindow::MinimisedWindow(IdleWatchdog &idle, std::function<QList<QWidget *>()> overChat, QObject *parent)
    : QObject(parent), m_idle(idle), m_overChat(std::move(overChat))
{}

void MinimisedWindow::watch(QWidget *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool MinimisedWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        const bool isMinimised = m_window->isMinimized();
        // A window state change also comes for maximising, for example; comparing with the stored
        // state lets only a real switch through.
        if (isMinimised != std::exchange(m_isMinimised, isMinimised)) {
            if (isMinimised) {
                hideViews();
                m_idle.willResignActive();
            } else if (!m_idle.didBecomeActive()) {
                // When didBecomeActive() answers true, the views stay hidden.
                showViewsAgain();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void MinimisedWindow::hideViews()
{
    for (QWidget *view : m_overChat()) {
        if (view && view->isVisible()) {
            view->hide();
            m_hidden << view;
        }
    }
}

void MinimisedWindow::showViewsAgain()
{
    // The exchange empties the list, so the next minimising starts afresh.
    for (const QPointer<QWidget> &view : std::exchange(m_hidden, {})) {
        if (view)
            view->show();
    }
}

}  // namespace kivra
