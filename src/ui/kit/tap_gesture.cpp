/*
 * Turns a left press and release on a view into one call of an action. An event filter, which is a
 * child of the view and dies with it, does the work; `addTapGesture` finds it by name, so a view
 * has one at most.
 */
#include "ui/kit/tap_gesture.h"

#include <QMouseEvent>
#include <QWidget>

namespace kivra {

namespace {

class TapGesture : public QObject {
public:
    static constexpr auto name = "kivra.tap";

    explicit TapGesture(QWidget *view) : QObject(view), m_view(view)
    {
        setObjectName(name);
        view->installEventFilter(this);
    }

    std::function<void(QPoint)> action;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt reports the second press of a quick pair as a double click; without it the second tap
        // would be lost.
        const bool isPress = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (!isPress && event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_view->isEnabled())
            return false;
        event->accept();
        const QPoint point = mouse->position().toPoint();
        // A release counts only after a press seen here, and only within the view, so sliding off
        // cancels the tap.
        if (std::exchange(m_isPressed, isPress) && !isPress && m_view->rect().contains(point)) {
            const auto run = action;  // It may replace itself.
            run(point);
        }
        return true;
    }

private:
    QWidget *m_view;
    bool m_isPressed = false;
};

}  // namespace

void addTapGesture(QWidget *view, std::function<void(QPoint)> action)
{
    // The cast is unchecked: no other direct child may bear this name.
    auto *gesture = static_cast<TapGesture *>(view->findChild<QObject *>(TapGesture::name, Qt::FindDirectChildrenOnly));
    (gesture ? gesture : new TapGesture(view))->action = std::move(action);
}

}  // namespace kivra
