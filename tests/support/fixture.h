#pragma once

#include "platform/platform.h"
#include "support/printers.h"
#include "support/virtual_scheduler.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kivra::test {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

/// Matches a QString or QByteArray that contains the text.
MATCHER_P(HasText, text, "")
{
    return arg.contains(text);
}

/// The logging rule under which the tests run: every category of the chat, debug included, which a host hears only
/// when it asks.
inline constexpr char everythingTheChatSays[] = "kivra*=true";

/// Reads JSON that is written out in a test.
QJsonValue jsonOf(const QByteArray &text);

/// Runs the events that are waiting, deferred calls and deletions included.
void pumpEvents();

/// Turns the event loop until the condition holds, in real time. For sockets, processes and web pages.
[[nodiscard]] bool waitUntil(const std::function<bool()> &condition, Duration patience = 30s);

/// Turns the event loop for a span of real time, for what must be shown not to happen.
void pumpFor(Duration span);

/// Whether this process runs one test again by itself, for `runInFreshProcess()`.
bool isFreshProcess();

/// Runs the current test again in a process of its own, in which nothing has happened yet (no engine started, no
/// thread running), and fails it here when it does not pass there.
void runInFreshProcess();

/// The saved history's file in the store, byte for byte, or nothing when there is none, once what the chat has handed
/// to the disk is written. So is the path below.
std::optional<QByteArray> savedHistoryFile();

/// Where the saved history's file lies in the store.
QString savedHistoryPath();

class RecordingOpener final : public Opener {
public:
    QStringList opened;

private:
    bool launch(const QUrl &url) override;
};

/// A world of the test's own: virtual time, empty temporary stores, and an opener that only takes notes.
/// A Qt warning that the test did not announce fails it.
class Fixture : public testing::Test {
public:
    Fixture();
    ~Fixture() override;

    /// Lets virtual time pass.
    void advance(Duration span);

    /// Lets everything finish that needs no time to pass.
    virtual void settle() { pumpEvents(); }

    /// Lets warnings that contain the text pass.
    void allowWarning(const QString &text) { m_allowedWarnings << text; }

    const std::shared_ptr<VirtualScheduler> scheduler = std::make_shared<VirtualScheduler>();
    const std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    QTemporaryDir folder;    ///< For any files of the test. The settings store lies in "store" below it.
    QStringList consoleLog;  ///< Everything written to the console so far.

private:
    static void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList m_allowedWarnings;
};

}  // namespace kivra::test
