/*
 * Checks that settings and credentials outlast the object that stored them, and what happens when
 * they cannot be saved. A second store on the same directory or service name plays the next run,
 * since it shares no memory with the first. The credential test starts its own program again
 * inside a private keyring session, and an environment variable tells the two runs apart.
 */
#include "support/fixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>

namespace kivra::test {
namespace {

using Stores = Fixture;

TEST_F(Stores, SettingsOutliveTheProcessInOwnerOnlyFiles)
{
    // These characters have a meaning of their own in QSettings' INI format, so the text comes
    // back whole only if they are escaped.
    const QString awkward = "@Variant(x), \"王小明\";\n=";
    SettingsStore &store = *platform().settings;
    store.setTexts({{"kept", awkward}, {"dropped", "x"}});
    store.setTexts({{"dropped", std::nullopt}});
    // The explicit length keeps the zero byte: without it the array would end after "a".
    ASSERT_TRUE(store.setData("History", QByteArray("a\0b", 3)));

    SettingsStore reopened(store.directory());
    EXPECT_EQ(reopened.text("kept"), awkward);
    EXPECT_EQ(reopened.text("dropped"), std::nullopt);
    EXPECT_EQ(reopened.data("History"), QByteArray("a\0b", 3));

    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
    EXPECT_FALSE(QFile::permissions(store.directory()) & others);
    for (const QFileInfo &file : QDir(store.directory()).entryInfoList(QDir::Files))
        EXPECT_FALSE(file.permissions() & others) << file.fileName();
}

/// A start that hands over what the last one stored must not wait on the disk for it: the file and its permissions
/// stay as they are, unless they let others read it.
TEST_F(Stores, SettingsHandedOverUnchangedTouchNoFileButAnOpenOneIsClosed)
{
    // The first row is a private file that is not writable: had the store replaced it or set its
    // permissions, the owner's write bit would appear. The second is readable by others and has to
    // be narrowed to the owner.
    const struct {
        QFile::Permissions before, after;
    } cases[] = {
        {QFile::ReadOwner, QFile::ReadOwner},
        {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther,
         QFile::ReadOwner | QFile::WriteOwner},
    };
    SettingsStore &store = *platform().settings;
    store.setTexts({{"absent", std::nullopt}});
    store.setTexts({});
    EXPECT_TRUE(QDir(store.directory()).entryList(QDir::Files).isEmpty()) << "nothing to store makes no file";
    store.setTexts({{"kept", "value"}, {"absent", std::nullopt}});
    const QString path = QDir(store.directory()).entryInfoList(QDir::Files).value(0).filePath();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    for (const auto &each : cases) {
        ASSERT_TRUE(QFile::setPermissions(path, each.before));
        // The store lives for this one statement, so a write made on destruction would be seen
        // below as well.
        SettingsStore(store.directory()).setTexts({{"kept", "value"}, {"absent", std::nullopt}});
        // Qt also reports the current user's rights in separate flags; the mask leaves them out so
        // that the comparison is exact.
        constexpr QFile::Permissions bits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                            QFile::ExeOther;
        EXPECT_EQ(QFile::permissions(path) & bits, each.after) << int(each.before);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
        file.close();
    }
}

TEST_F(Stores, SettingsAreServedEvenWhenTheyCannotBeSaved)
{
    // A directory cannot be made below a device file, whatever rights the test runs with, so every
    // save fails.
    SettingsStore store("/dev/null/nowhere");
    store.setTexts({{"key", "value"}});
    // The text is still served from memory, while storing data reports the failure to its caller.
    EXPECT_EQ(store.text("key"), "value");
    EXPECT_FALSE(store.setData("History", "bytes"));
}

/// Runs twice: as it stands, without a keyring, and then again by itself inside a throw-away keyring session.
TEST_F(Stores, CredentialsLastInARealKeyringAndStayInMemoryWithoutOne)
{
    KeyringCredentialStore store("kivra-test");
    store.setValue("token", "秘密-1");
    store.setValue("other", "x");
    EXPECT_EQ(store.value("token"), "秘密-1");

    // Set by the process started at the end of this test, so this branch runs in the inner session
    // alone.
    if (qEnvironmentVariableIsSet("KIVRA_TEST_KEYRING")) {
        store.setValue("other", std::nullopt);
        // A new object holds nothing in memory: the token has to come from the keyring, and the
        // removed item must be gone there too.
        KeyringCredentialStore nextRun("kivra-test");
        EXPECT_EQ(nextRun.value("token"), "秘密-1");
        EXPECT_EQ(nextRun.value("other"), std::nullopt);
        EXPECT_EQ(nextRun.lookUp("other"), CredentialLookup(std::nullopt));  // No record, and the keyring says so.
        EXPECT_THAT(consoleLog, IsEmpty());
        return;
    }
    EXPECT_THAT(consoleLog, ElementsAre(HasText("memory only")));
    EXPECT_EQ(KeyringCredentialStore("kivra-test").value("token"), std::nullopt);
    // Without a keyring nothing is known: that is not the same as a keyring without the item.
    EXPECT_EQ(KeyringCredentialStore("kivra-test").lookUp("token"), CredentialLookup(Unreachable{}));
    EXPECT_EQ(store.lookUp("token"), CredentialLookup(QString("秘密-1")));
    // The fallback must not leave secrets in a file either.
    EXPECT_FALSE(
        QDirIterator(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::Files, QDirIterator::Subdirectories).hasNext());

    QProcess session;
    session.setProcessChannelMode(QProcess::MergedChannels);
    // The shell receives this program as "$0" and the filter as "$1", and runs it once the keyring
    // daemon has taken the password from the pipe. The filter selects this test alone, which is
    // why the output must report one passed test. HOME points into the test's folder, to keep the
    // keyring's files out of the user's own.
    session.start("env", {"HOME=" + folder.path(), "KIVRA_TEST_KEYRING=1", "dbus-run-session", "--", "sh", "-c",
                          R"(printf pass | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "$0" "$1")",
                          QCoreApplication::applicationFilePath(), "--gtest_filter=Stores.Credentials*"});
    ASSERT_TRUE(session.waitForFinished(120'000));
    EXPECT_THAT(session.readAll(), HasText("[  PASSED  ] 1 test"));
}

}  // namespace
}  // namespace kivra::test
