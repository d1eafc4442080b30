#include "support/fixture.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <unistd.h>

namespace {

/// Keeps the tests away from the user's display, files, keyring and proxies.
void isolate(const QTemporaryDir &home)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("KIVRA_TEST_PLATFORM", "offscreen").toUtf8());
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home.path().toUtf8());
    if (!qEnvironmentVariableIsSet("KIVRA_TEST_KEYRING"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("no_proxy", "*");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");  // The web engine refuses to start as root otherwise.
}

}  // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const QTemporaryDir home;
    isolate(home);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const QApplication application(argc, argv);
    // The chat is quiet in a host by default; its tests hear everything that it says.
    QLoggingCategory::setFilterRules(kivra::test::everythingTheChatSays);
    return RUN_ALL_TESTS();
}
