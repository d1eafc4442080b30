/*
 * Turns drags, wheel turns, keys, the thumb and keyboard focus into one offset along one axis.
 * Moves go through `moveTo` into `refresh`, which holds the offset within the content, has the
 * subclass lay out, moves the thumb and emits `scrolled`. Animated moves and flings share
 * `m_glide`, so a press, a wheel turn or a plain `scrollTo` stops whichever is under way.
 * `dragged` is separate: it marks moves that the customer makes, and not those that the program
 * asks for.
 */
#include "ui/kit/scroll_view.h"

#include "ui/kit/animation.h"
#include "ui/kit/drag_tracker.h"

#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kivra {

namespace {

constexpr int lineStep = 48;
// So a notch moves the content by 120 × 0.75 = 90 points.
constexpr double pointsPerWheelUnit = 0.75;  // A notch is 120 units.
constexpr Duration flingDuration = 900ms;
constexpr double slowestFling = 0.15;
constexpr double fastestFling = 8;
constexpr int revealMargin = 16;

}  // namespace

/// The thumb of a vertical view, which can be dragged.
class ScrollView::Bar : public QWidget {
public:
    // Without the property the view's tracker could take the thumb's drag for one of the content,
    // which moves the offset the other way.
    explicit Bar(ScrollView &view) : QWidget(&view), m_view(view) { setProperty(keepsDrags, true); }

    void follow()
    {
        constexpr int breadth = 10;
        constexpr int shortest = 32;
        setVisible(m_view.canScroll());
        // With nothing to scroll, `maximumOffset()` is 0 and the thumb's place below would divide
        // by it.
        if (!m_view.canScroll())
            return;
        // The thumb takes the viewport's share of the content: 600 of 2400 gives 600 × 600 / 2400
        // = 150. At offset 900 of 1800 its top is then 450 × 900 / 1800 = 225.
        const int length = std::max(qRound(1.0 * m_view.height() * m_view.height() / m_view.contentLength()), shortest);
        const int top = qRound(1.0 * (m_view.height() - length) * m_view.offset() / m_view.maximumOffset());
        setGeometry(m_view.width() - breadth, top, breadth, length);
        // Content put in later is a newer sibling and would otherwise cover the thumb.
        raise();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedPath(rect().adjusted(4, 3, -3, -3), capsule), palette::rgb(0x000000, 0.22));
    }

    void mousePressEvent(QMouseEvent *event) override { m_grip = event->position().y(); }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // The event's position is relative to the thumb, which itself moves, so `y()` brings it
        // into the view; the grip keeps the pressed point under the pointer.
        const double top = y() + event->position().y() - m_grip;
        // The inverse of `follow`: a top of 225 over 450 free points gives offset 900 of 1800. The
        // 1 avoids a division by zero when the thumb is as long as the view.
        m_view.scrollTo(qRound(top / std::max(m_view.height() - height(), 1) * m_view.maximumOffset()));
        emit m_view.dragged();
    }

    // QWidget's own handler would ignore the release, and so pass it on to the view.
    void mouseReleaseEvent(QMouseEvent *) override {}

private:
    ScrollView &m_view;
    double m_grip = 0;
};

ScrollView::ScrollView(Qt::Orientation orientation, QWidget *parent)
    : Box(parent), m_orientation(orientation), m_dragTracker(std::make_unique<DragTracker>(*this))
{
    setFocusPolicy(Qt::StrongFocus);
    connect(m_dragTracker.get(), &DragTracker::pressed, this, [this] { m_glide.stop(); });
    connect(m_dragTracker.get(), &DragTracker::dragged, this, [this](double distance) { dragBy(-distance); });
    connect(m_dragTracker.get(), &DragTracker::released, this, [this](double velocity) {
        // A cubic ease-out starts at three times its mean speed.
        if (std::abs(velocity) > slowestFling)
            glideBy(-std::clamp(velocity, -fastestFling, fastestFling) * flingDuration.count() / 3, flingDuration,
                    true);
    });
    // The tracker is the context, not `this`: it goes with the members, which ends the connection
    // before the base classes are torn down, when a focus change could still call `reveal`.
    connect(qApp, &QApplication::focusChanged, m_dragTracker.get(), [this](QWidget *, QWidget *now) { reveal(now); });
}

// Defined here since the `unique_ptr` needs the complete DragTracker, which the header only
// declares.
ScrollView::~ScrollView() = default;

int ScrollView::maximumOffset() const
{
    return std::max(contentLength() - viewportLength(), 0);
}

