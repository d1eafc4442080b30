#include "end_to_end/chat_fixture.h"

#include "base/background.h"
#include "conversation/chat_history.h"
#include "conversation/transfer_channel.h"
#include "settings/settings.h"
#include "ui/chat/transcript_controller.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace kivra::test {
namespace {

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

/// While it lives, this thread meets file permissions as an ordinary user does, even when the tests run as root.
class AsAnOrdinaryUser {
public:
    AsAnOrdinaryUser()
    {
        EXPECT_EQ(syscall(SYS_capget, &m_header, m_usual.data()), 0);
        std::array<__user_cap_data_struct, 2> held = m_usual;
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            held[capability / 32].effective &= ~(1U << (capability % 32));
        EXPECT_EQ(syscall(SYS_capset, &m_header, held.data()), 0);
    }
    ~AsAnOrdinaryUser() { syscall(SYS_capset, &m_header, m_usual.data()); }
    Q_DISABLE_COPY_MOVE(AsAnOrdinaryUser)

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, 2> m_usual{};
};

/// A home whose folder and files may be read but not written.
class ReadOnlyHome {
public:
    explicit ReadOnlyHome(QString folder) : m_folder(std::move(folder))
    {
        for (const QFileInfo &file : QDir(m_folder).entryInfoList(QDir::Files))
            EXPECT_TRUE(QFile::setPermissions(file.filePath(), QFile::ReadOwner));
        EXPECT_TRUE(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    ~ReadOnlyHome()
    {
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QFileInfo &file : QDir(m_folder).entryInfoList(QDir::Files))
            QFile::setPermissions(file.filePath(), QFile::ReadOwner | QFile::WriteOwner);
    }
    Q_DISABLE_COPY_MOVE(ReadOnlyHome)

private:
    QString m_folder;
    AsAnOrdinaryUser m_user;
};

/// A store whose disk is full while it says so.
class StoreOnAFullDisk final : public SettingsStore {
public:
    using SettingsStore::SettingsStore;
    bool isFull = false;

    std::optional<QString> appendLines(const QString &key, const QByteArray &lines, const Unseen &unseen) override
    {
        return isFull ? std::optional<QString>("No space left on device")
                      : SettingsStore::appendLines(key, lines, unseen);
    }
    bool rewriteLines(const QString &key, const Rewrite &rewrite, const std::function<void()> &afterwards) override
    {
        return !isFull && SettingsStore::rewriteLines(key, rewrite, afterwards);
    }
};

/// A store whose every write of the history takes as long as a sync to a disk that other programs keep busy.
class StoreOnASlowDisk final : public SettingsStore {
public:
    using SettingsStore::SettingsStore;
    static constexpr Duration writeTime = 1500ms;

    std::optional<QString> appendLines(const QString &key, const QByteArray &lines, const Unseen &unseen) override
    {
        std::this_thread::sleep_for(writeTime);
        return SettingsStore::appendLines(key, lines, unseen);
    }
};

/// A keyring that gives no answer: its service is gone, it is locked, or it is too slow.
class SilentKeyring final : public CredentialStore {
    CredentialLookup load(const QString & /*account*/) override { return Unreachable{}; }
};

class Disk : public ChatFixture {
public:
    Disk() { bank->setBot(false); }

    std::optional<QByteArray> savedHistory() { return savedHistoryFile(); }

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

enum class Trouble { fullDisk, storeThatSaysTheDiskIsFull, readOnlyHome };

class DiskTrouble : public Disk, public testing::WithParamInterface<Trouble> {
public:
    DiskTrouble() { platform().settings = m_store; }

    /// The trouble, for as long as what this answers lives.
    std::shared_ptr<void> begin()
    {
        switch (GetParam()) {
        case Trouble::fullDisk:
            return std::make_shared<FullDisk>(savedHistory().value_or(QByteArray()).size());
        case Trouble::storeThatSaysTheDiskIsFull:
            m_store->isFull = true;
            return std::shared_ptr<void>(nullptr, [store = m_store](void *) { store->isFull = false; });
        case Trouble::readOnlyHome:
            return std::make_shared<ReadOnlyHome>(m_store->directory());
        }
        return nullptr;
    }

