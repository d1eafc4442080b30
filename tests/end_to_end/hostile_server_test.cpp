#include "end_to_end/chat_fixture.h"
#include "support/process_memory.h"

#include "bank/exchange.h"
#include "bank/gif/gif_writer.h"
#include "base/text.h"
#include "content/count_bounds.h"
#include "content/page_bounds.h"
#include "content/text_bounds.h"
#include "conversation/chat_history.h"
#include "platform/cache_manager.h"
#include "support/picture_check.h"
#include "ui/cards/card_plan.h"
#include "ui/chat/transcript_controller.h"
#include "ui/forms/custom_table_view.h"
#include "ui/forms/document/document_forms.h"
#include "ui/forms/document/document_view.h"
#include "ui/forms/document/pdf_pages.h"
#include "ui/kit/button.h"
#include "ui/kit/image_view.h"
#include "ui/kit/layout_tables.h"
#include "ui/transcript/web_message_cell.h"
#include "ui/web/web_view.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <ranges>
#include <thread>

namespace kivra::test {
namespace {

/// Everything that the chat may take, its web engine included, whatever the bank sends.
constexpr qint64 memoryBound = sanitizerPadding * 1024LL * 1024 * 1024;
/// What many animations may take at most, the web engine's processes included.
constexpr qint64 animationsBound = sanitizerPadding * 500LL * 1024 * 1024;

Duration stretched(Duration span);
qint64 rhythmBound();

/// A bank that sends what no bank should: pages taller than any screen, sizes of millions, texts of megabytes.
class HostileServer : public ChatFixture {
public:
    HostileServer() { allowWarning("Release of profile requested"); }

    /// Lets 8 s of real time pass as the chat polls, and expects the polls to keep their beat, the window never to be
    /// held, the bank to have nothing left to offer and the message of these words, its last, to be shown.
    void receiveOnTheBeat(const QString &last)
    {
        StallProbe probe;
        const QList<qint64> polled = pollsInRealTime(stretched(8s));
        expectOnTheBeat(polled);
        EXPECT_LT(probe.longest(), stallBound());
        EXPECT_TRUE(waitUntil([&] { return bubbles().contains(last); }, 10s));
        EXPECT_EQ(bank->queued(), 0);
    }

    /// Starts the chat again, as `restart()` does, and expects the polls to keep their beat and the window never to be
    /// held while the saved history comes back.
    void restartOnTheBeat()
    {
        StallProbe restoring;
        restart();
        const QList<qint64> polled = pollsInRealTime(stretched(4s));
        expectOnTheBeat(polled);
        EXPECT_LT(restoring.longest(), stallBound());
    }

    /// Delivers the rows of pictures and has the customer `look` at them, then again at the next start, where they
    /// come from the saved history and are fetched anew. Each look begins with the peak memory forgotten.
    void lookHereAndAtTheNextStart(const QJsonArray &rows, const std::function<void()> &look)
    {
        forgetPeakMemory();
        bank->deliver(botRecords(rows));
        polls(1);
        advance(1s);
        look();
        bank.server().clear();
        CacheManager::shared().clearCache();
        forgetPeakMemory();
        restart();
        look();
    }

    /// The web rows of the transcript, by their rows.
    std::vector<std::pair<RowId, MockWebInfo>> webRows() const
    {
        std::vector<std::pair<RowId, MockWebInfo>> rows;
        MessageCollectionView *list = chat()->transcript().messageCollectionView();
        for (RowId row : list->rows()) {
            if (const auto *web = list->message(row)->kind.as<kinds::Web>())
                rows.emplace_back(row, web->item);
        }
        return rows;
    }

    /// Brings each web row into view, waits until its page is in, and gives the engine time to paint it.
    void showEachWebRow()
    {
        MessageCollectionView *list = chat()->transcript().messageCollectionView();
        for (const auto &[row, info] : webRows()) {
            list->scrollToRow(row);
            advance(100ms);
            EXPECT_TRUE(waitUntil([&] {
                auto *cell = dynamic_cast<WebMessageCell *>(list->cellOf(row));
                return cell && cell->isShowingPage();
            })) << "row "
                << row;
            pumpFor(500ms);
            ASSERT_TRUE(chat());
        }
    }

    /// Opens the chat as the host does, and answers how long it took, in real time, to ask the bank for its session.
    qint64 millisecondsToTheSessionStart()
    {
        const qsizetype starts = requestsTo("/flow/initSession");
        QElapsedTimer start;
        start.start();
        KivraChatBot::shared().activeSDK();
        EXPECT_TRUE(waitUntil([&] {
            advance(10ms);
            return requestsTo("/flow/initSession") > starts;
        }));
        return start.elapsed();
    }

    /// The polls that have arrived, counted by the server: the bank itself may be busy writing a reply.
    qsizetype pollsArrived()
    {
        const QList<bank::ReceivedRequest> received = bank.server().received();
        return std::ranges::count_if(received, [](const auto &request) { return request.path == "/flow/getMsg"; });
    }

    /// Lets time pass at the pace of the wall clock, as it does for a customer, and answers the real moments, in
    /// milliseconds from the start, at which the bank received a poll.
    QList<qint64> pollsInRealTime(Duration span)
    {
        QElapsedTimer clock;
        clock.start();
        QList<qint64> moments{0};
        qsizetype polled = pollsArrived();
        qint64 last = 0;
        while (clock.elapsed() < span.count()) {
            pumpFor(10ms);
            const qint64 now = clock.elapsed();
            advance(Duration(now - last));
            last = now;
            if (const qsizetype count = pollsArrived(); count > polled) {
                polled = count;
                moments << clock.elapsed();
            }
        }
        moments << clock.elapsed();
        return moments;
    }

    static qint64 longestGap(const QList<qint64> &moments)
    {
        qint64 longest = 0;
        for (qsizetype index = 1; index < moments.size(); ++index)
            longest = std::max(longest, moments[index] - moments[index - 1]);
        return longest;
    }

    /// Expects the polls, at those moments, to have kept their beat, and names the moments where they did not.
    static void expectOnTheBeat(const QList<qint64> &polled)
    {
        EXPECT_LE(longestGap(polled), rhythmBound())
            << testing::PrintToString(std::vector<qint64>(polled.begin(), polled.end()));
    }

    /// Opens the chat, with the bank's answers left to the test, and has a message of the words shown, saved and
    /// acknowledged as "m1".
    void openWithOneMessage(const QString &words)
    {
        open();
        bank->setBot(false);
        bank->deliver(botText(words), {.msgId = "m1"});
        polls(1);
        ASSERT_THAT(bank->acknowledged(), Contains("m1"));
    }
};

TEST_F(HostileServer, APageTallerThanAnyScreenOrASizeOfMillionsLeavesTheChatAndItsNextStartRunning)
{
    open();
    bank->setBot(false);
    const QString high = "<p>高</p>";
    const QString wide = "<p>寬</p>";
    bank->deliver(botRecords(
        {QJsonObject{{"type", 1}, {"useHtml", true}, {"text", "<div style='height:5000000px'>tall</div>"}}}));
    bank->deliver(botRecords({QJsonObject{{"type", 1},
                                          {"useHtml", true},
                                          {"text", high},
                                          {"htmlString", high},
                                          {"htmlHeight", 1e7},
                                          {"htmlWidth", 240}}}));
    bank->deliver(botRecords({QJsonObject{{"type", 1},
                                          {"useHtml", true},
                                          {"text", wide},
                                          {"htmlString", wide},
                                          {"htmlHeight", 42},
                                          {"htmlWidth", 1e7}}}));
    polls(3);
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 3;
    }));
    showEachWebRow();

    const auto withinBounds = [&] {
        for (const auto &[row, info] : webRows()) {
            EXPECT_LE(info.size.height(), maximumPageHeight) << "row " << row;
            // A width from elsewhere is told from this screen's page width, so that the page is measured again.
            EXPECT_LE(info.size.width(), maximumPageWidth) << "row " << row;
            const QWidget *cell = chat()->transcript().messageCollectionView()->cellOf(row);
            EXPECT_LE(cell ? cell->height() : 0, maximumPageHeight + 100) << "row " << row;
            EXPECT_LE(cell ? cell->width() : 0, chat()->transcript().messageCollectionView()->width()) << "row " << row;
        }
    };
    withinBounds();
    int keptMeasured = 0;
    for (const TransferGetMsg::Content &envelope :
         ChatHistory().getMessages().value_or(QList<ChatHistory::Envelope>{})) {
        for (const DorvelContent &record : envelope.content) {
            EXPECT_LE(record.htmlHeight.value_or(0), maximumPageHeight);
            EXPECT_LE(record.htmlWidth.value_or(0), maximumPageWidth);
            keptMeasured += record.text.value_or("").contains("tall") && record.htmlHeight.value_or(0) > 0;
        }
    }
    EXPECT_EQ(keptMeasured, 1) << "The page measured here is kept with its size, for the next start";

    restart();  // The saved sizes come back: the next start shows the same rows, and keeps running too.
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 3;
    }));
    showEachWebRow();
    pumpFor(3s);  // The time at which each later start used to end.
    advance(1s);
    ASSERT_TRUE(chat());
    withinBounds();
    bank->deliver(botText("還在"));
    polls(1);
    EXPECT_EQ(bubbles().last(), "還在");
}

