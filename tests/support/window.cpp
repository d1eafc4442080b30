#include "support/window.h"

#include "base/json.h"
#include "support/paths.h"
#include "support/picture_check.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/scroll_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtTest/qtestspontaneevent.h>

#include <ctime>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace kivra::test {

namespace {

QPoint topLeftInWindow(const QWidget *view)
{
    return view->mapTo(view->window(), QPoint());
}

/// Whether a container that does not scroll hides a part of the label's text.
bool isCutByContainer(const Label &label)
{
    constexpr int tolerance = 3;
    const QRect ink = label.contentsRect().adjusted(tolerance, tolerance, -tolerance, -tolerance);
    for (const QWidget *container = label.parentWidget(); container && !qobject_cast<const ScrollView *>(container);
         container = container->parentWidget()) {
        if (ink.isValid() && !container->rect().contains(QRect(label.mapTo(container, ink.topLeft()), ink.size())))
            return true;
    }
    return false;
}

bool isBlank(const QImage &picture)
{
    QImage plain = picture;
    plain.fill(picture.pixel(0, 0));
    return plain == picture;
}

void sendToFocus(QEvent &event)
{
    ASSERT_TRUE(QApplication::focusWidget()) << "Nothing has the focus";
    QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
    pumpEvents();
}

}  // namespace

std::unique_ptr<QWidget> makeWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    return window;
}

void scrollIntoView(QWidget *view, QPoint point)
{
    for (QWidget *ancestor = view->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *scroller = qobject_cast<ScrollView *>(ancestor);
        const QPoint place = view->mapTo(ancestor, point);
        if (scroller && !scroller->rect().contains(place))
            scroller->scrollTo(scroller->offset() + (scroller->orientation() == Qt::Vertical ? place.y() : place.x()) -
                               scroller->viewportLength() / 2);
    }
}

QWidget *findView(const QWidget *root, const QString &name)
{
    const auto rank = [](const QWidget *view) {
        return std::pair(!dynamic_cast<const Label *>(view), topLeftInWindow(view).y());
    };
    QWidget *best = nullptr;
    for (QWidget *view : visibleViews<QWidget>(root)) {
        if (view->accessibleName() == name && (!best || rank(view) > rank(best)))
            best = view;
    }
    return best;
}

QStringList visibleTexts(const QWidget *root)
{
    QList<QWidget *> views = visibleViews<QWidget>(root);
    std::ranges::stable_sort(
        views, {}, [](const QWidget *view) { return std::pair(topLeftInWindow(view).y(), topLeftInWindow(view).x()); });
    QStringList texts;
    for (const QWidget *view : std::as_const(views)) {
        if (const auto *label = dynamic_cast<const Label *>(view))
            texts << label->text();
        else if (const auto *button = dynamic_cast<const Button *>(view))
            texts << button->title();
    }
    texts.removeAll(QString());
    return texts;
}

void click(QWidget *view, std::optional<QPoint> point)
{
    ASSERT_TRUE(view && view->isVisible()) << "No view to click";
    const QPoint place = point.value_or(view->rect().center());
    scrollIntoView(view, place);
    QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, {}, view->mapTo(view->window(), place));
    pumpEvents();
}

void click(const QWidget *root, const QString &name)
{
    QWidget *view = findView(root, name);
    ASSERT_TRUE(view) << "No view is named " << name << " among " << visibleTexts(root).join(" | ");
    click(view);
}

void doubleClick(QWidget *view)
{
    ASSERT_TRUE(view && view->isVisible()) << "No view to click";
    QTest::mouseDClick(view->window()->windowHandle(), Qt::LeftButton, {},
                       view->mapTo(view->window(), view->rect().center()));
    pumpEvents();
}

void drag(QWidget *view, QPoint distance)
{
    ASSERT_TRUE(view && view->isVisible()) << "No view to drag";
    constexpr int steps = 10;
    QWindow *window = view->window()->windowHandle();
    const QPoint start = view->mapTo(view->window(), view->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, start + distance * step / steps);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + distance);
    pumpEvents();
}