int ScrollView::viewportLength() const
{
    return m_orientation == Qt::Vertical ? height() : width();
}

void ScrollView::scrollTo(int offset, bool animated)
{
    m_glide.stop();
    if (animated)
        glideBy(std::clamp(offset, 0, maximumOffset()) - m_offset, standardDuration, false);
    else
        moveTo(offset);
}

void ScrollView::scrollToEnd(bool animated)
{
    // At most two viewports are glided through. From offset 0 with the end at 5000 and a viewport
    // of 600, the glide starts at 5000 - 1200 = 3800.
    const int distance = std::min(maximumOffset() - m_offset, 2 * viewportLength());
    m_glide.start(
        animated && distance > 0 ? standardDuration : 0ms,
        [this, distance](double progress) {
            // Rows are measured as they come into view, which moves the end.
            const int remaining = qRound(distance * (1 - progress));
            // Repeats until a pass leaves the end where it was; -1 is below any maximum, so there
            // is a first pass.
            for (int end = -1; end != maximumOffset();) {
                end = maximumOffset();
                moveTo(end - remaining);
            }
        },
        {}, QEasingCurve::OutCubic);
}

void ScrollView::scrollToStartOf(QWidget *view, bool animated)
{
    // The view may be deleted during the glide; the pointer then turns null.
    const QPointer<QWidget> target = view;
    const auto start = [this, target] {
        if (!target || !isAncestorOf(target))
            return m_offset;
        // Relative to the viewport, hence the offset added below: a view seen at 120 with offset
        // 300 starts at 420 in the content.
        const QPoint place = target->mapTo(this, QPoint());
        return m_offset + (m_orientation == Qt::Vertical ? place.y() : place.x());
    };
    m_glide.start(
        animated ? standardDuration : 0ms,
        [this, start, from = m_offset](double progress) {
            moveTo(qRound(std::lerp(double(from), double(std::clamp(start(), 0, maximumOffset())), progress)));
        },
        {}, QEasingCurve::OutCubic);
}

void ScrollView::setShowsScrollBar(bool shows)
{
    // Any bar from an earlier call is deleted first, so there is never more than one.
    delete std::exchange(m_bar, shows ? new Bar(*this) : nullptr);
    if (m_bar)
        m_bar->follow();
}

void ScrollView::refresh()
{
    // Laying out may change the content's length or shift the offset, so it repeats until a pass
    // leaves the offset alone. With a viewport of 600, content that shrinks from 2000 to 1900
    // takes the offset from 1400 to 1300 and is placed again. A subclass's `layOutContent` must
    // settle, or this never ends.
    for (int placed = -1; placed != m_offset;) {
        placed = m_offset = std::clamp(m_offset, 0, maximumOffset());
        layOutContent();
        m_offset = std::clamp(m_offset, 0, maximumOffset());
    }
    if (m_bar)
        m_bar->follow();
    update();
    if (!isGround())
        updateGround();
    // Recorded before the signal, so that a slot that scrolls again is compared with this offset.
    if (std::exchange(m_reportedOffset, m_offset) != m_offset)
        emit scrolled();
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    QPointF delta =
        event->pixelDelta().isNull() ? QPointF(event->angleDelta()) * pointsPerWheelUnit : event->pixelDelta();
    // Shift turns a plain wheel sideways; a delta that already has a sideways part is left as it
    // is.
    if (event->modifiers() & Qt::ShiftModifier && delta.x() == 0)
        delta = delta.transposed();
    // From here on, y is the distance along the view's own axis.
    if (m_orientation == Qt::Horizontal)
        delta = delta.transposed();
    // Movement mainly across the axis is ignored and so goes on to the parent. At either end the
    // event is still accepted, so an outer view does not start to move.
    event->setAccepted(std::abs(delta.y()) > std::abs(delta.x()) && canScroll());
    if (event->isAccepted()) {
        m_glide.stop();
        dragBy(-delta.y());
    }
}

void ScrollView::keyPressEvent(QKeyEvent *event)
{
    const bool isVertical = m_orientation == Qt::Vertical;
    // One line of the old page stays in sight: 600 gives 552. A very short view still moves by a
    // line.
    const int page = std::max(viewportLength() - lineStep, lineStep);
    const int key = event->key();
    event->setAccepted(canScroll());
    if (key == (isVertical ? Qt::Key_Down : Qt::Key_Right))
        scrollTo(m_offset + lineStep);
    else if (key == (isVertical ? Qt::Key_Up : Qt::Key_Left))
        scrollTo(m_offset - lineStep);
    else if (isVertical && (key == Qt::Key_PageDown || key == Qt::Key_PageUp))
        scrollTo(m_offset + (key == Qt::Key_PageDown ? page : -page));
    else if (key == Qt::Key_Home)
        scrollTo(0);
    else if (key == Qt::Key_End)
        scrollToEnd();
    else
        event->ignore();
    if (event->isAccepted())
        emit dragged();
}

