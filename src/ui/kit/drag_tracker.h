#pragma once

#include "platform/scheduler.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <QWindow>

class QMouseEvent;

namespace kivra {

class ScrollView;

/// Recognises a drag along a scroll view. It watches the whole window, so that a drag may begin on a button or a web
/// page, whose press it then cancels.
class DragTracker : public QObject {
    Q_OBJECT

public:
    /// How far a press travels, across and along together, before it is a drag and no longer a tap.
    static constexpr int threshold = 8;

    explicit DragTracker(ScrollView &view) : m_view(view) {}

    /// Null stops watching.
    void watch(QWindow *window);

signals:
    void pressed();
    void dragged(double distance);
    void released(double pointsPerMillisecond);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { idle, undecided, dragging };

    void press(const QMouseEvent &event);
    bool move(const QMouseEvent &event);
    void release();
    bool isDraggedFrom(QWidget *widget) const;
    double along(QPointF vector) const;

    ScrollView &m_view;
    QPointer<QWindow> m_window;
    QPointer<QWidget> m_pressedWidget;
    State m_state = State::idle;
    QPointF m_lastPoint;
    Duration m_lastMove{};
    double m_velocity = 0;
};

}  // namespace kivra