    std::shared_ptr<StoreOnAFullDisk> m_store = std::make_shared<StoreOnAFullDisk>(folder.filePath("store"));
};

INSTANTIATE_TEST_SUITE_P(, DiskTrouble,
                         testing::Values(Trouble::fullDisk, Trouble::storeThatSaysTheDiskIsFull,
                                         Trouble::readOnlyHome));

TEST_P(DiskTrouble, LosesNoAcknowledgedMessageAndTheMessagesComeOnceTheDiskTakesThem)
{
    open();
    bank->deliver(botText("存好了"), {.msgId = "m1"});
    polls(1);
    ASSERT_THAT(bank->acknowledged(), ElementsAre("m1"));
    const std::optional<QByteArray> before = savedHistory();
    ASSERT_TRUE(before);
    {
        const std::shared_ptr<void> trouble = begin();
        bank->deliver(botText("第一則"), {.msgId = "m2"});
        bank->deliver(botText("第二則"), {.msgId = "m3"});
        polls(3);
        // Shown, but not acknowledged: the bank offers it again, and it shows once.
        EXPECT_THAT(bubbles(), ElementsAre("存好了", "第一則"));
        EXPECT_THAT(bank->acknowledged(), ElementsAre("m1"));
        say("還在嗎");
        EXPECT_EQ(sentMessages().last().value("textMessage"), "還在嗎");
        EXPECT_EQ(savedHistory(), before);
        EXPECT_EQ(consoleLines("could not be saved"), 1);
    }
    // Room again: the message offered again is saved, then acknowledged, and the next one follows.
    polls(3);
    EXPECT_THAT(bank->acknowledged(), ElementsAre("m1", "m2", "m3"));
    EXPECT_THAT(bubbles(), ElementsAre("存好了", "第一則", "> 還在嗎", "第二則"));
    {
        // Closed before the disk takes it: the next start is offered it again.
        const std::shared_ptr<void> trouble = begin();
        bank->deliver(botText("第三則"), {.msgId = "m4"});
        polls(2);
        EXPECT_THAT(bubbles(), Contains("第三則"));
        close();
        QElapsedTimer opening;
        opening.start();
        open();
        EXPECT_LT(opening.elapsed(), 3000) << "a home that cannot be written opens as fast as another";
        EXPECT_THAT(bubbles(), ElementsAre("存好了", "第一則", "> 還在嗎", "第二則", "第三則"));
        close();
    }
    open();
    EXPECT_THAT(bank->acknowledged(), ElementsAre("m1", "m2", "m3", "m4"));
    EXPECT_THAT(bubbles(), ElementsAre("存好了", "第一則", "> 還在嗎", "第二則", "第三則"));
    close();
    open();
    EXPECT_THAT(bubbles(), ElementsAre("存好了", "第一則", "> 還在嗎", "第二則", "第三則"));
}

TEST_F(Disk, ADiskThatTakesSecondsForEachWriteNeitherHoldsTheWindowNorLosesOrReordersAMessage)
{
    platform().settings = std::make_shared<StoreOnASlowDisk>(folder.filePath("slow"));
    storeSettings({.flowApiUrl = bank.flowApiUrl().toString(), .sslCertPath = "kivra", .loginToken = "token-1"});
    open();
    StallProbe probe;
    for (const QString msgId : {"s1", "s2", "s3"})
        bank->deliver(botText(u"第%1則"_qs.arg(msgId.back())), {.msgId = msgId});
    // A tick while the first is written lets no poll out, which the bank would answer with it again: the poll goes
    // once the message is acknowledged.
    const qsizetype before = requestsTo("/flow/getMsg");
    advance(TransferChannel::pollInterval);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/getMsg") > before && !chat()->channel().isPollInFlight(); }));
    advance(TransferChannel::pollInterval);
    pumpFor(StoreOnASlowDisk::writeTime / 2);
    EXPECT_EQ(requestsTo("/flow/getMsg"), before + 1);
    EXPECT_THAT(bank->acknowledged(), IsEmpty());
    EXPECT_TRUE(waitUntil([&] { return requestsTo("/flow/getMsg") == before + 2; }, 10s));
    EXPECT_THAT(bank->acknowledged(), ElementsAre("s1"));
    say("我也說");
    // The bank offers the next message once the one before is acknowledged: after its write.
    for (qsizetype acknowledged = 2; acknowledged <= 3; ++acknowledged) {
        polls(1);
        EXPECT_TRUE(waitUntil([&] { return bank->acknowledged().size() >= acknowledged; }, 10s));
    }
    EXPECT_LT(probe.longest(), stallBound());
    const QStringList shown = bubbles();
    EXPECT_THAT(shown, testing::UnorderedElementsAre("第1則", "> 我也說", "第2則", "第3則"));
    // Each acknowledged once, when it is on disk, and shown once though the bank offered it again meanwhile.
    EXPECT_THAT(bank->acknowledged(), ElementsAre("s1", "s2", "s3"));
    close();
    open();
    EXPECT_EQ(bubbles(), shown);
}

TEST_F(Disk, AMessageWithoutAnIdIsOnDiskBeforeItIsAcknowledgedAndShownEachTimeItComes)
{
    platform().settings = std::make_shared<StoreOnASlowDisk>(folder.filePath("slow"));
    storeSettings({.flowApiUrl = bank.flowApiUrl().toString(), .sslCertPath = "kivra", .loginToken = "token-1"});
    open();
    const QStringList texts{"第一則", "第二則", "第一則"};
    for (const QString &text : texts)
        bank->deliver(botText(text), {.withoutId = true});
    for (qsizetype acknowledged = 1; acknowledged <= texts.size(); ++acknowledged) {
        polls(1);
        ASSERT_TRUE(waitUntil([&] { return bank->acknowledged().size() >= acknowledged; }, 10s));
        // The bank forgets it as soon as it hears: by then it is on disk, without waiting for any write.
        QFile saved(savedHistoryPath());
        const QString onDisk = saved.open(QIODevice::ReadOnly) ? QString::fromUtf8(saved.readAll()) : QString();
        const QString &text = texts[acknowledged - 1];
        EXPECT_EQ(onDisk.count(text), texts.mid(0, acknowledged).count(text)) << acknowledged;
    }
    EXPECT_THAT(bank->acknowledged(), ElementsAre("", "", ""));
    EXPECT_EQ(bubbles(), texts);
    close();
    open();
    EXPECT_EQ(bubbles(), texts);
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
    const QList<ChatHistory::Envelope> good = ChatHistory().getMessages().value_or(QList<ChatHistory::Envelope>{});
    ASSERT_THAT(savedTexts(), ElementsAre("第一句", "第二句"));

    // Between the two: an entry that a later version wrote with a number for a text, one that is no record, and one
    // that is not even JSON; in the lines of today and in the one list that earlier versions wrote.
    QJsonObject later = json::encode(good.last()).toObject();
    later["showTime"] = 1767225600;
    later["content"] = QJsonArray{QJsonObject{{"type", 1}, {"text", "後來的版本"}}};
    const QByteArrayList bad{json::serialize(later), R"("}{")", R"({"role":"bot","content":[{"type":1,"text":壞了}]})"};
    for (const bool isList : {false, true}) {
        SCOPED_TRACE(isList ? "one list" : "lines");
        QByteArrayList written{json::encodeBytes(good.first())};
        written += bad;
        written << json::encodeBytes(good.last());
        platform().settings->removeLines(historyKey);
        if (isList) {
            platform().settings->setData(historyKey, '[' + written.join(',') + ']');
        } else {
            QByteArray lines;
            for (qsizetype index = 0; index < written.size(); ++index)
                lines += index == 2 ? written[index] + '\n'
                                    : "n k" + QByteArray::number(index) + "  " + written[index] + '\n';
            ASSERT_TRUE(platform().settings->rewriteLines(historyKey, [&](const auto &) { return lines; }));
        }
        consoleLog.clear();
        open();
        EXPECT_THAT(bubbles(), ElementsAre("第一句", "第二句"));
        EXPECT_EQ(consoleLines("could not be read"), 3);
        say("還記得嗎");
        ASSERT_TRUE(waitUntil([&] { return !sentMessages().isEmpty(); }));
        // Once the customer's words are on disk, the history is written again without what could not be read.
        ASSERT_TRUE(waitUntil([] { return diskWrites().activeThreadCount() == 0; }));
        QCoreApplication::processEvents();
        ASSERT_TRUE(waitUntil([] { return backgroundThreads().activeThreadCount() == 0; }));
        close();

        // What is saved next holds the good entries and the new one, and reads without a fault.
        consoleLog.clear();
        open();
        EXPECT_THAT(bubbles(), ElementsAre("第一句", "第二句", "> 還記得嗎"));
        EXPECT_EQ(consoleLines("could not be read"), 0);
        close();
    }
}

TEST_F(Disk, ScrollingUpThroughTenThousandSavedRowsShowsEachInOrderWithoutAJumpOrAnEmptyFrame)
{
    constexpr int count = 10'000;
    open();
    close();
    QList<ChatHistory::Envelope> saved;
    QStringList written;
    for (int number = 1; number <= count; ++number) {
        // Rows of one, two and three lines.
        written << QString("第 %1 則").arg(number) + QString("，還有一些字").repeated(number % 3 * 4);
        saved << json::decode<ChatHistory::Envelope>(botText(written.last()));
    }
    ASSERT_TRUE(ChatHistory::write(*platform().settings, saved));
    open();
    EXPECT_LT(bubbles().size(), 200) << "a start lays out a few screens, not the whole history";

    MessageCollectionView *list = chat()->transcript().messageCollectionView();
    RecyclingList &rows = list->list();
    struct Shown {
        QString text;
        int top = 0;
        int bottom = 0;
    };
    // The text rows on screen, from the top, where the customer sees them.
    const auto onScreen = [&] {
        QList<Shown> shown;
        for (const RowId row : rows.displayedRows()) {
            const QWidget *cell = list->cellOf(row);
            const auto *text = list->message(row) ? list->message(row)->kind.as<kinds::Text>() : nullptr;
            if (!cell || !text || !cell->isVisible())
                continue;
            const int top = cell->mapTo(&rows, QPoint()).y();
            if (top + cell->height() > 0 && top < rows.viewportLength())
                shown.append({text->text, top, top + cell->height()});
        }
        std::ranges::sort(shown, {}, &Shown::top);
        return shown;
    };

    QStringList seen;
    QList<Shown> before = onScreen();
    for (const Shown &row : std::as_const(before))
        seen << row.text;
    for (int step = 0; step < count && !HasFailure(); ++step) {
        const int distance = std::min(rows.viewportLength() - 80, rows.offset());
        if (distance == 0)
            break;
        rows.scrollTo(rows.offset() - distance);
        pumpEvents();
        const QList<Shown> after = onScreen();
        ASSERT_FALSE(after.isEmpty()) << "an empty frame at step " << step;
        // Every point of the screen shows a row or the gap between two; the top is the list's own inset.
        ASSERT_LE(after.first().top, 40) << "nothing at the top at step " << step;
        ASSERT_GE(after.last().bottom, rows.viewportLength() - 40) << "nothing at the bottom at step " << step;
        for (qsizetype index = 1; index < after.size(); ++index)
            ASSERT_LE(after[index].top - after[index - 1].bottom, 40) << "a gap at step " << step;
        // What was on screen moved by the distance scrolled, and no further.
        for (const Shown &row : after) {
            const auto earlier = std::ranges::find(before, row.text, &Shown::text);
            if (earlier != before.end()) {
                ASSERT_EQ(row.top - earlier->top, distance) << "a jump at step " << step << ": " << row.text;
            }
        }
        for (auto row = after.crbegin(); row != after.crend(); ++row) {
            if (!seen.contains(row->text))
                seen.prepend(row->text);
        }
        before = after;
    }
    EXPECT_EQ(seen, written);
}

TEST_F(Disk, EightyMessagesComeBackAfterTheChatClosesInOrderAndReachableByScrolling)
{
    open();
    QStringList expected = bubbles();
    for (int number = 1; number <= 80; ++number) {
        bank->deliver(botText(QString("第 %1 則").arg(number)));
        expected << QString("第 %1 則").arg(number);
        polls(1);
    }
    EXPECT_EQ(bubbles(), expected);
    close();
    EXPECT_EQ(savedTexts(), expected);

    open();
    RecyclingList &rows = chat()->transcript().messageCollectionView()->list();
    for (int step = 0; step < 100 && rows.offset() > 0; ++step) {
        rows.scrollTo(std::max(0, rows.offset() - rows.viewportLength()));
        pumpEvents();
    }
    EXPECT_EQ(rows.offset(), 0);
    EXPECT_EQ(bubbles(), expected);
}

TEST_F(Disk, AFirstPageThatDoesNotFillTheScreenBringsTheOlderRowsAtOnce)
{
    open();
    close();
    // The newest page holds envelopes that show no row, as one whose records the saved copy leaves out.
    QList<ChatHistory::Envelope> saved;
    QStringList older;
    for (int number = 1; number <= 60; ++number) {
        older << QString("第 %1 則").arg(number);
        saved << json::decode<ChatHistory::Envelope>(botText(older.last()));
    }
    for (int number = 0; number < ChatHistory::firstPage; ++number)
        saved << json::decodeBytes<ChatHistory::Envelope>(R"({"role":"bot","content":[]})");
    ASSERT_TRUE(ChatHistory::write(*platform().settings, saved));

    open();
    advance(1s);
    const RecyclingList &rows = chat()->transcript().messageCollectionView()->list();
    EXPECT_TRUE(rows.canScroll());
    ASSERT_THAT(bubbles(), Not(IsEmpty()));
    EXPECT_EQ(bubbles().last(), "第 60 則");
    EXPECT_EQ(older.sliced(older.size() - bubbles().size()), bubbles());
}

TEST_F(Disk, TheHomeKeyReachesTheFirstSavedRowPageByPageAndKeepsWhatWasReadInPlace)
{
    constexpr int count = 500;
    open();
    close();
    QList<ChatHistory::Envelope> saved;
    for (int number = 1; number <= count; ++number)
        saved << json::decode<ChatHistory::Envelope>(botText(QString("第 %1 則").arg(number)));
    ASSERT_TRUE(ChatHistory::write(*platform().settings, saved));
    open();
    MessageCollectionView *list = chat()->transcript().messageCollectionView();
    RecyclingList &rows = list->list();
    const auto textOf = [&](RowId row) {
        const auto *text = list->message(row) ? list->message(row)->kind.as<kinds::Text>() : nullptr;
        return text ? text->text : QString();
    };
    const auto firstOnScreen = [&] {
        for (const RowId row : rows.displayedRows()) {
            const QWidget *cell = list->cellOf(row);
            if (!textOf(row).isEmpty() && cell && cell->isVisible() && cell->mapTo(&rows, QPoint()).y() >= 0)
                return textOf(row);
        }
        return QString();
    };
    // Each press goes to the top of what is there, and older rows come above it without moving what is shown.
    for (int press = 0; press < count / int(ChatHistory::firstPage) + 5 && rows.offset() > 0; ++press) {
        const auto oldest = std::ranges::find_if(list->rows(), [&](RowId row) { return !textOf(row).isEmpty(); });
        ASSERT_NE(oldest, list->rows().end());
        const QString top = textOf(*oldest);
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QApplication::sendEvent(&rows, &home);
        pumpEvents();
        ASSERT_EQ(firstOnScreen(), top) << "the screen jumped at press " << press;
    }
    EXPECT_EQ(firstOnScreen(), u"第 1 則"_qs);
    EXPECT_EQ(rows.offset(), 0);
}

}  // namespace
}  // namespace kivra::test