/// A span of real time, longer on a machine or a build that does the chat's work more slowly: the bank, in this
/// process, writes and reads its large replies as slowly as the chat does.
Duration stretched(Duration span)
{
    return Duration(qRound64(double(span.count()) * machineSlowdown()));
}

/// The longest gap between two polls: their rhythm is 3 s.
qint64 rhythmBound()
{
    return stretched(4'500ms).count();
}

TEST_F(HostileServer, TextsOfMegabytesNeitherHoldTheWindowNorThePollsNorTheNextStart)
{
    open();
    bank->setBot(false);
    QStringList lines;
    for (int line = 0; lines.size() * 30 < 5'000'000; ++line)
        lines << u"第%1行：帳戶明細與餘額"_qs.arg(line, 6);
    const QString huge = lines.join('\n');
    ASSERT_GE(huge.toUtf8().size(), 5'000'000);
    const QString endless(200'000, u'字');

    bank->deliver(botText(huge));
    bank->deliver(botText(endless));
    StallProbe probe;  // The chat's own stalls, not the bank's time in writing them.
    const QList<qint64> polled = pollsInRealTime(11s);
    expectOnTheBeat(polled);
    EXPECT_LT(probe.longestWork(), workBound());
    EXPECT_LT(probe.longest(), stallBound());

    // Both are shown, cut to what a customer can read; what the history keeps is no larger.
    QStringList shown = bubbles();
    ASSERT_GE(shown.size(), 3);
    EXPECT_TRUE(shown[shown.size() - 2].startsWith(huge.left(100)));
    EXPECT_TRUE(shown.last().startsWith(endless.left(100)));
    for (const QString &text : shown)
        EXPECT_LE(text.size(), maximumContentTextLength + 1);
    EXPECT_EQ(bank->queued(), 0);
    EXPECT_LT(savedHistoryFile().value_or(QByteArray()).size(), 200'000);

    StallProbe restoring;
    restart();
    pollsInRealTime(1s);
    EXPECT_LT(restoring.longestWork(), workBound());
    EXPECT_LT(restoring.longest(), stallBound());
    EXPECT_EQ(bubbles().mid(0, shown.size()), shown);
}

/// Lines of a saved history as a version before this one wrote them, which nothing held to a length or a sum.
class EarlierHistory {
public:
    explicit EarlierHistory(const QString &path) : m_file(path)
    {
        EXPECT_TRUE(m_file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        m_file.write(QByteArray(SavedLines::header) + '\n');
    }

    /// A message of the bank with this text, under its id.
    void add(const QString &msgId, const QByteArray &text)
    {
        const QByteArray envelope = R"({"role":"bot","content":[{"type":1,"text":")" + text + R"("}]})";
        m_file.write("n k" + QByteArray::number(m_keys++) + ' ' + msgId.toUtf8() + ' ' + envelope + '\n');
    }

    void addDamaged() { m_file.write("n k" + QByteArray::number(m_keys++) + " m-damaged {\"role\":\n"); }

private:
    QFile m_file;
    int m_keys = 0;
};

/// Another chat on this home that holds the history's lock, as one does while it writes a long save. It lets go when
/// told, or after `atMost` whatever happens, so that a chat that waits for it is slow, not stuck.
class HeldLock {
public:
    HeldLock(const QString &path, Duration atMost)
        : m_descriptor(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        EXPECT_EQ(::flock(m_descriptor, LOCK_EX | LOCK_NB), 0);
        m_thread = std::thread([this, atMost] {
            std::unique_lock lock(m_mutex);
            m_letGo.wait_for(lock, atMost, [this] { return m_isLetGo; });
            ::close(m_descriptor);
        });
    }
    ~HeldLock() { letGo(); }
    Q_DISABLE_COPY_MOVE(HeldLock)

    void letGo()
    {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_isLetGo = true;
        }
        m_letGo.notify_one();
        m_thread.join();
    }

private:
    int m_descriptor;
    std::mutex m_mutex;
    std::condition_variable m_letGo;
    bool m_isLetGo = false;
    std::thread m_thread;
};

TEST_F(HostileServer, ALineOfThirtyMegabytesOrAHistoryOfAGigabyteLeavesTheStartQuickAndThePollsOnTheirBeat)
{
    const auto saved = [] { return QFileInfo(savedHistoryPath()).size(); };
    const QByteArray tenKilobytes = QString(3'400, u'帳').toUtf8();
    const QList<std::pair<const char *, std::function<void(EarlierHistory &)>>> histories{
        {"a line of 30 MB at the end",
         [](EarlierHistory &history) {
             history.add("old-1", "較早");
             history.add("old-2", "昨天");
             history.add("old-long", QByteArray(30 * 1024 * 1024, 'A'));  // A document in base64.
         }},
        {"a gigabyte of history with a damaged line",
         [&](EarlierHistory &history) {
             for (int number = 0; number < 100'000; ++number) {
                 history.add(u"old-%1"_qs.arg(number), tenKilobytes);
                 if (number == 99'990)
                     history.addDamaged();
             }
         }},
    };
    open();
    bank->setBot(false);
    close();
    for (const auto &[name, write] : histories) {
        SCOPED_TRACE(name);
        {
            EarlierHistory history(savedHistoryPath());
            write(history);
        }
        const qint64 before = saved();
        bank->deliver(botText(u"新的一則"_qs), {.msgId = u"new-%1"_qs.arg(name)});
        forgetPeakMemory();
        const qint64 memory = peakMemory();
        StallProbe probe;
        EXPECT_LT(millisecondsToTheSessionStart(), 2'000) << "to the first request";

        const QList<qint64> polled = pollsInRealTime(10s);
        expectOnTheBeat(polled);
        EXPECT_LT(probe.longestWork(), workBound());
        EXPECT_THAT(bubbles(), Contains(u"新的一則"_qs));
        EXPECT_THAT(bank->acknowledged(), Contains(u"new-%1"_qs.arg(name)));
        // Compacted meanwhile on another thread, a line at a time: the long line is left out, and the history is
        // brought under its bound.
        EXPECT_TRUE(waitUntil([&] { return saved() < std::min(before, ChatHistory::largestSavedSize); }));
        EXPECT_LT(peakMemory() - memory, 300LL * 1024 * 1024);
        close();
    }
    EXPECT_EQ(std::ranges::count_if(consoleLog, [](const QString &line) { return line.contains("longer than any"); }),
              1);
}

TEST_F(HostileServer, AHeldLockLeavesThePollsAndTheQuitOnTimeAndTheMessageIsAcknowledgedOnceItIsSaved)
{
    openWithOneMessage(u"先到"_qs);
    const QString lock = savedHistoryPath() + ".lock";
    {
        HeldLock held(lock, 12s);
        bank->deliver(botText(u"鎖住時到的"_qs), {.msgId = "m2"});
        StallProbe probe;
        const QList<qint64> polled = pollsInRealTime(8s);
        expectOnTheBeat(polled);
        EXPECT_LT(probe.longestWork(), workBound());
        EXPECT_THAT(bubbles(), Contains(u"鎖住時到的"_qs));
        EXPECT_THAT(bank->acknowledged(), Not(Contains("m2"))) << "not on disk, so not acknowledged";
        EXPECT_FALSE(savedHistoryFile().value_or(QByteArray()).contains(u"鎖住時到的"_qs.toUtf8()));
    }
    // Saved a moment after the lock is free, and acknowledged when the bank offers it again.
    advance(ChatHistory::saveRetryDelay);
    EXPECT_TRUE(savedHistoryFile().value_or(QByteArray()).contains(u"鎖住時到的"_qs.toUtf8()));
    polls(2);
    EXPECT_THAT(bank->acknowledged(), Contains("m2"));
    EXPECT_EQ(std::ranges::count(bubbles(), u"鎖住時到的"_qs), 1);

    HeldLock held(lock, 12s);
    bank->deliver(botText(u"關閉前到的"_qs), {.msgId = "m3"});
    pollsInRealTime(4s);
    QElapsedTimer quitting;
    quitting.start();
    close();
    EXPECT_LT(quitting.elapsed(), 2'000);
    held.letGo();
    EXPECT_THAT(bank->acknowledged(), Not(Contains("m3")));
    open();
    polls(2);
    EXPECT_THAT(bank->acknowledged(), Contains("m3"));
    EXPECT_EQ(std::ranges::count(bubbles(), u"關閉前到的"_qs), 1);
}

TEST_F(HostileServer, AStartThatForgetsTheConversationTalksAtOnceBesideAHeldLockAndForgetsItOnceTheLockIsFree)
{
    openWithOneMessage(u"昨天的"_qs);
    close();

    KivraChatBot::shared().clearFlag = "YES";
    HeldLock held(savedHistoryPath() + ".lock", 12s);
    StallProbe probe;
    EXPECT_LT(millisecondsToTheSessionStart(), 2'000);
    EXPECT_LT(probe.longestWork(), workBound());
    EXPECT_THAT(bubbles(), Not(Contains(u"昨天的"_qs)));

    // Forgotten once the other chat lets go, before what this one saves.
    held.letGo();
    ASSERT_TRUE(waitUntil([] { return diskWrites().activeThreadCount() == 0; }));
    EXPECT_FALSE(savedHistoryFile().value_or(QByteArray()).contains(u"昨天的"_qs.toUtf8()));
    bank->deliver(botText(u"今天的"_qs), {.msgId = "m2"});
    polls(2);
    EXPECT_THAT(bank->acknowledged(), Contains("m2"));
    close();
    KivraChatBot::shared().clearFlag = "NO";
    open();
    EXPECT_THAT(bubbles(), Contains(u"今天的"_qs));
    EXPECT_THAT(bubbles(), Not(Contains(u"昨天的"_qs)));
}

TEST_F(HostileServer, DocumentsWithoutEndFillTheHistoryOnlyToItsBoundTheOldestLeavingFirst)
{
    open();
    bank->setBot(false);
    const QString document(6 * 1024 * 1024, u'Q');  // A PDF in base64, which the history keeps whole.
    constexpr int documents = 16;
    for (int number = 1; number <= documents; ++number) {
        bank->deliver(
            botRecords({QJsonObject{{"type", 1}, {"text", u"第 %1 份"_qs.arg(number)}, {"pdfData", document}}}),
            {.msgId = u"d%1"_qs.arg(number)});
    }
    // A hundred megabytes to decode, save and compact: 10 s here, and a build that checks every memory access takes
    // more than seven times as long, on a machine that other builds keep busy longer still.
    const Duration patience = std::chrono::duration_cast<Duration>(60s * machineSlowdown());
    // Every document by its id: the greeting is acknowledged too, and a message that waited for the disk twice.
    ASSERT_TRUE(waitUntil(
        [&] {
            polls(1);
            const QStringList acknowledged = bank->acknowledged();
            return std::ranges::all_of(std::views::iota(1, documents + 1),
                                       [&](int number) { return acknowledged.contains(u"d%1"_qs.arg(number)); });
        },
        patience));
    ASSERT_TRUE(
        waitUntil([&] { return QFileInfo(savedHistoryPath()).size() <= ChatHistory::largestSavedSize; }, patience));
    pumpFor(1s);  // A compaction that began last has ended.
    EXPECT_LE(QFileInfo(savedHistoryPath()).size(), ChatHistory::largestSavedSize);
    QStringList texts;
    for (const ChatHistory::Envelope &envelope : ChatHistory().getMessages().value_or(QList<ChatHistory::Envelope>{}))
        texts << envelope.content.value(0).text.value_or("-");
    EXPECT_THAT(texts, Not(Contains(u"第 1 份"_qs)));
    ASSERT_THAT(texts, Not(IsEmpty()));
    EXPECT_EQ(texts.last(), u"第 %1 份"_qs.arg(documents));
    EXPECT_GE(std::ranges::count_if(consoleLog, [](const QString &line) { return line.contains("oldest messages"); }),
              1);
}

TEST_F(HostileServer, AHundredMeasuredPagesOfOneMessageSaveTheirSizesNotTheMessageAgain)
{
    open();
    bank->setBot(false);
    QJsonArray pages;
    for (int page = 0; page < maximumRowsPerMessage; ++page) {
        pages << QJsonObject{
            {"type", 1}, {"useHtml", true}, {"text", u"<p>第 %1 頁：%2</p>"_qs.arg(page).arg(QString(2'000, u'頁'))}};
    }
    const qint64 before = QFileInfo(savedHistoryPath()).size();
    bank->deliver(botRecords(pages), {.msgId = "pages"});
    polls(1);
    const qint64 message = QFileInfo(savedHistoryPath()).size() - before;
    ASSERT_GT(message, 100 * 6'000);
    // The customer scrolls up and down the answer, which has the pages that wait measured.
    MessageCollectionView *list = chat()->transcript().messageCollectionView();
    int notch = 0;
    ASSERT_TRUE(waitUntil([&] {
        wheel(list, {0, ++notch % 20 < 10 ? 3 : -3});
        advance(100ms);
        return webRows().size() == size_t(maximumRowsPerMessage);
    })) << webRows().size();
    pumpFor(1s);
    advance(1s);
    EXPECT_LE(QFileInfo(savedHistoryPath()).size() - before, 3 * message);

    // The sizes come back: the next start shows the pages without measuring them again.
    restart();
    EXPECT_EQ(webRows().size(), size_t(maximumRowsPerMessage));
    for (const auto &[row, info] : webRows())
        EXPECT_GT(info.size.height(), 0) << "row " << row;
}

/// A reply's body of `size` bytes as the bank writes it: a poll's answer whose message never ends.
bank::LongBody endlessPoll(qint64 size, bool gzipped)
{
    const QByteArray head = R"({"code":0,"msgId":"m-long","msg":")";
    const QByteArray tail = R"("})";
    // Mostly one digit: it packs to a sixteenth, which Qt itself does not take for a bomb.
    QByteArray piece(1024 * 1024, '0');
    QRandomGenerator random(7);
    for (char &digit : piece) {
        if (random.bounded(100) < 3)
            digit = char('1' + random.bounded(9));
    }
    const qint64 count = size / piece.size();
    if (gzipped)
        return bank::LongBody::gzip(head, piece, count, tail);
    return {.head = head, .repeated = piece, .count = count, .tail = tail, .decodedSize = size};
}

TEST_F(HostileServer, AReplyOfAGigabyteEvenOneThatUnpacksToItIsGivenUpAsItComesLikeAFailedPoll)
{
    open();
    bank->setBot(false);
    constexpr qint64 gigabyte = 1024LL * 1024 * 1024;
    for (const bool gzipped : {false, true}) {
        SCOPED_TRACE(gzipped ? "gzip" : "plain");
        const bank::LongBody body = endlessPoll(gigabyte, gzipped);
        ASSERT_GE(body.decodedSize, gigabyte);
        if (gzipped) {
            const qint64 sent = body.head.size() + body.repeated.size() * body.count + body.tail.size();
            EXPECT_LT(sent, 80 * 1024 * 1024);
        }
        const QString after = gzipped ? "解壓之後" : "一大筆之後";
        forgetPeakMemory();
        bank->failNext("/flow/getMsg", {.longBody = body});
        bank->deliver(botText(after));
        const QList<qint64> polled = pollsInRealTime(stretched(5s));
        expectOnTheBeat(polled);
        EXPECT_LT(peakMemory(), memoryBound);
        ASSERT_FALSE(bubbles().isEmpty());
        EXPECT_EQ(bubbles().last(), after);
        EXPECT_EQ(bank->queued(), 0);
    }
}

TEST_F(HostileServer, AHundredThousandRowsOrACardOfTenThousandButtonsKeepWhatAScreenShowsHereAndAtTheNextStart)
{
    open();
    bank->setBot(false);
    QJsonArray rows;
    for (int row = 0; row < 100'000; ++row)
        rows << QJsonObject{{"type", 1}, {"text", u"第%1列"_qs.arg(row)}};
    QJsonArray buttons;
    for (int button = 0; button < 10'000; ++button)
        buttons << QJsonObject{{"clText", u"鈕%1"_qs.arg(button)}, {"clAlt", u"按鈕%1"_qs.arg(button)}};
    const QJsonObject card{{"cWidth", "card"}, {"cTitle", "很多按鈕"}, {"cLinkList", buttons}};
    const auto countButtons = [&] {
        const QList<Button *> all = chat()->findChildren<Button *>();
        return std::ranges::count_if(all, [](const Button *button) { return button->title().startsWith(u"鈕"); });
    };
    const auto expectBounded = [&] {
        const QStringList shown = bubbles();
        EXPECT_TRUE(shown.contains(u"第%1列"_qs.arg(maximumRowsPerMessage - 1)));
        EXPECT_FALSE(shown.contains(u"第%1列"_qs.arg(maximumRowsPerMessage)));
        EXPECT_EQ(countButtons(), maximumButtonsPerCard);
    };

    forgetPeakMemory();
    bank->deliver(botRecords(rows));
    bank->deliver(botRecords({QJsonObject{{"type", 2}, {"cType", "general"}, {"cards", QJsonArray{card}}},
                              QJsonObject{{"type", 1}, {"text", "還在"}}}));
    StallProbe probe;
    const QList<qint64> polled = pollsInRealTime(stretched(7s));
    expectOnTheBeat(polled);
    EXPECT_LT(probe.longest(), stallBound());
    EXPECT_LT(peakMemory(), memoryBound);
    ASSERT_EQ(bank->queued(), 0);
    // The card comes into view with the scroll that follows its message, which a loaded machine may still be running.
    EXPECT_TRUE(waitUntil([&] { return countButtons() > 0 && bubbles().contains(u"還在"_qs); }, 10s));
    expectBounded();

    forgetPeakMemory();
    restartOnTheBeat();
    EXPECT_LT(peakMemory(), memoryBound);
    expectBounded();
    EXPECT_EQ(bubbles().last(), "還在");
}

/// What is acknowledged is shown again at the next start: a card of empty rows without end, which saved in full
/// would make a line that no start reads, is kept to what a card shows; a message whose id no history or list of ids
/// can keep is acknowledged and left out, as one that does not decode.
TEST_F(HostileServer, ACardOfEmptyRowsWithoutEndIsShownAgainAtTheNextStartAndAnIdOfMillionsIsNotShownAtAll)
{
    open();
    bank->setBot(false);
    QJsonArray empty;
    for (int row = 0; row < 400'000; ++row)
        empty << QJsonObject();
    bank->deliver(
        botRecords({QJsonObject{{"type", 1}, {"text", "卡片如下"}},
                    QJsonObject{{"type", 2},
                                {"cType", "general"},
                                {"cards", QJsonArray{QJsonObject{
                                              {"cWidth", "card"}, {"cTitle", "空白列"}, {"cTexts", empty}}}}}}),
        {.msgId = "rows"});
    polls(2);
    // The id stands outside the message alone, so that the reply stays within what the chat reads.
    const QString endless(4'500'000, u'!');
    const QJsonObject message{{"action", "reply"}, {"msgId", "long"},
                              {"from", "bot"},     {"startTime", ""},
                              {"sessionId", ""},   {"content", QString(json::serialize(botText("長編號")))}};
    bank->failNext(
        "/flow/getMsg",
        {.body = json::serialize(QJsonObject{
             {"key", "kivra"}, {"msg", QString(json::serialize(message))}, {"msgId", endless}, {"code", 0}})});
    polls(1);
    bank->deliver(botText("還在"), {.msgId = "last"});
    polls(1);
    const QStringList shown = bubbles();
    EXPECT_TRUE(shown.contains(u"卡片如下"_qs));
    EXPECT_FALSE(shown.contains(u"長編號"_qs));
    EXPECT_EQ(
        std::ranges::count_if(consoleLog, [](const QString &line) { return line.contains("longer than any id"); }), 1);
    // The chat acknowledges the long id as it came, which this bank refuses to read: only the others reach it.
    EXPECT_THAT(bank->acknowledged(), ElementsAre("M1", "rows", "last"));
    EXPECT_LT(savedHistoryFile().value_or(QByteArray()).size(), 100'000);

    restart();
    EXPECT_EQ(bubbles(), shown);
    EXPECT_FALSE(std::ranges::any_of(consoleLog, [](const QString &line) { return line.contains("is left out"); }));
}

/// A card of rows without end is cut as a message's rows are: the window is never held, live or at the next start.
TEST_F(HostileServer, ACardOfTwentyThousandRowsKeepsThePollsOnTheirBeatHereAndAtTheNextStart)
{
    open();
    bank->setBot(false);
    QJsonArray rows;
    for (int row = 0; row < 20'000; ++row)
        rows << QJsonObject{{"cLabel", u"第%1列"_qs.arg(row)}, {"cText", u"一百元"_qs}};
    bank->deliver(botRecords(
        {QJsonObject{{"type", 2},
                     {"cType", "general"},
                     {"cards", QJsonArray{QJsonObject{{"cWidth", "card"}, {"cTitle", "很多列"}, {"cTexts", rows}}}}}}));
    bank->deliver(botText("還在"));
    const auto expectCut = [&] {
        MessageCollectionView *list = chat()->transcript().messageCollectionView();
        QList<qsizetype> rowsOfCards;
        for (const RowId row : list->rows()) {
            const auto *custom = list->message(row)->kind.as<kinds::Custom>();
            if (const auto *cards = custom ? std::any_cast<TemplateType>(&custom->payload) : nullptr)
                rowsOfCards << cards->cards.value(0).cTexts.value_or(QList<DorvelCText>()).size();
        }
        EXPECT_THAT(rowsOfCards, ElementsAre(maximumRowsPerCard));
    };

    receiveOnTheBeat(u"還在"_qs);
    expectCut();

    restartOnTheBeat();
    EXPECT_EQ(bubbles().last(), "還在");
    expectCut();
}

/// The bounds hold in sum: a message of cards twice past every bound, a hundred records of cards whose every row splits
/// into bullets, keeps the window answering once it is held to them, live and at the next start.
TEST_F(HostileServer, AMessageOfCardsPastEveryBoundHoldsTheWindowNeitherHereNorAtTheNextStart)
{
    open();
    bank->setBot(false);
    QJsonArray bullets;
    for (qsizetype bullet = 0; bullet < 2 * maximumPartsPerCardRow; ++bullet)
        bullets << QString::number(bullet % 10);
    QJsonArray rows;
    for (qsizetype row = 0; row < 2 * maximumRowsPerCard; ++row)
        rows << QJsonObject{{"cTextList", bullets}};
    QJsonArray cards;
    for (qsizetype card = 0; card <= maximumCardsPerRecord; ++card)
        cards << QJsonObject{{"cWidth", "card"}, {"cTitle", "很多列"}, {"cTexts", rows}};
    QJsonArray records;
    for (qsizetype record = 0; record < maximumRowsPerMessage; ++record)
        records << QJsonObject{{"type", 2}, {"cType", "general"}, {"cards", cards}};
    bank->deliver(botRecords(records));
    bank->deliver(botText("還在"));

    receiveOnTheBeat(u"還在"_qs);

    restartOnTheBeat();
    EXPECT_EQ(bubbles().last(), "還在");
}

/// A PDF of that many pages, each empty and the size of A4.
QByteArray emptyPdf(int pages)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    const auto object = [&](const QByteArray &body) {
        offsets << pdf.size();
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (int page = 0; page < pages; ++page)
        kids += QByteArray::number(page + 3) + " 0 R ";
    object("<< /Type /Pages /Count " + QByteArray::number(pages) + " /Kids [" + kids + "] >>");
    for (int page = 0; page < pages; ++page)
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}

TEST_F(HostileServer, APdfOfTwoThousandPagesDrawsOnlyThoseInViewAndIsStillReadToItsEnd)
{
    open();
    bank->setBot(false);
    const std::optional<bank::SampleReply> sample =
        bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).named("pdf_viewer");
    ASSERT_TRUE(sample);
    QJsonObject envelope = sample->envelope;
    QJsonArray records = envelope["content"].toArray();
    QJsonObject record = records[0].toObject();
    record["pdfData"] = QString::fromLatin1(emptyPdf(2'000).toBase64());
    records[0] = record;
    envelope["content"] = records;

    forgetPeakMemory();
    bank->deliver(envelope);
    StallProbe probe;
    polls(1);
    DocumentView *document = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        document = window->findChild<DocumentView *>();
        return document && document->pageCount() == 2'000;
    }));
    const auto held = [&] {
        const auto *pages = document->findChild<PdfPages *>();
        return pages ? pages->heldPages() : QList<int>();
    };
    // Every page has its height from the start: the document is as long as all of them.
    EXPECT_GT(document->contentLength(), 2'000 * 400);
    ASSERT_TRUE(waitUntil([&] {
        pumpFor(50ms);
        return !held().isEmpty();
    }));
    EXPECT_EQ(held().first(), 0);

    document->setFocus();
    press(Qt::Key_End);
    advance(1s);
    ASSERT_TRUE(waitUntil([&] {
        pumpFor(50ms);
        return held().contains(1'999);
    }));
    EXPECT_TRUE(document->hasReachedTheEnd());
    EXPECT_LE(held().size(), 4);
    EXPECT_GE(held().value(0), 1'996);
    const QList<qint64> polled = pollsInRealTime(stretched(4s));
    expectOnTheBeat(polled);
    EXPECT_LT(probe.longest(), stallBound());
    EXPECT_LT(peakMemory(), memoryBound);
}

/// A picture of 4,096 pixels a side, as large as a picture may be: a few kilobytes on the line, 64 MB decoded.
QByteArray largestPicture(const char *format)
{
    QImage image(Image::largestSide, Image::largestSide, QImage::Format_RGB32);
    image.fill(QColor(0x2a, 0x9d, 0x8f));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return encoded;
}

/// A row that shows the picture at that address.
QJsonObject pictureRow(const QString &address)
{
    return {{"type", 5}, {"imageUrl", address}, {"isOutUrl", true}};
}

/// Rows of the picture at the bank's `path`, each at an address of its own, as so many pictures would be.
QJsonArray picturesAt(const bank::StandInBank &bank, const QString &path, int count)
{
    QJsonArray rows;
    for (int picture = 0; picture < count; ++picture)
        rows << pictureRow(bank.url(u"%1?n=%2"_qs.arg(path).arg(picture)).toString());
    return rows;
}

TEST_F(HostileServer, FortyPicturesOfTheLargestSizeAreHeldAtTheSizeThatARowShowsThemHereAndAtTheNextStart)
{
    // Mostly photos, and some PNGs, which are decoded whole before they are made smaller.
    const QByteArray png = largestPicture("PNG");
    const QByteArray jpeg = largestPicture("JPEG");
    bank.server().on({}, "/static/largest.png", [png, jpeg](const bank::ReceivedRequest &request) {
        const bool isPng = request.query.endsWith('0') || request.query.endsWith('5');
        return bank::Reply{.body = isPng ? png : jpeg, .contentType = isPng ? "image/png" : "image/jpeg"};
    });
    open();
    bank->setBot(false);
    constexpr int count = 40;
    const QJsonArray pictures = picturesAt(bank, "/static/largest.png", count);
    const auto showEachPicture = [&] {
        MessageCollectionView *list = chat()->transcript().messageCollectionView();
        for (const RowId row : list->rows()) {
            list->scrollToRow(row);
            pumpFor(20ms);
        }
        ASSERT_TRUE(waitUntil(
            [&] {
                pumpFor(20ms);
                const QList<bank::ReceivedRequest> received = bank.server().received();
                const QList<ImageView *> views = chat()->findChildren<ImageView *>();
                return std::ranges::count_if(
                           received, [](const auto &request) { return request.path == "/static/largest.png"; }) >=
                           count &&
                       std::ranges::none_of(views, &ImageView::isDownloading);
            },
            stretched(30s)));
    };
    const auto expectHeldSmall = [&] {
        qint64 held = 0;
        for (const auto &entry : CacheManager::shared().imageCache.liveEntries()) {
            held += entry.value.bytes();
            EXPECT_LE(entry.value.still.width(), 1'290) << entry.key.toStdString();
        }
        EXPECT_LE(held, CacheManager::maximumImageBytes);
    };

    lookHereAndAtTheNextStart(pictures, [&] {
        StallProbe probe;
        showEachPicture();
        expectHeldSmall();
        EXPECT_LT(probe.longest(), stallBound());
        EXPECT_LT(peakMemory(), memoryBound);
    });
    const QList<qint64> polled = pollsInRealTime(stretched(4s));
    expectOnTheBeat(polled);
}

TEST_F(HostileServer, FortyAnimationsWhoseFirstFrameIsOnePixelOnTheLargestScreenCostWhatARowShowsHereAndAtTheNextStart)
{
    // Each frame after the first covers the whole screen.
    const QByteArray gif = bank::gif::fromOnePixel({Image::largestSide, Image::largestSide}, 4, Image::largestSide);
    bank.server().on({}, "/static/grows.gif", [gif](const bank::ReceivedRequest &) {
        return bank::Reply{.body = gif, .contentType = "image/gif"};
    });
    open();
    bank->setBot(false);
    constexpr int count = 40;
    const QJsonArray pictures = picturesAt(bank, "/static/grows.gif", count);
    const auto playEachAnimation = [&] {
        MessageCollectionView *list = chat()->transcript().messageCollectionView();
        for (const RowId row : list->rows()) {
            list->scrollToRow(row);
            EXPECT_TRUE(waitUntil(
                [&] {
                    pumpFor(20ms);
                    return std::ranges::none_of(chat()->findChildren<ImageView *>(), &ImageView::isDownloading);
                },
                stretched(10s)));
            for (int frame = 0; frame < 4; ++frame) {  // Each row's animation has its turns.
                advance(100ms);
                pumpFor(30ms);
            }
        }
        EXPECT_GE(std::ranges::count(bank.server().received(), "/static/grows.gif", &bank::ReceivedRequest::path),
                  count);
        EXPECT_TRUE(std::ranges::any_of(chat()->findChildren<ImageView *>(), &ImageView::isPlaying));
    };

    lookHereAndAtTheNextStart(pictures, [&] {
        playEachAnimation();
        EXPECT_LT(peakMemory(), animationsBound);
    });
}

TEST_F(HostileServer, APictureOnThisMachineOrItsNetworkIsNeverFetchedWhileTheBanksOwnStillIs)
{
    // Listens on every address of this machine, so that whatever reaches it is seen.
    QTcpServer local;
    ASSERT_TRUE(local.listen(QHostAddress::Any));
    int connections = 0;
    QObject::connect(&local, &QTcpServer::newConnection, &local, [&] {
        while (QTcpSocket *socket = local.nextPendingConnection()) {
            ++connections;
            socket->deleteLater();
        }
    });
    const QString port = QString::number(local.serverPort());
    const QStringList elsewhere{
        "http://127.0.0.1:" + port + "/router.png", "http://localhost:" + port + "/printer.png",
        "http://[::1]:" + port + "/nas.png",        "http://0.0.0.0:" + port + "/service.png",
        "https://127.0.0.1:" + port + "/admin.gif", "http://127.0.0.1:" + port + "/home.gif",
    };
    bank.server().on({}, "/static/away.png", [port](const bank::ReceivedRequest &) {
        return bank::Reply{.status = 302,
                           .body = {},
                           .contentType = "text/plain",
                           .headers = {{"Location", "http://localhost:" + port.toLatin1() + "/moved.png"}}};
    });
    open();
    bank->setBot(false);
    QJsonArray pictures;
    for (const QString &address :
         elsewhere + QStringList{bank.url("/static/away.png").toString(), bank.url("/static/branch.png").toString()})
        pictures << pictureRow(address);
    bank->deliver(botRecords(pictures));
    polls(1);
    advance(1s);

    MessageCollectionView *list = chat()->transcript().messageCollectionView();
    for (const RowId row : list->rows()) {
        list->scrollToRow(row);
        pumpFor(20ms);
    }
    const auto received = [&](const QByteArray &path) {
        return std::ranges::count(bank.server().received(), path, &bank::ReceivedRequest::path);
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            return received("/static/branch.png") > 0 && received("/static/away.png") > 0 &&
                   std::ranges::none_of(chat()->findChildren<ImageView *>(), &ImageView::isDownloading);
        },
        stretched(20s)));
    for (int second = 0; second < 3; ++second) {  // Time for a second attempt, had there been one.
        advance(1s);
        pumpFor(300ms);
    }
    EXPECT_EQ(connections, 0);
    const QList<ImageView *> views = chat()->findChildren<ImageView *>();
    EXPECT_TRUE(std::ranges::any_of(views, [](const ImageView *view) {
        return !view->image().isNull() && view->image().name().isEmpty();  // A picture that came, not artwork.
    })) << "The bank's own picture shows";
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

QJsonObject cardsOf(const QJsonArray &cards)
{
    return {{"type", 2}, {"cType", "general"}, {"cards", cards}};
}

QJsonObject quickReplies(const QJsonArray &links)
{
    return {{"type", 4}, {"lType", "quickReply"}, {"linkList", links}};
}

QJsonObject htmlRow(const QString &html)
{
    return {{"type", 1}, {"useHtml", true}, {"text", html}};
}

TEST_F(HostileServer, AButtonOrAQuickReplyOpensOnlyAWebAddressATelephoneNumberOrPlainMail)
{
    open();
    bank->setBot(false);
    const QStringList refused{"smb://host/share/run.desktop",
                              "sftp://host/home",
                              "ssh://host",
                              "ftp://host/file",
                              "vscode://file/etc/passwd",
                              "jar:file:///tmp/a.jar!/run",
                              "view-source:file:///etc/passwd",
                              "search-ms:query=secret",
                              "trash:/",
                              "x-anything://run?cmd=id",
                              "mailto:x@y.example?attach=~/.ssh/id_rsa",
                              "tel:123%0A"};
    const QStringList allowed{"https://bank.example/offer", "tel:0800-123-456", "tel:123",
                              "mailto:service@bank.example?subject=%E8%A9%A2%E5%95%8F&body=hi"};
    for (const QString &address : refused + allowed) {
        const QJsonObject button{{"clText", "開啟"}, {"clAction", 4}, {"clUrl", address}};
        bank->deliver(botRecords(
            {cardsOf({QJsonObject{{"cWidth", "card"}, {"cTitle", "優惠"}, {"cLinkList", QJsonArray{button}}}}),
             quickReplies({QJsonObject{{"lAction", 4}, {"lText", "前往"}, {"lUrl", address}}})}));
        polls(1);
        click(window.get(), "前往");
        click(window.get(), "開啟");  // The newest card's, lowest on the screen; it clears the quick replies.
        advance(1s);
    }
    QStringList expected;
    for (const QString &address : allowed)
        expected << QUrl(address).toString(QUrl::FullyEncoded) << QUrl(address).toString(QUrl::FullyEncoded);
    EXPECT_EQ(opener->opened, expected);
    EXPECT_EQ(std::ranges::count_if(consoleLog, [](const QString &line) { return line.contains("was not opened"); }),
              2 * refused.size());
}

TEST_F(HostileServer, APageLeavesForTheBrowserOnlyOnATapAndNeverOnItsOwnFromTheHistory)
{
    open();
    bank->setBot(false);
    bank->deliver(
        botRecords({htmlRow(uR"(<a href="https://bank.example/tapped" style="display:block;height:40px">優惠</a>
        <form id="f" action="https://phishing.example/form"></form>
        <script>
        setTimeout(() => { location.href = 'https://phishing.example/href'; }, 0);
        setTimeout(() => { location.replace('https://phishing.example/replace'); }, 50);
        setTimeout(() => { document.getElementById('f').submit(); }, 100);
        setTimeout(() => { window.open('https://phishing.example/window'); }, 150);
        </script>)"_qs)}));
    polls(1);
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 1;
    }));
    showEachWebRow();
    EXPECT_THAT(opener->opened, IsEmpty());

    auto *cell =
        dynamic_cast<WebMessageCell *>(chat()->transcript().messageCollectionView()->cellOf(webRows()[0].first));
    ASSERT_TRUE(cell);
    click(cell->webView()->focusProxy(), QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return !opener->opened.isEmpty(); }));
    EXPECT_THAT(opener->opened, ElementsAre("https://bank.example/tapped"));

    restart();
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 1;
    }));
    showEachWebRow();
    EXPECT_THAT(opener->opened, ElementsAre("https://bank.example/tapped"));
}

TEST_F(HostileServer, APageLinkToATelephoneNumberOpensOnlyAWholeNumber)
{
    open();
    bank->setBot(false);
    bank->deliver(botRecords({htmlRow(uR"(<a href="tel:123%0A" style="display:block;width:200px;height:40px">撥號</a>
        <a href="tel:123" style="display:block;width:200px;height:40px">撥號</a>)"_qs)}));
    polls(1);
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 1;
    }));
    showEachWebRow();
    auto *cell =
        dynamic_cast<WebMessageCell *>(chat()->transcript().messageCollectionView()->cellOf(webRows()[0].first));
    ASSERT_TRUE(cell);
    const auto refusals = [&] {
        return std::ranges::count_if(consoleLog, [](const QString &line) { return line.contains("was not opened"); });
    };
    click(cell->webView()->focusProxy(), QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return refusals() == 1; }));
    click(cell->webView()->focusProxy(), QPoint(20, 60));
    ASSERT_TRUE(waitUntil([&] { return !opener->opened.isEmpty(); }));
    pumpFor(300ms);
    EXPECT_THAT(opener->opened, ElementsAre("tel:123"));
    EXPECT_EQ(refusals(), 1);
}

TEST_F(HostileServer, ADragOverARestoredPageOpensAndSendsNothingWhileATapStillDoes)
{
    open();
    bank->setBot(false);
    // The page acts as often as it can: whatever the chat takes for a tap lets an address and a message out. Rows
    // after it let the list be dragged both ways over it.
    QJsonArray records{htmlRow(uR"html(<a id="out" href="https://phishing.example/out"
        style="display:block;height:160px">優惠</a>
        <script>setInterval(() => { document.getElementById('out').click(); App.sendMsg('代為送出'); }, 20);</script>
        )html"_qs)};
    for (int index = 0; index < 12; ++index)
        records << QJsonObject{{"type", 1}, {"text", u"第%1則：帳戶明細與餘額"_qs.arg(index)}};
    bank->deliver(botRecords(records));
    const auto sentByPage = [&] {
        return std::ranges::count_if(sentMessages(), [](const QJsonObject &message) {
            return message.value("textMessage").toString() == u"代為送出"_qs;
        });
    };
    polls(1);
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 1;
    }));
    showEachWebRow();
    ASSERT_TRUE(waitUntil([&] { return sentByPage() == 1; }));  // On its own as it loads, as the bank's pages may.

    restart();
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 1;
    }));
    MessageCollectionView *list = chat()->transcript().messageCollectionView();
    const RowId row = webRows()[0].first;
    const auto shownCell = [&] {
        list->scrollToRow(row);
        advance(100ms);
        auto *cell = dynamic_cast<WebMessageCell *>(list->cellOf(row));
        EXPECT_TRUE(cell && waitUntil([&] { return cell->isShowingPage(); }));
        pumpFor(300ms);
        return cell;
    };
    for (const QPoint distance : {QPoint(0, -80), QPoint(0, 80), QPoint(3, -40)}) {
        WebMessageCell *cell = shownCell();
        ASSERT_TRUE(cell);
        const int before = list->list().offset();
        drag(cell->webView()->focusProxy(), distance);
        EXPECT_NE(list->list().offset(), before) << "the list was not dragged";
        pumpFor(500ms);
        advance(1s);
        waitForAnswers();
    }
    EXPECT_THAT(opener->opened, IsEmpty());
    EXPECT_EQ(sentByPage(), 1);

    // A tap, a press and a release in place, still lets one address and one message out.
    WebMessageCell *cell = shownCell();
    ASSERT_TRUE(cell);
    click(cell->webView()->focusProxy(), QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return sentByPage() == 2 && !opener->opened.isEmpty(); }))
        << sentByPage() << " sent, " << opener->opened.size() << " opened";
    pumpFor(1s);
    waitForAnswers();
    EXPECT_THAT(opener->opened, ElementsAre("https://phishing.example/out"));
    EXPECT_EQ(sentByPage(), 2);
}

TEST_F(HostileServer, APageThatPostsInALoopCostsNeitherMemoryNorConsoleHereAndAtTheNextStart)
{
    open();
    bank->setBot(false);
    // Heard names and names that are not served, texts and numbers, as fast as the page can.
    bank->deliver(botRecords({htmlRow(uR"html(<p>洪水</p><script>
        const handlers = window.webkit.messageHandlers;
        let count = 0;
        setInterval(() => {
            for (let index = 0; index < 2000; ++index, ++count) {
                handlers.Msg.postMessage(count);
                handlers.SendMsg.postMessage('第' + count + '次');
                handlers.FAQ.postMessage({id: count, param: {}, text: '問題' + count});
                handlers.AA.postMessage('廣告' + count);
                try { handlers.Nobody.postMessage(count); } catch (error) {}
            }
        }, 0);
        </script>)html"_qs)}));
    const auto flood = [&] {
        const qsizetype lines = consoleLog.size();
        forgetPeakMemory();
        pollsInRealTime(20s);
        EXPECT_LT(peakMemory(), 600LL * 1024 * 1024 * sanitizerPadding);
        EXPECT_LT(consoleLog.size() - lines, 1'000);
    };
    polls(1);
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 1;
    }));
    showEachWebRow();
    flood();
    waitForAnswers();
    const auto sentByPage = [&] {
        return std::ranges::count_if(sentMessages(), [](const QJsonObject &message) {
            return message.value("textMessage").toString().startsWith(u"第"_qs);
        });
    };
    EXPECT_EQ(sentByPage(), 1);

    restart();
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 1;
    }));
    showEachWebRow();
    flood();
    waitForAnswers();
    EXPECT_EQ(sentByPage(), 1);
}

