/*
 * Gives a test a fresh platform and ways to wait, and turns unexpected Qt warnings into test
 * failures. The constructor replaces the process-wide platform, deployment and channel, then lets
 * the static message handler find the fixture through `running`; the destructor takes both away.
 * Real time passes in `waitUntil()`, on which `pumpFor()` builds, and virtual time in `advance()`,
 * which settles through `pumpEvents()` unless a derived fixture overrides that.
 */
#include "support/fixture.h"

#include "base/background.h"
#include "base/json.h"
#include "platform/cache_manager.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QProcess>
#include <QTimer>

#include <iostream>

namespace kivra::test {

QString savedHistoryPath()
{
    diskWrites().waitForDone();  // What the chat has handed to the disk is there.
    return platform().settings->directory() + "/MessageHistory.lines";
}

std::optional<QByteArray> savedHistoryFile()
{
    diskWrites().waitForDone();
    QFile file(savedHistoryPath());
    // A missing file gives nullopt, while an empty one gives an empty array.
    return file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
}

namespace {

Fixture *running = nullptr;
QBasicMutex messageMutex;  // Qt's own threads write to the console too.

/// What the off-screen platform and a machine without a GPU say of themselves.
const QStringList platformNoise{"This plugin does not support",
                                "QRhiGles2",
                                "Failed to create RHI",
                                "Failed to create QRhi",
                                "WebEngineContext",
                                "Sandboxing disabled",
                                "No suitable graphics backend found"};

}  // namespace

QJsonValue jsonOf(const QByteArray &text)
{
    return json::parse(text);
}

void pumpEvents()
{
    constexpr int turns = 4;  // A deferred call may defer another, which may ask for a layout and then a repaint.
    for (int turn = 0; turn < turns; ++turn) {
        QCoreApplication::processEvents();
        // processEvents() leaves deferred deletions alone, so what deleteLater() queued would
        // outlive the turn without this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool waitUntil(const std::function<bool()> &condition, Duration patience)
{
    const QDeadlineTimer deadline(patience);
    QTimer wakeUp;  // Some conditions come true without an event.
    wakeUp.start(2ms);
    for (pumpEvents(); !condition(); pumpEvents()) {
        if (deadline.hasExpired())
            return false;
        // This sleeps until an event comes; the 2 ms timer bounds the sleep, so that the deadline
        // is noticed too.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void pumpFor(Duration span)
{
    (void)waitUntil([] { return false; }, span);
}

bool isFreshProcess()
{
    return qEnvironmentVariableIsSet("KIVRA_TEST_FRESH_PROCESS");
}

void runInFreshProcess()
{
    const testing::TestInfo &test = *testing::UnitTest::GetInstance()->current_test_info();
    QProcess fresh;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child sees this variable, so isFreshProcess() is true there and the test can run its
    // body rather than start yet another process.
    environment.insert("KIVRA_TEST_FRESH_PROCESS", "1");
    fresh.setProcessEnvironment(environment);
    fresh.setProcessChannelMode(QProcess::MergedChannels);
    fresh.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())});
    ASSERT_TRUE(fresh.waitForFinished(120'000));
    const QByteArray output = fresh.readAll();
    EXPECT_EQ(fresh.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(fresh.exitCode(), 0) << output.toStdString();
    // A skipped test exits with 0 as well, but then the summary counts 0 passed tests.
    EXPECT_THAT(output, HasText("[  PASSED  ] 1 test.")) << output.toStdString();
}

bool RecordingOpener::launch(const QUrl &url)
{
    opened << url.toString(QUrl::FullyEncoded);
    return true;
}

Fixture::Fixture() : m_allowedWarnings(platformNoise)
{
    // Assigning the whole struct also resets the members that are not named here, so they carry
    // nothing over from an earlier test.
    platform() = {.scheduler = scheduler,
                  .settings = std::make_shared<SettingsStore>(folder.filePath("store")),
                  .credentials = std::make_shared<CredentialStore>(),
                  .opener = opener};
    deployment() = {};
    selectedChannel() = NetworkEnvironment::transfer;
    KivraChatBotSDKSharedPropertyWrapper::clear();
    CacheManager::shared().clearCache();
    running = this;
    qInstallMessageHandler(handleMessage);
}

Fixture::~Fixture()
{
    // The handler is still in place, so a warning from a late deletion still fails this test.
    pumpEvents();
    qInstallMessageHandler(nullptr);
    // Waits for a message that another thread is still handling, since that uses members destroyed
    // after this body; later ones find null and return.
    const QMutexLocker lock(&messageMutex);
    running = nullptr;
}

void Fixture::advance(Duration span)
{
    scheduler->advance(span, [this] { settle(); });
}

void Fixture::handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QMutexLocker lock(&messageMutex);
    if (!running)
        return;
    running->consoleLog << message;
    if (qEnvironmentVariableIsSet("KIVRA_TEST_VERBOSE"))
        std::cerr << message << '\n';
    // The chat's own warnings are what a test expects of it, and it says which.
    const bool isOurs = context.category && QByteArrayView(context.category).startsWith("kivra");
    const bool isAllowed = isOurs || std::ranges::any_of(running->m_allowedWarnings,
                                                         [&](const QString &text) { return message.contains(text); });
    // A debug or info line is only noted in consoleLog, and a critical message from a "kivra"
    // category passes just as its warnings do.
    if (type != QtDebugMsg && type != QtInfoMsg && !isAllowed)
        ADD_FAILURE() << "Unexpected Qt warning: " << message;
}

}  // namespace kivra::test