void ScrollView::resizeEvent(QResizeEvent *)
{
    refresh();
}

void ScrollView::showEvent(QShowEvent *)
{
    // Taken on each showing, since `windowHandle()` is null until the native window exists.
    m_dragTracker->watch(window()->windowHandle());
    refresh();
}

void ScrollView::hideEvent(QHideEvent *)
{
    m_dragTracker->watch(nullptr);
}

void ScrollView::moveTo(int offset)
{
    // Any value will do, as `refresh` clamps it. The glide is not stopped here, because its own
    // steps come this way.
    m_offset = offset;
    refresh();
}

void ScrollView::dragBy(double distance)
{
    double whole = 0;
    // Offsets are whole, so the fraction waits for the next call: 0.6 twice moves by 0, then by 1,
    // and keeps 0.2.
    m_dragRemainder = std::modf(m_dragRemainder + distance, &whole);
    moveTo(m_offset + static_cast<int>(whole));
    emit dragged();
}

void ScrollView::glideBy(double distance, Duration duration, bool isDrag)
{
    // By steps and not towards an offset, since the offset shifts when rows above are measured.
    m_glide.start(
        duration,
        [this, distance, isDrag, covered = std::make_shared<int>(0)](double progress) {
            const int reached = qRound(distance * progress);
            // Each step is the difference of two rounded totals, so rounding never adds up: 30 and
            // then 50 covered gives a step of 20. The total sits behind a pointer since the lambda
            // cannot change its own captures.
            const int step = reached - std::exchange(*covered, reached);
            isDrag ? dragBy(step) : moveTo(m_offset + step);
        },
        {}, QEasingCurve::OutCubic);
}

void ScrollView::reveal(QWidget *focused)
{
    // Focus given by a click must not move the content from under the pointer.
    const bool isByPointer =
        QApplication::mouseButtons() != Qt::NoButton || !window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (!focused || focused == this || isByPointer || !isAncestorOf(focused))
        return;
    QRect frame(focused->mapTo(this, QPoint()), focused->size());
    if (m_orientation == Qt::Horizontal)
        frame = QRect(frame.topLeft().transposed(), frame.size().transposed());
    // Above the viewport, a top of -30 scrolls by -46. Below one of 600, a bottom of 650 scrolls
    // by 66, but never by more than the view's top, so the start of a tall view stays in sight.
    if (frame.top() < 0)
        scrollTo(m_offset + frame.top() - revealMargin);
    else if (frame.bottom() >= viewportLength())
        scrollTo(m_offset + std::min(frame.bottom() - viewportLength() + revealMargin, frame.top()));
}

ContentScrollView::ContentScrollView(Qt::Orientation orientation, QWidget *parent)
    : ScrollView(orientation, parent), m_content(new QWidget(this))
{}

int ContentScrollView::contentLength() const
{
    if (orientation() == Qt::Horizontal)
        return m_content->sizeHint().width();
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width()) : m_content->sizeHint().height();
}

void ContentScrollView::replaceContent(QLayout *layout)
{
    auto *content = new QWidget;  // Not shown yet, so its rows are not shown one by one on later turns of the loop.
    content->setLayout(layout);
    content->setParent(this);
    removeFromSuperview(std::exchange(m_content, content));
    content->show();
    layout->activate();  // The rows, shown with it, take their places now.
    refresh();
}

void ContentScrollView::layOutContent()
{
    // Shorter content is stretched to the viewport; longer content is moved back by the offset, so
    // at 200 it starts at -200.
    const int length = std::max(contentLength(), viewportLength());
    m_content->setGeometry(orientation() == Qt::Vertical ? QRect(0, -offset(), width(), length)
                                                         : QRect(-offset(), 0, length, height()));
}

bool ContentScrollView::event(QEvent *event)
{
    // The content may now ask for another length, so the offset is checked anew and the layout
    // around this view hears of the new size hint.
    if (event->type() == QEvent::LayoutRequest) {
        refresh();
        updateGeometry();
    }
    return ScrollView::event(event);
}

}  // namespace kivra