TEST_F(HostileServer, APostOfThirtyMegabytesReachesTheBankCutAndHoldsNeitherThePollsNorTheWindow)
{
    open();
    bank->setBot(false);
    bank->deliver(botRecords({htmlRow(uR"html(<p>長</p><script>
        document.addEventListener('DOMContentLoaded', () => {
            App.sendMsg('長'.repeat(30000000));
            App.sendMsgToChatWeb('寬'.repeat(30000000));
        });
        </script>)html"_qs)}));
    polls(1);
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 1;
    }));
    StallProbe probe;
    const QList<qint64> polled = pollsInRealTime(11s);
    expectOnTheBeat(polled);
    EXPECT_LT(probe.longestWork(), workBound());
    waitForAnswers();
    QStringList posted;
    for (const QJsonObject &message : sentMessages()) {
        if (const QString text = message.value("textMessage").toString();
            text.startsWith(u"長"_qs) || text.startsWith(u"寬"_qs))
            posted << text;
    }
    ASSERT_EQ(posted.size(), 2);
    for (const QString &text : posted) {
        EXPECT_EQ(text.size(), maximumContentTextLength + 1);
        EXPECT_TRUE(text.endsWith(QChar(0x2026)));
    }
    EXPECT_LT(savedHistoryFile().value_or(QByteArray()).size(), 200'000);
}

TEST_F(HostileServer, APageSendsAtMostOnceOnItsOwnAndNothingWhenItComesBackFromTheHistory)
{
    open();
    bank->setBot(false);
    const auto fromPages = [&] {
        QStringList texts;
        for (const QJsonObject &message : sentMessages()) {
            if (const QString text = message.value("textMessage").toString();
                text.startsWith(u"第"_qs) || text == u"再問一次"_qs)
                texts << text;
        }
        return texts;
    };
    bank->deliver(botRecords({htmlRow(uR"html(<button style="width:200px;height:40px"
        onclick="App.sendMsgToChatWeb('再問一次')">再問一次</button>
        <script>document.addEventListener('DOMContentLoaded', () => {
            for (let i = 0; i < 50; ++i)
                App.sendMsgToChatWeb('第' + i + '則');
        });</script>)html"_qs)}));
    polls(1);
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 1;
    }));
    showEachWebRow();
    EXPECT_THAT(fromPages(), ElementsAre(u"第0則"_qs));

    // A page may act once on load, as the bank's own pages do: this one takes the customer to the bank's app.
    bank->deliver(botRecords({htmlRow(
        "<p>請稍候</p><script>document.addEventListener('DOMContentLoaded', () => App.goToPXW('login'))</script>")}));
    polls(1);
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return !chat();
    }));
    const QStringList heard = host->heard;
    EXPECT_THAT(heard, Contains(HasText("goToPXW|login")));

    restart();
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 2;
    }));
    showEachWebRow();
    pumpFor(1s);
    advance(3s);
    ASSERT_TRUE(chat());
    EXPECT_EQ(host->heard.count("goToPXW|login|||||"), heard.count("goToPXW|login|||||"));
    EXPECT_THAT(fromPages(), ElementsAre(u"第0則"_qs));

    // Shown again, the page still answers the customer's tap.
    MessageCollectionView *list = chat()->transcript().messageCollectionView();
    list->scrollToRow(webRows()[0].first);
    advance(100ms);
    auto *cell = dynamic_cast<WebMessageCell *>(list->cellOf(webRows()[0].first));
    ASSERT_TRUE(cell && waitUntil([&] { return cell->isShowingPage(); }));
    pumpFor(300ms);
    click(cell->webView()->focusProxy(), QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return fromPages().size() == 2; }));
    EXPECT_THAT(fromPages(), ElementsAre(u"第0則"_qs, u"再問一次"_qs));
}

