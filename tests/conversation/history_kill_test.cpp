#include "conversation/chat_history.h"
#include "support/bank_fixture.h"
#include "support/paths.h"

#include <QJsonArray>
#include <QProcess>

#include <csignal>
#include <random>
#include <thread>

namespace kivra::test {
namespace {

/// A receiving chat in a process of its own, killed without warning again and again.
class HistoryUnderKill : public BankFixture {
public:
    HistoryUnderKill()
    {
        QFile root(folder.filePath("root.pem"));
        EXPECT_TRUE(root.open(QIODevice::WriteOnly) && root.write(bank.root().pem()) > 0);
        bank->setBot(false);
    }

    /// Starts the receiver and waits until it has acknowledged `count` more messages.
    [[nodiscard]] bool receiveFor(QProcess &receiver, qsizetype count)
    {
        const qsizetype before = bank->acknowledged().size();
        receiver.setStandardOutputFile(QProcess::nullDevice());
        receiver.setStandardErrorFile(QProcess::nullDevice());
        receiver.start(buildPath("tests/kivra-test-receiver"), {folder.path(), bank.flowApiUrl().toString()});
        return receiver.waitForStarted() && waitUntil([&] {
                   return bank->acknowledged().size() >= before + count || receiver.state() == QProcess::NotRunning;
               }) &&
               receiver.state() == QProcess::Running;
    }

    /// The texts of the saved history, or nothing when it does not load.
    std::optional<QStringList> savedTexts()
    {
        const std::optional<QList<ChatHistory::Envelope>> saved = ChatHistory().getMessages();
        if (!saved)
            return std::nullopt;
        QStringList texts;
        for (const ChatHistory::Envelope &envelope : *saved)
            texts << envelope.content.value(0).text.value_or("-");
        return texts;
    }

    std::mt19937 random{20261229};
};

QJsonObject numbered(int number)
{
    return {{"role", "bot"},
            {"content", QJsonArray{QJsonObject{{"type", 1}, {"text", QString("第 %1 則").arg(number)}}}}};
}

TEST_F(HistoryUnderKill, EveryAcknowledgedMessageSurvivesAHundredKills)
{
    constexpr int kills = 100;
    constexpr int messages = 2000;
    for (int number = 1; number <= messages; ++number)
        bank->deliver(numbered(number), {.msgId = QString::number(number), .times = number % 7 == 0 ? 2 : 1});

    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        SCOPED_TRACE(kill);
        QProcess receiver;
        ASSERT_TRUE(receiveFor(receiver, std::uniform_int_distribution<int>(0, 3)(random)));
        // Anywhere in the next poll: before the reply, while it is saved, or while it is acknowledged.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random)));
        ::kill(pid_t(receiver.processId()), SIGKILL);
        ASSERT_TRUE(receiver.waitForFinished());
        ASSERT_EQ(receiver.exitStatus(), QProcess::CrashExit);

        const QStringList acknowledged = bank->acknowledged();
        if (acknowledged.isEmpty())
            continue;
        std::optional<QStringList> saved = savedTexts();
        ASSERT_TRUE(saved) << "the history does not load";
        for (const QString &msgId : acknowledged)
            ASSERT_THAT(*saved, Contains(QString("第 %1 則").arg(msgId)));
        ASSERT_EQ(saved->removeDuplicates(), 0) << "a repeated message was kept twice";
    }
    EXPECT_GT(bank->acknowledged().size(), kills);
}

}  // namespace
}  // namespace kivra::test
