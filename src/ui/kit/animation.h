#pragma once

#include "platform/scheduler.h"

#include <QEasingCurve>
#include <QRect>

class QWidget;

namespace kivra {

inline constexpr Duration frameInterval = 16ms;
inline constexpr Duration standardDuration = 300ms;

/// Drives one value from 0 to 1. Its completion always runs, once: at the end, or as soon as the animation is stopped
/// or replaced. Only destroying the animation, which means that its owner is gone, drops it.
class Animation {
public:
    using Step = std::function<void(double progress)>;

    /// Calls `step` at once and then at every frame. Without a duration it completes before it returns. A run that
    /// starts `ahead` is that far along at once: an entrance that would show nothing in its first frame is on its way
    /// in it.
    void start(Duration duration, const Step &step, Callback completion = {},
               const QEasingCurve &curve = QEasingCurve::InOutQuad, Duration ahead = 0ms);

    /// Leaves the value where it is.
    void stop();

    /// Brings the value to its end now, and completes.
    void finish();

    bool isRunning() const { return m_timer.isActive(); }

private:
    Timer m_timer;
    Step m_step;
    Callback m_completion;
};

/// Moves and resizes a view, replacing any such move that is under way.
void animateGeometry(QWidget *view, const QRect &target, Duration duration, Callback completion = {});

/// Fades a view, replacing any fade that is under way. It is hidden at opacity 0 and shown at any other.
void animateOpacity(QWidget *view, double target, Duration duration, Callback completion = {});

void setOpacity(QWidget *view, double opacity);

/// Lets clicks pass through a view and takes the focus from it: for a view that is on its way out.
void setInteractive(QWidget *view, bool isInteractive);

/// Hides a view now and deletes it once its own handlers have returned. Null is ignored.
void removeFromSuperview(QWidget *view);

}  // namespace kivra
