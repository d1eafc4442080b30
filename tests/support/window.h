/// A host window, and the customer's hands and eyes. Input goes in through the window, as real input does, so a view
/// that is covered or hidden cannot be reached.
#pragma once

#include "support/fixture.h"

#include <QWidget>

#include <memory>

namespace kivra::test {

/// A shown and active 375 × 812 window.
std::unique_ptr<QWidget> makeWindow(QSize size = {375, 812});

/// The visible views of a type, in the order of their creation.
template <class View>
QList<View *> visibleViews(const QWidget *root)
{
    QList<View *> found;
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (auto *view = dynamic_cast<View *>(child); view && child->isVisible())
            found << view;
    }
    return found;
}

/// The last visible view of a type, or null.
template <class View>
View *visibleView(const QWidget *root)
{
    const QList<View *> found = visibleViews<View>(root);
    return found.isEmpty() ? nullptr : found.last();
}

/// The lowest visible view whose accessible name is that text, a button before a label; or null.
QWidget *findView(const QWidget *root, const QString &name);

/// The texts of the visible labels and buttons, from top to bottom.
QStringList visibleTexts(const QWidget *root);

/// Scrolls each scroll view around the view until that point of it is inside, as a click does first.
void scrollIntoView(QWidget *view, QPoint point);

/// Each of these fails the test when it is given no view. A view inside a scroll view is scrolled to first.
void click(QWidget *view, std::optional<QPoint> point = {});
void click(const QWidget *root, const QString &name);
void doubleClick(QWidget *view);
void drag(QWidget *view, QPoint distance);
void wheel(QWidget *view, QPoint notches);  ///< Negative y goes down the content, negative x to the right.

/// These go to whatever has the focus. Text beyond ASCII is committed as an input method does.
void type(const QString &text);
void compose(const QString &unfinishedText);
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

/// How long the GUI thread went without turning its event loop while the probe lived: the longest that input would
/// have waited for the chat. A stall is counted in real time, less the time that the thread spent waiting for a core
/// meanwhile, so that it is the chat's own (work, or waiting for a file, a lock or a process) and other programs'
/// load on the machine does not lengthen it.
class StallProbe {
public:
    StallProbe();
    ~StallProbe();
    Q_DISABLE_COPY_MOVE(StallProbe)

    Duration longest() const;

    /// The same in real time, the machine's load included.
    Duration longestWall() const;

    /// The most processor time that the GUI thread spent between two turns of its event loop: what the window itself
    /// made input wait, whatever else the machine was doing.
    Duration longestWork() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// How many times longer than a typical desktop this process takes for a fixed piece of the chat's own kind of work,
/// at least 1: decoding replies with the strict codec and laying out their text, timed in the GUI thread's processor
/// time once per process. A build that checks every memory access, or a slower machine, has its bounds stretched by
/// as much as it slows that work, whatever the other processes of the machine are doing.
double machineSlowdown();

/// The window answers input within this: the most that the GUI thread may work between two turns of its loop.
Duration workBound();
/// The most that the GUI thread may go without turning its loop, waiting for a core aside (`StallProbe::longest()`).
Duration stallBound();

/// Saves `gallery/<name>.png` in the build folder. Fails when a text is cut off or elided, has a frame without room,
/// runs into another text or over artwork outside the room that it leaves, parts a figure from its unit or leaves one
/// character or emoji alone on its last line; when a named image was missing, nothing is drawn, or a sheet, card or
/// page shows nothing in its body.
void expectWellDrawn(const Fixture &fixture, QWidget *view, const QString &name);
/// What expectWellDrawn finds wrong with the picture of the view, one line per fault.
QStringList drawingFaults(QWidget *view, const QImage &picture);

}  // namespace kivra::test
