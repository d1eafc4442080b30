#include "end_to_end/chat_fixture.h"

#include "conversation/chat_history.h"
#include "settings/settings.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <csignal>
#include <sys/resource.h>

namespace kivra::test {
namespace {

QJsonObject botText(const QString &words)
{
    return {{"role", "bot"}, {"content", QJsonArray{QJsonObject{{"type", 1}, {"text", words}}}}};
}

/// No file of this process may grow past a size while it lives: a disk that is full for the history.
class FullDisk {
public:
    explicit FullDisk(rlim_t size)
    {
        std::signal(SIGXFSZ, SIG_IGN);  // So that a write past the limit fails in place of ending the process.
        getrlimit(RLIMIT_FSIZE, &m_usual);
        rlimit limit = m_usual;
        limit.rlim_cur = size;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_usual); }
    Q_DISABLE_COPY_MOVE(FullDisk)

private:
    rlimit m_usual{};
};

/// A keyring that gives no answer: its service is gone, it is locked, or it is too slow.
class SilentKeyring final : public CredentialStore {
    CredentialLookup load(const QString & /*account*/) override { return Unreachable{}; }
};

class Disk : public ChatFixture {
public:
    Disk() { bank->setBot(false); }

    std::optional<QByteArray> savedHistory() { return platform().settings->data(historyKey); }

    qsizetype consoleLines(const QString &text) const
    {
        return std::ranges::count_if(consoleLog, [&](const QString &line) { return line.contains(text); });
    }

    QStringList savedTexts()
    {
        QStringList texts;
        for (const ChatHistory::Envelope &envelope :
             ChatHistory().getMessages().value_or(QList<ChatHistory::Envelope>{}))
            texts << envelope.content.value(0).text.value_or("-");
        return texts;
    }
};

TEST_F(Disk, AFullDiskNeitherStopsTheChatNorDamagesTheSavedHistory)
{
    open();
    bank->deliver(botText("存好了"));
    polls(1);
    const std::optional<QByteArray> before = savedHistory();
    ASSERT_TRUE(before);
    ASSERT_THAT(savedTexts(), Contains("存好了"));
    {
        const FullDisk full(before->size());
        say("還在嗎");
        bank->deliver(botText("還在"));
        polls(2);
        EXPECT_THAT(bubbles(), Contains("還在"));
        ASSERT_TRUE(waitUntil([&] { return !sentMessages().isEmpty(); }));
        EXPECT_EQ(sentMessages().last().value("textMessage"), "還在嗎");
        EXPECT_EQ(savedHistory(), before);
        EXPECT_THAT(consoleLog, Contains(HasText("could not be saved")));
    }
    // Room again: the next message saves all that the chat holds.
    bank->deliver(botText("又有空間了"));
    polls(1);
    EXPECT_THAT(savedTexts(), testing::IsSupersetOf({"存好了", "還在嗎", "還在", "又有空間了"}));
}

TEST_F(Disk, AStoreThatCannotBeWrittenDoesNotStopTheChat)
{
    QFile blocker(folder.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform().settings = std::make_shared<SettingsStore>(blocker.fileName() + "/store");  // Its parent is a file.
    storeSettings({.flowApiUrl = bank.flowApiUrl().toString(), .sslCertPath = "kivra", .loginToken = "token-1"});
    open();
    bank->deliver(botText("照常"));
    polls(1);
    say("好");
    ASSERT_TRUE(waitUntil([&] { return !sentMessages().isEmpty(); }));
    EXPECT_THAT(bubbles(), testing::IsSupersetOf({"照常", "> 好"}));
    EXPECT_EQ(savedHistory(), std::nullopt);
}

TEST_F(Disk, AStartWithoutAnAnsweringKeyringNeitherShowsNorTouchesTheSavedHistory)
{
    open();
    bank->deliver(botText("上次說的"));
    polls(1);
    close();
    const std::optional<QByteArray> before = savedHistory();
    ASSERT_THAT(savedTexts(), Contains("上次說的"));

    // The history may be someone else's: it stays out of sight, and this conversation stays in memory.
    const std::shared_ptr<CredentialStore> keyring = platform().credentials;
    platform().credentials = std::make_shared<SilentKeyring>();
    open();
    EXPECT_THAT(bubbles(), Not(Contains("上次說的")));
    bank->deliver(botText("這次說的"));
    polls(1);
    say("好的");
    ASSERT_TRUE(waitUntil([&] { return !sentMessages().isEmpty(); }));
    EXPECT_THAT(bubbles(), testing::IsSupersetOf({"這次說的", "> 好的"}));
    EXPECT_EQ(savedHistory(), before);
    EXPECT_EQ(consoleLines("memory only"), 1);
    close();
    EXPECT_EQ(savedHistory(), before);

    // With the keyring back, the customer finds the history as it was.
    platform().credentials = keyring;
    open();
    EXPECT_THAT(bubbles(), Contains("上次說的"));
    EXPECT_THAT(bubbles(), Not(Contains("這次說的")));
}

TEST_F(Disk, AnEntryOfTheSavedHistoryThatCannotBeReadCostsOnlyItself)
{
    open();
    bank->deliver(botText("第一句"));
    polls(1);
    bank->deliver(botText("第二句"));
    polls(1);
    close();

    // Between the two: an entry that a later version wrote with a number for a text, one that is no record, and one
    // that is not even JSON.
    QJsonArray entries = jsonOf(savedHistory().value_or("[]")).toArray();
    ASSERT_THAT(savedTexts(), testing::IsSupersetOf({"第一句", "第二句"}));
    QJsonObject later = entries.last().toObject();
    later["showTime"] = 1767225600;
    later["content"] = QJsonArray{QJsonObject{{"type", 1}, {"text", "後來的版本"}}};
    QByteArrayList written;
    for (const QJsonValue entry : std::as_const(entries))
        written << json::serialize(entry);
    written.insert(written.size() - 1, json::serialize(later));
    written.insert(written.size() - 1, R"("}{")");
    written.insert(written.size() - 1, R"({"role":"bot","content":[{"type":1,"text":壞了}]})");
    platform().settings->setData(historyKey, '[' + written.join(',') + ']');

    open();
    EXPECT_THAT(bubbles(), testing::IsSupersetOf({"第一句", "第二句"}));
    EXPECT_THAT(bubbles(), Not(Contains("後來的版本")));
    EXPECT_THAT(bubbles(), Not(Contains("壞了")));
    EXPECT_EQ(consoleLines("could not be read"), 3);
    say("還記得嗎");
    ASSERT_TRUE(waitUntil([&] { return !sentMessages().isEmpty(); }));
    close();

    // What is saved next holds the good entries and the new one, and reads without a fault.
    consoleLog.clear();
    open();
    EXPECT_THAT(bubbles(), testing::IsSupersetOf({"第一句", "第二句", "> 還記得嗎"}));
    EXPECT_EQ(consoleLines("could not be read"), 0);
}

}  // namespace
}  // namespace kivra::test