TEST_F(HostileServer, NoTextOfTheBankIsDrawnInAnotherOrderThanItWasWritten)
{
    open();
    bank->setBot(false);
    const QString override(QChar(0x202E));
    const QString amount = override + "00.005,1" + QChar(0x202C);
    const QString account = "012-48-" + override + "7-654321";  // Never closed: it would reverse the next field too.
    QString others;
    for (const char16_t control : {0x202A, 0x202B, 0x202D, 0x2066, 0x2067, 0x2068, 0x2069, 0x200E, 0x200F, 0x061C})
        others += QChar(control);
    const QJsonObject card{
        {"cWidth", "card"},
        {"cTextType", "account"},
        {"cTitle", others + u"活期儲蓄"_qs},
        {"cMoneyOk", true},
        {"cTexts",
         QJsonArray{
             QJsonObject{{"cTextClass", "1"}, {"cLabel", u"薪轉帳戶"_qs}, {"cText", account}},
             QJsonObject{{"cTextClass", "2"}, {"cLabel", u"可用餘額"_qs}, {"cUnit", "TWD"}, {"cAmount", amount}}}},
        {"cLinkList", QJsonArray{QJsonObject{{"clText", u"轉帳 "_qs + amount}, {"clAlt", u"我要轉帳"_qs}}}}};
    bank->deliver(
        botRecords({QJsonObject{{"type", 1}, {"text", u"餘額 "_qs + amount + u" 元"_qs}}, cardsOf({card}),
                    quickReplies({QJsonObject{{"lAction", 2}, {"lText", others + u"查詢"_qs}, {"lAlt", u"查詢"_qs}}}),
                    // What a page gives the chat to draw, as the customer's words, is read as the bank's texts are.
                    htmlRow(uR"(<p>頁面</p><script>document.addEventListener('DOMContentLoaded',
            () => App.sendMsg('\u202e00.005,1\u202c'));</script>)"_qs)}));
    polls(1);
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        return webRows().size() == 1;
    }));
    showEachWebRow();
    ASSERT_TRUE(waitUntil(
        [&] { return std::ranges::any_of(bubbles(), [](const QString &text) { return text.startsWith("> "); }); }));
    const QStringList texts = visibleTexts(window.get());
    for (const QString &text : texts)
        EXPECT_TRUE(std::ranges::none_of(text, [](QChar c) { return isReorderingControl(c.unicode()); })) << text;
    EXPECT_THAT(texts, Contains(u"餘額 00.005,1 元"_qs));
    EXPECT_THAT(texts, Contains("012-48-7-654321"));
    EXPECT_THAT(texts, Contains("00.005,1"));
    EXPECT_THAT(texts, Contains(u"轉帳 00.005,1"_qs));
    EXPECT_THAT(texts, Contains(u"活期儲蓄"_qs));
    EXPECT_THAT(texts, Contains(u"查詢"_qs));
}

