#pragma once

// What every measurement of the benchmark needs: an application that sees each frame, the chat in a host window,
// the saved history it restores, and the figures of the process.

#include "bank/stand_in_bank.h"
#include "bench/report.h"
#include "conversation/chat_history.h"

#include <QApplication>
#include <QJsonArray>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace kivra {
class NavigationController;
class ViewController;
}  // namespace kivra

namespace kivra::bench {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

inline double msSince(Clock::time_point start)
{
    return Milliseconds(Clock::now() - start).count();
}

/// A QApplication that notes which widgets each frame painted and when the frame was done.
class BenchApplication final : public QApplication {
public:
    BenchApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    /// Runs after each frame, with the widgets that it painted.
    std::function<void(const std::vector<QWidget *> &painted)> onFrame;
    /// Runs after each event that the event loop hands out, painting or not, with the time that its handling began.
    std::function<void(Clock::time_point began)> afterEvent;

    /// While it is above zero, what is painted is not a frame: the bench itself is drawing a widget to look at it.
    int quiet = 0;
    /// How long the bench has spent drawing widgets to look at them.
    double lookingMs = 0;

    /// How long each frame took, from its start to the end of the flush, while recordsFrameCosts is set: kept for
    /// every frame of a whole run, the list would itself grow the memory that the rounds measure.
    std::vector<double> frameCosts;
    bool recordsFrameCosts = false;

private:
    int m_depth = 0;
    std::vector<QWidget *> m_painted;
    Clock::time_point m_frameStart;
};

BenchApplication &app();

/// The processor time that this thread has used: unlike the clock, it does not run while other programs have the
/// processor.
double threadCpuMs();

/// Turns the event loop until the condition holds; false after the patience.
bool waitUntil(const std::function<bool()> &condition, Milliseconds patience = std::chrono::seconds(30));

/// Turns the event loop for that long.
void pumpFor(Milliseconds span);

/// Turns the event loop until the next frame that paints the view or one inside it, and answers when that frame was
/// done; nothing after the patience.
std::optional<Clock::time_point> waitForPaint(const std::function<bool(QWidget *painted)> &isWanted,
                                              Milliseconds patience = std::chrono::seconds(30));

/// Whether the widget is the view or lies inside it.
bool isWithin(const QWidget *widget, const QWidget *view);

/// Whether the whole of the widget is on screen: inside its window and inside every view around it, which clip it.
bool isWhollyShown(const QWidget *widget);

/// Draws the widget as it stands (a web view with its page) and answers the share of its pixels that are not its
/// background, the colour that most of them have: 0 for a blank view. The drawing is not counted as a frame.
double inkShare(QWidget *widget);

/// A view counts as showing content from this share of ink: a line of text in a web row is several times more.
inline constexpr double leastInk = 0.002;

/// Writes a picture of the widget to the folder that KIVRA_BENCH_PICTURES names, if it names one.
void keepPicture(QWidget *widget, const QString &name);

/// One saved envelope of history.
using Envelope = ChatHistory::Envelope;

/// How a host begins.
struct HostSetup {
    /// A bank that runs elsewhere; without one the host runs one of its own.
    QString bankUrl;
    QByteArray rootPem;
    /// A host window shows a line of text of its own, as a bank's app does. Without it the chat is the first to lay out
    /// text, and pays for reading the system's fonts.
    bool showsText = true;
    /// The host adds the stand-in bank's root to what Qt trusts, which costs it the start of Qt's TLS; a bank's app,
    /// whose bank has a public certificate, does nothing of the kind.
    bool trustsBank = true;
    /// A customer who has chatted before: the folder that `prepareReturningCustomer()` wrote before this process
    /// began, with the app's bundle and the stored history in it.
    QString returningCustomer;
};

/// Writes what a returning customer's app holds on disk before it starts: the bundle with the bank's pinned root, and
/// the stored history.
void prepareReturningCustomer(const QString &folder, const bank::StandInBank &bank, const QList<Envelope> &history);

/// The library's world for a benchmark: a shown host window, stores of its own, and the settings of one customer
/// talking to the stand-in bank.
class Host {
public:
    explicit Host(const HostSetup &setup = {});
    ~Host();

    /// Puts the envelopes where the next chat of this customer finds them, and lets go of them.
    void saveHistory(QList<Envelope> envelopes);

    /// activeSDK(), as the host does it.
    void open();
    /// closeSDK(), until it has completed.
    void close();

    /// The chat screen while it is shown.
    ViewController *chat() const;
    /// What slides the chat in and out, while it is shown.
    NavigationController *navigation() const;

    QWidget &window() { return *m_window; }
    bank::StandInBank *bank() { return m_bank.get(); }

private:
    std::unique_ptr<bank::StandInBank> m_bank;
    std::unique_ptr<QWidget> m_window;
};

// The figures of this process and of every process below it, such as the web engine's.
double pssMegabytes();
/// Pages that no other process shares, of one kind: "Private_Dirty:" for what the processes wrote (their heaps, where
/// a leak shows), "Private_Clean:" for pages read from files, such as the fonts, which count as private only while no
/// other program on the machine maps the same file, and so come and go as those programs do.
double privateMegabytes(const QByteArray &kind);
/// The unique set: the pages that no other process has, clean and dirty, which is what ending them all would give
/// back. Its clean part, like the PSS, still moves as other programs map the same files or stop.
double uniqueMegabytes();
/// What this process alone wrote, without the web engine's processes.
double ownPrivateMegabytes();
/// What this process's allocator hands out now: a leak shows here, while memory that it keeps after a free does not.
double heapInUseMegabytes();
double cpuSeconds();
int threadCount();
int descriptorCount();
int processCount();
/// What the threads are called and what the descriptors lead to, which says which of them a pool keeps.
QStringList threadNames();
QStringList descriptorTargets();

}  // namespace kivra::bench
