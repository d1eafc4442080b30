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

    /// Starts a receiver on the home of the test.
    [[nodiscard]] bool start(QProcess &receiver)
    {
        receiver.setStandardOutputFile(QProcess::nullDevice());
        receiver.setStandardErrorFile(QProcess::nullDevice());
        receiver.start(buildPath("tests/kivra-test-receiver"), {folder.path(), bank.flowApiUrl().toString()});
        return receiver.waitForStarted();
    }

    /// Starts the receiver and waits until it has acknowledged `count` more messages.
    [[nodiscard]] bool receiveFor(QProcess &receiver, qsizetype count)
    {
        const qsizetype before = bank->acknowledged().size();
        return start(receiver) && waitUntil([&] {
                   return bank->acknowledged().size() >= before + count || receiver.state() == QProcess::NotRunning;
               }) &&
               receiver.state() == QProcess::Running;
    }

    static void killNow(QProcess &receiver)
    {
        ::kill(pid_t(receiver.processId()), SIGKILL);
        EXPECT_TRUE(receiver.waitForFinished());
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
        killNow(receiver);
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

TEST_F(HistoryUnderKill, TwoChatsOnOneHomeKeepWhatEitherAcknowledgedInTheOrderItCame)
{
    constexpr int messages = 200;
    for (int number = 1; number <= messages; ++number)
        bank->deliver(numbered(number), {.msgId = QString::number(number)});

    // Both poll the same conversation as fast as the bank answers, so both often keep the same message.
    QProcess first;
    QProcess second;
    ASSERT_TRUE(start(first));
    ASSERT_TRUE(start(second));
    const auto acknowledgedOnce = [&] {
        QStringList acknowledged = bank->acknowledged();
        acknowledged.removeDuplicates();
        return acknowledged;
    };
    ASSERT_TRUE(waitUntil([&] { return acknowledgedOnce().size() >= messages / 2; }, 120s));
    killNow(first);
    killNow(second);

    const QStringList acknowledged = acknowledgedOnce();
    const std::optional<QStringList> saved = savedTexts();
    ASSERT_TRUE(saved) << "the history does not load";
    QStringList expected;
    for (const QString &msgId : std::as_const(acknowledged))
        expected << QString("第 %1 則").arg(msgId);
    // What a start shows: each message once, in the order the bank gave them, with at most the one that neither had
    // acknowledged yet after them.
    ASSERT_GE(saved->size(), expected.size());
    EXPECT_EQ(saved->first(expected.size()), expected);
    EXPECT_LE(saved->size(), expected.size() + 1);
    EXPECT_EQ(QStringList(*saved).removeDuplicates(), 0);
}

}  // namespace
}  // namespace kivra::test