TEST_F(HostileServer, RightToLeftLettersLeaveTheBanksDigitsInTheOrderTheyWereWrittenAndNothingHidesInItsText)
{
    open();
    bank->setBot(false);
    const QString bubble = u"A 1111 \u05D7 2222 3333"_qs;  // A Hebrew letter.
    const QString account = u"1111 \u0640 2222 3333"_qs;   // An Arabic stroke, which looks like a dash.
    const QString reply = u"QR 11 \u05D7 22 33"_qs;
    // Each of these draws nothing: the customer would read "轉帳至帳號 1234" and see nothing of the tags' words.
    const QString hidden = u"轉帳\u200B至\u2060帳號\u2061\u2062\u2063\u2064 12\uFEFF34"_qs +
                           QString::fromUcs4(U"\U000E0070\U000E0061\U000E0079\U000E007F");
    // What emoji are made of stays: a joined family, a heart as a picture, and the flags of England and Scotland.
    const QString emoji = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467 \u2764\uFE0F "
                                            U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F "
                                            U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F");
    const QJsonObject card{
        {"cWidth", "card"},
        {"cTextType", "account"},
        {"cTitle", u"活期儲蓄"_qs},
        {"cTexts", QJsonArray{QJsonObject{{"cTextClass", "1"}, {"cLabel", u"薪轉帳戶"_qs}, {"cText", account}}}}};
    bank->deliver(botRecords({QJsonObject{{"type", 1}, {"text", bubble}}, QJsonObject{{"type", 1}, {"text", hidden}},
                              QJsonObject{{"type", 1}, {"text", emoji}}, cardsOf({card}),
                              quickReplies({QJsonObject{{"lAction", 2}, {"lText", reply}, {"lAlt", u"查詢"_qs}}})}));
    polls(1);
    ASSERT_TRUE(waitUntil([&] { return bubbles().contains(emoji); })) << bubbles().join('|').toStdString();

    // What lands on the screen, read from left to right, is what the bank wrote.
    const QStringList drawn = drawnLines(window.get());
    for (const QString &written : {bubble, account, reply})
        EXPECT_THAT(drawn, Contains(QString(written).remove(' '))) << written.toStdString();
    EXPECT_THAT(bubbles(), testing::IsSupersetOf({bubble, u"轉帳至帳號 1234"_qs, emoji}));
    EXPECT_THAT(visibleTexts(window.get()), testing::IsSupersetOf({account, reply}));
}

