#include "support/paths.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

namespace kivra::test {
namespace {

/// The demo as a person starts it without a display, in a home of its own.
class DemoCommand : public testing::Test {
protected:
    void start(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(variable, home.path());
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        demo.setProcessEnvironment(environment);
        demo.setProcessChannelMode(QProcess::MergedChannels);
        demo.start(buildPath("bin/kivra-demo"), arguments);
        ASSERT_TRUE(demo.waitForStarted());
    }

    /// Waits for the demo to end by itself, and answers its exit status.
    int finished()
    {
        EXPECT_TRUE(demo.waitForFinished(60'000)) << demo.readAll().toStdString();
        return demo.exitStatus() == QProcess::NormalExit ? demo.exitCode() : -1;
    }

    /// Whether the picture shows the chat: its own grey fills most of it, where the home screen has none.
    static bool showsTheChat(const QImage &picture)
    {
        int grey = 0;
        int all = 0;
        for (int y = 0; y < picture.height(); y += 8) {
            for (int x = 0; x < picture.width(); x += 8, ++all)
                grey += picture.pixel(x, y) == qRgb(0xF5, 0xF5, 0xF5);
        }
        return all > 0 && grey * 2 > all;
    }

    QTemporaryDir home;
    QString picture = home.filePath("chat.png");
    QProcess demo;
};

TEST_F(DemoCommand, StoppedByASignalItClosesTheChatAndStillLeavesThePictureAskedFor)
{
    start({"--screenshot", picture});
    ASSERT_TRUE(demo.waitForReadyRead(30'000));
    while (!demo.readAll().contains("the chat opens"))
        ASSERT_TRUE(demo.waitForReadyRead(30'000));
    QThread::sleep(2);
    ::kill(static_cast<pid_t>(demo.processId()), SIGTERM);
    EXPECT_EQ(finished(), 0);
    const QImage shown(picture);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(showsTheChat(shown));
}

TEST_F(DemoCommand, QuittingAtOnceLeavesAPictureOfTheChatNotOfTheHomeScreen)
{
    start({"--quit-after", "0", "--screenshot", picture});
    EXPECT_EQ(finished(), 0);
    const QImage shown(picture);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(showsTheChat(shown));
}

TEST_F(DemoCommand, AWrongValueGetsOneLineAndStatusTwo)
{
    start({"--width", "9"});
    EXPECT_EQ(finished(), 2);
    EXPECT_EQ(demo.readAll().trimmed(), R"(kivra-demo: --width POINTS: "9" is not a width from 320 to 430)");
}

}  // namespace
}  // namespace kivra::test