void wheel(QWidget *view, QPoint notches)
{
    ASSERT_TRUE(view && view->isVisible()) << "No view to scroll";
    const QPoint centre = view->rect().center();
    QWheelEvent event(view->mapTo(view->window(), centre), view->mapToGlobal(centre), {}, notches * 120, Qt::NoButton,
                      {}, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(view->window()->windowHandle(), &event);
    pumpEvents();
}

void type(const QString &text)
{
    if (std::ranges::any_of(text, [](QChar character) { return character.unicode() > 0x7E; })) {
        QInputMethodEvent event;
        event.setCommitString(text);
        sendToFocus(event);
        return;
    }
    ASSERT_TRUE(QApplication::focusWindow()) << "No window has the focus";
    for (const QChar character : text)
        QTest::keyClick(QApplication::focusWindow(), character == '\n' ? '\r' : character.toLatin1());
    pumpEvents();
}

void compose(const QString &unfinishedText)
{
    QInputMethodEvent event(unfinishedText, {});
    sendToFocus(event);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    ASSERT_TRUE(QApplication::focusWindow()) << "No window has the focus";
    QTest::keyClick(QApplication::focusWindow(), key, modifiers);
    pumpEvents();
}

void expectWellDrawn(const Fixture &fixture, QWidget *view, const QString &name)
{
    pumpEvents();
    const QImage picture = view->grab().toImage();
    QDir().mkpath(buildPath("gallery"));
    EXPECT_TRUE(picture.save(buildPath("gallery/" + name + ".png"))) << name;
    EXPECT_FALSE(isBlank(picture)) << name;
    EXPECT_THAT(fixture.consoleLog, Not(Contains(HasText("No image is named")))) << name;
    for (const QString &fault : drawingFaults(view, picture))
        ADD_FAILURE() << name << ": " << fault;
}

QStringList drawingFaults(QWidget *view, const QImage &picture)
{
    QStringList faults;
    for (const Label *label : visibleViews<Label>(view)) {
        if (label->text().isEmpty())
            continue;
        // A text that its view plans to show, in a frame that has no room at all: it is dropped without a word.
        if (label->width() <= 0 || label->height() <= 0)
            faults << "this text is dropped, its frame is empty: " + label->text();
        else if (label->isElided())
            faults << "this text is elided: " + label->text();
        else if (label->isClipped() || isCutByContainer(*label))
            faults << "this text is cut off: " + label->text();
    }
    faults << pictureFaults(view, picture);
    return faults;
}

namespace {

/// The processor time that this thread has used: it does not grow while the thread waits for a core.
qint64 threadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1'000;
}

/// The time that this thread has spent waiting on a run queue for a core, read from the kernel's figures for it: what
/// other programs' load adds to a stall, and the chat's own work or waiting does not. Opened on the thread measured.
class RunQueueWait {
public:
    RunQueueWait() : m_file(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
    ~RunQueueWait()
    {
        if (m_file >= 0)
            ::close(m_file);
    }
    Q_DISABLE_COPY_MOVE(RunQueueWait)

    /// In microseconds; always 0 where the kernel keeps no such figures, which leaves a stall as long as it lasted.
    qint64 microseconds() const
    {
        char text[96] = {};
        if (m_file < 0 || ::pread(m_file, text, sizeof text - 1, 0) <= 0)
            return 0;
        // "<time on a core> <time waiting for one> <slices>", in nanoseconds.
        const QList<QByteArray> fields = QByteArray(text).simplified().split(' ');
        return fields.size() >= 2 ? fields[1].toLongLong() / 1'000 : 0;
    }

private:
    int m_file;
};

}  // namespace

struct StallProbe::State {
    QTimer timer;
    QElapsedTimer clock;
    RunQueueWait queue;
    qint64 last = 0;  ///< Microseconds of the clock, at the last turn of the loop.
    qint64 lastQueued = queue.microseconds();
    qint64 longest = 0;
    qint64 longestWall = 0;
    qint64 lastWork = threadMicroseconds();
    qint64 longestWork = 0;

    qint64 now() const { return clock.nsecsElapsed() / 1'000; }
    /// The gap since the last turn, less what the thread spent waiting for a core meanwhile.
    qint64 ownGap(qint64 at, qint64 queued) const { return std::max<qint64>(0, (at - last) - (queued - lastQueued)); }
};

StallProbe::StallProbe() : m_state(std::make_unique<State>())
{
    State &state = *m_state;
    state.timer.setTimerType(Qt::PreciseTimer);
    state.timer.setInterval(5);
    QObject::connect(&state.timer, &QTimer::timeout, [&state] {
        const qint64 at = state.now();
        const qint64 queued = state.queue.microseconds();
        state.longest = std::max(state.longest, state.ownGap(at, queued));
        state.longestWall = std::max(state.longestWall, at - state.last);
        state.last = at;
        state.lastQueued = queued;
        const qint64 work = threadMicroseconds();
        state.longestWork = std::max(state.longestWork, work - state.lastWork);
        state.lastWork = work;
    });
    state.clock.start();
    state.timer.start();
}

StallProbe::~StallProbe() = default;

namespace {

/// What a typical desktop takes for one round of the work below, in an optimised build.
constexpr qint64 typicalRoundMicroseconds = 3'500;

/// Many short replies, each taken from text and decoded as the chat does with what a service sends.
qint64 oneRoundOfTheChatsWork(const QStringList &replies)
{
    const qint64 start = threadMicroseconds();
    for (const QString &reply : replies) {
        if (!json::parse(reply.toUtf8()).isObject())
            ADD_FAILURE() << "The measuring work went wrong";
    }
    return threadMicroseconds() - start;
}

}  // namespace

double machineSlowdown()
{
    static const double slowdown = [] {
        QStringList replies;
        for (int item = 0; item < 1'000; ++item)
            replies << QString(
                           R"({"type":"partial","signal":"","content":"我想查詢帳戶餘額與最近的交易","msg_id":"%1",)"
                           R"("score":0.875,"alternatives":[{"text":"我想查詢帳戶餘額","confidence":0.5}]})")
                           .arg(item);
        qint64 best = std::numeric_limits<qint64>::max();
        for (int round = 0; round < 5; ++round)  // The least of a few rounds: a moment without others on its core.
            best = std::min(best, oneRoundOfTheChatsWork(replies));
        return std::max(1.0, double(best) / typicalRoundMicroseconds);
    }();
    return slowdown;
}

Duration workBound()
{
    return Duration(qRound64(100 * machineSlowdown()));
}

Duration stallBound()
{
    return Duration(qRound64(300 * machineSlowdown()));
}

Duration StallProbe::longest() const
{
    // Up to the present, in case the stall has not ended with a tick yet.
    const qint64 sinceLast = m_state->ownGap(m_state->now(), m_state->queue.microseconds());
    return std::chrono::duration_cast<Duration>(std::chrono::microseconds(std::max(m_state->longest, sinceLast)));
}

Duration StallProbe::longestWall() const
{
    const qint64 sinceLast = m_state->now() - m_state->last;
    return std::chrono::duration_cast<Duration>(std::chrono::microseconds(std::max(m_state->longestWall, sinceLast)));
}

Duration StallProbe::longestWork() const
{
    const qint64 sinceLast = threadMicroseconds() - m_state->lastWork;
    return std::chrono::duration_cast<Duration>(std::chrono::microseconds(std::max(m_state->longestWork, sinceLast)));
}

}  // namespace kivra::test