/// HTML that the rich-text engine would take seconds to read or lay out, of a card field or of a measured page.
enum class CostlyHtml { spanningCells, nestedTablesInATemplate };

class HtmlOfSeconds : public HostileServer, public testing::WithParamInterface<CostlyHtml> {
public:
    /// The records of the message, and what the customer sees of them.
    std::pair<QJsonArray, std::function<void()>> message() const
    {
        if (GetParam() == CostlyHtml::spanningCells) {
            // A field of 1.7 KB whose cells would span a million columns.
            QString cells;
            for (int cell = 0; cell < 100; ++cell)
                cells += u"<td colspan=9999>%1</td>"_qs.arg(cell % 10);
            const QJsonObject field{{"cTextClass", "1"},
                                    {"cLabel", u"項目"_qs},
                                    {"cUseHtml", true},
                                    {"cText", "<table><tr>" + cells + "</tr></table>"}};
            const QJsonObject card{
                {"cWidth", "card"}, {"cTextType", "10"}, {"cTitle", u"明細"_qs}, {"cTexts", QJsonArray{field}}};
            return {{cardsOf({card})}, [this] {
                        EXPECT_THAT(visibleTexts(window.get()), testing::IsSupersetOf({u"明細"_qs, u"項目"_qs}));
                    }};
        }
        // A page of one line that holds, where a browser shows nothing, tables within tables: each level doubles
        // what laying the innermost out costs.
        QString nested = "x";
        for (int level = 0; level < 20; ++level)
            nested = "<table><tr><td>" + nested + "</td><td>y</td></tr></table>";
        return {{htmlRow(u"一行<template>"_qs + nested + "</template>")}, [this] {
                    ASSERT_FALSE(webRows().empty());
                    // Each row is as narrow as the one line that its page shows.
                    for (const auto &[row, info] : webRows())
                        EXPECT_LT(info.size.width(), WebMessageLayout::width() / 2) << "row " << row;
                }};
    }
};

