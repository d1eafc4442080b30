#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kivra {

class IdleWatchdog;

/// What minimising the host's window does to the chat. Leaving the foreground is minimising the window; losing the
/// focus to another window is not. A minimised window may still be pictured by the desktop, so what lies over the
/// chat leaves it meanwhile, and only what was shown comes back; the idle watchdog hears of both.
class MinimisedWindow : public QObject {
public:
    /// `overChat` names the views that lie over the chat, any of them null.
    MinimisedWindow(IdleWatchdog &idle, std::function<QList<QWidget *>()> overChat, QObject *parent);

    /// Follows the window's state from now on.
    void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hideViews();
    void showViewsAgain();

    IdleWatchdog &m_idle;
    std::function<QList<QWidget *>()> m_overChat;
    QPointer<QWidget> m_window;
    bool m_isMinimised = false;
    QList<QPointer<QWidget>> m_hidden;
};

}  // namespace kivra
