/*
 * Runs timed changes of a widget's geometry and opacity, and ends interaction with views on their
 * way out. Each widget gets one hidden child object that holds an Animation for either property,
 * so a move and a fade can overlap while a new move replaces only the old move. Animation derives
 * its progress from the scheduler's clock rather than from a count of frames, so late ticks do not
 * lengthen a run. A run that is replaced or stopped still has its completion called.
 */
#include "ui/kit/animation.h"

#include "platform/platform.h"
#include "ui/kit/box.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kivra {

namespace {

/// The animations of one view, which die with it.
class ViewAnimations : public QObject {
public:
    static ViewAnimations &of(QWidget *view)
    {
        static const QString name = "kivra.animations";
        QObject *found = view->findChild<QObject *>(name, Qt::FindDirectChildrenOnly);
        if (!found) {
            found = new ViewAnimations;
            found->setParent(view);
            found->setObjectName(name);
        }
        // The class has no meta-object to check against, so the cast rests on the name: no other
        // direct child may carry it.
        return static_cast<ViewAnimations &>(*found);
    }

    Animation geometry;
    Animation opacity;
};

double opacityOf(const QWidget *view)
{
    const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    return view->isHidden() ? 0 : effect ? effect->opacity() : 1;
}

void applyOpacity(QWidget *view, double opacity)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (opacity <= 0 || opacity >= 1) {
        view->setGraphicsEffect(nullptr);  // An effect costs an off-screen copy at every paint.
    } else {
        // A widget holds a single graphics effect, so setting this one deletes an effect of
        // another kind.
        if (!effect)
            view->setGraphicsEffect(effect = new QGraphicsOpacityEffect(view));
        effect->setOpacity(opacity);
    }
    view->setVisible(opacity > 0);
    if (const auto *surface = dynamic_cast<const Surface *>(view))
        surface->updateShadow();  // Qt repaints the view alone, and its shadow lies around it.
}

}  // namespace

void Animation::start(Duration duration, const Step &step, Callback completion, const QEasingCurve &curve,
                      Duration ahead)
{
    stop();
    m_completion = std::move(completion);
    ahead = std::clamp(ahead, 0ms, duration);
    // A duration of zero ends here: the last step and the completion both run before start()
    // returns.
    if (duration <= ahead) {
        step(1);
        stop();
        return;
    }
    m_step = step;
    // A head start moves the beginning into the past. With 200 ms and 50 ms ahead, the first step
    // is at progress 0.25 before easing, and 150 ms remain.
    const Duration begin = platform().scheduler->elapsed() - ahead;
    m_timer.startRepeating(frameInterval, [this, duration, step, curve, begin] {
        const Duration elapsed = platform().scheduler->elapsed() - begin;
        if (elapsed < duration) {
            step(curve.valueForProgress(1.0 * elapsed / duration));
            return;
        }
        m_timer.stop();
        // Taken out before the last step, so that a step which starts or stops a run cannot set it
        // off a second time.
        const Callback finished = std::exchange(m_completion, {});
        step(1);
        if (finished)
            finished();
    });
    step(curve.valueForProgress(1.0 * ahead / duration));
}

void Animation::finish()
{
    if (!isRunning())
        return;
    m_timer.stop();
    const Callback finished = std::exchange(m_completion, {});
    std::exchange(m_step, {})(1);
    if (finished)
        finished();
}

// Leaves the view where the last step put it, unlike finish(), which jumps to the end.
void Animation::stop()
{
    m_timer.stop();
    while (const Callback completion = std::exchange(m_completion, {})) {
        completion();
        m_timer.stop();  // It may have started another run, which this call outranks.
    }
}

void animateGeometry(QWidget *view, const QRect &target, Duration duration, Callback completion)
{
    Animation &animation = ViewAnimations::of(view).geometry;
    // start() would stop the old run as well, but only after the starting geometry was read. Its
    // completion may move the view, so it has to run before that.
    animation.stop();
    const auto step = [view, from = view->geometry(), target](double progress) {
        // Each edge is rounded by itself, so an edge that is the same in both rectangles stays
        // still throughout.
        const auto between = [&](int start, int end) { return qRound(std::lerp(start, end, progress)); };
        view->setGeometry(
            QRect(QPoint(between(from.left(), target.left()), between(from.top(), target.top())),
                  QPoint(between(from.right(), target.right()), between(from.bottom(), target.bottom()))));
    };
    animation.start(duration, step, std::move(completion), QEasingCurve::OutCubic);
}

void animateOpacity(QWidget *view, double target, Duration duration, Callback completion)
{
    Animation &animation = ViewAnimations::of(view).opacity;
    animation.stop();
    const auto step = [view, from = opacityOf(view), target](double progress) {
        constexpr double faintest = 0.001;  // Shown from the first frame on, so that layouts make room for it.
        applyOpacity(view, std::max(std::lerp(from, target, progress), target > 0 ? faintest : 0));
    };
    animation.start(duration, step, std::move(completion));
}

void setOpacity(QWidget *view, double opacity)
{
    // Goes through the animation so that a fade in progress is stopped and cannot overwrite the
    // value at its next tick.
    animateOpacity(view, opacity, 0ms);
}

void setInteractive(QWidget *view, bool isInteractive)
{
    view->setAttribute(Qt::WA_TransparentForMouseEvents, !isInteractive);
    // The attribute holds back the mouse alone; a focused child would go on taking keys.
    if (QWidget *focused = QApplication::focusWidget(); !isInteractive && focused && view->isAncestorOf(focused))
        focused->clearFocus();
}

void removeFromSuperview(QWidget *view)
{
    if (!view)
        return;
    setInteractive(view, false);
    view->hide();
    // Deletion waits for the event loop, so a view may be removed from within its own handler.
    view->deleteLater();
}

}  // namespace kivra