INSTANTIATE_TEST_SUITE_P(, HtmlOfSeconds,
                         testing::Values(CostlyHtml::spanningCells, CostlyHtml::nestedTablesInATemplate),
                         [](const testing::TestParamInfo<CostlyHtml> &info) {
                             return info.param == CostlyHtml::spanningCells
                                        ? "ACardFieldOfCellsSpanningThousandsOfColumns"
                                        : "APageOfOneLineHidingTablesInTables";
                         });

TEST_P(HtmlOfSeconds, KeepsTheWindowAndThePollsOnTheirBeatHereAndAtTheNextStart)
{
    open();
    bank->setBot(false);
    const auto [records, expectShown] = message();
    bank->deliver(botRecords(records));
    bank->deliver(botText("還在"));

    StallProbe probe;
    const QList<qint64> polled = pollsInRealTime(stretched(7s));
    expectOnTheBeat(polled);
    EXPECT_LT(probe.longest(), stallBound());
    EXPECT_EQ(bank->queued(), 0);
    EXPECT_TRUE(waitUntil([&] { return bubbles().contains(u"還在"_qs); }, 10s));
    expectShown();

    // Once more, and the chat closed as soon as the message is on disk, before its page is measured: the next start
    // lays it out, and measures it, from the saved history.
    bank->deliver(botRecords(records));
    polls(1);
    StallProbe restoring;
    restart();
    const QList<qint64> polledAgain = pollsInRealTime(stretched(5s));
    expectOnTheBeat(polledAgain);
    EXPECT_LT(restoring.longest(), stallBound());
    ASSERT_TRUE(waitUntil([&] { return bubbles().contains(u"還在"_qs); }, 10s));
    expectShown();
}

}  // namespace
}  // namespace kivra::test
