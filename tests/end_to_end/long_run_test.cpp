#include "end_to_end/chat_fixture.h"
#include "support/process_memory.h"

#include "base/json.h"
#include "content/count_bounds.h"
#include "content/text_bounds.h"
#include "conversation/chat_history.h"
#include "platform/credential_store.h"
#include "platform/platform.h"
#include "ui/chat/transcript_controller.h"
#include "ui/transcript/web_message_cell.h"
#include "ui/web/web_engine.h"
#include "ui/web/web_view.h"

#include <QApplication>
#include <QJsonArray>
#include <QKeyEvent>

namespace kivra::test {
namespace {

constexpr qint64 megabyte = 1024 * 1024;

/// A row named by its message and its place there, filled to `length` characters.
QString rowText(int message, int row, qsizetype length)
{
    const QString name = u"第%1則第%2列"_qs.arg(message).arg(row);
    return name + QString(length - name.size(), u'帳');
}

QJsonObject rowsMessage(int message, int rows, qsizetype length)
{
    QJsonArray records;
    for (int row = 0; row < rows; ++row)
        records << QJsonObject{{"type", 1}, {"text", rowText(message, row, length)}};
    return {{"role", "bot"}, {"content", records}};
}

/// A bank that talks for a long time: what it sends adds up over a run, and what the screen shows does not.
class LongRun : public ChatFixture {
public:
    LongRun() { allowWarning("Release of profile requested"); }

    RecyclingList &list() const { return chat()->transcript().messageCollectionView()->list(); }

    /// Delivers each message and lets it be shown, one poll each.
    void deliverAll(int from, int to, int rows, qsizetype length)
    {
        for (int message = from; message < to; ++message) {
            bank->deliver(rowsMessage(message, rows, length));
            polls(1);
            advance(1s);  // The reply's dots, then the reply.
            ASSERT_TRUE(chat()) << "message " << message;
        }
    }

    /// Wheels up, as the customer does, until the first row of all is in the transcript, or the wheel gives up.
    void wheelUpToTheStart(const QString &firstRow)
    {
        for (int turn = 0; turn < 2'000 && !bubbles().value(0).startsWith(firstRow); ++turn) {
            wheel(&list(), {0, 10});
            advance(50ms);
        }
    }
};

/// A card counts toward what memory keeps by its rows, however empty they are: cards of empty rows that pass far out
/// of sight leave memory, with the envelopes that they came from, as texts do.
TEST_F(LongRun, CardsOfEmptyRowsLeaveMemoryFarOutOfSightAsTextsDo)
{
    open();
    bank->setBot(false);
    QJsonArray rows;
    for (qsizetype row = 0; row < maximumRowsPerCard; ++row)
        rows << QJsonObject();
    QJsonArray cards;
    for (qsizetype card = 0; card < maximumCardsPerRecord; ++card)
        cards << QJsonObject{{"cWidth", "card"}, {"cTitle", u"空白列"_qs}, {"cTexts", rows}};
    // Twice as many as memory keeps above the screen, counting each row as a small one.
    const int messages = 20;
    for (int message = 0; message < messages; ++message) {
        QJsonArray records{QJsonObject{{"type", 1}, {"text", u"第%1則"_qs.arg(message)}}};
        for (int record = 0; record < 10; ++record)
            records << QJsonObject{{"type", 2}, {"cType", "general"}, {"cards", cards}};
        bank->deliver({{"role", "bot"}, {"content", records}});
        polls(1);
        advance(1s);
        ASSERT_TRUE(chat()) << "message " << message;
    }
    advance(1s);
    EXPECT_FALSE(bubbles().contains(u"第0則"_qs));
    EXPECT_TRUE(bubbles().contains(u"第%1則"_qs.arg(messages - 1)));
}

TEST_F(LongRun, NinetyMessagesOfTheLongestTextsHoldNoMoreMemoryThanFifteen)
{
    open();
    bank->setBot(false);
    deliverAll(0, 15, maximumRowsPerMessage, maximumContentTextLength);
    // What the chat holds, not what the allocator keeps of what it freed, which a busy machine leaves more of.
    pumpFor(1s);
    const qint64 afterFifteen = heapInUse();
    deliverAll(15, 90, maximumRowsPerMessage, maximumContentTextLength);
    pumpFor(1s);
    const qint64 afterNinety = heapInUse();
    EXPECT_LT(afterNinety - afterFifteen, 150 * megabyte)
        << afterFifteen / megabyte << " MB after 15, " << afterNinety / megabyte << " MB after 90";
    // The newest are all there, and the customer still reads the last of them.
    EXPECT_TRUE(bubbles().last().startsWith(u"第89則第%1列"_qs.arg(maximumRowsPerMessage - 1)));
    EXPECT_EQ(bank->queued(), 0);
}

TEST_F(LongRun, ASavedHistoryOfTheLongestAnswersOpensAndScrollsBackWithoutHoldingTheWindow)
{
    open();
    close();
    // Forty answers of a hundred rows of the longest text: a page of the history, which the start and every scroll
    // up would otherwise decode whole on the GUI thread.
    QList<ChatHistory::Envelope> saved;
    for (int message = 0; message < 40; ++message)
        saved << json::decode<ChatHistory::Envelope>(
            rowsMessage(message, maximumRowsPerMessage, maximumContentTextLength));
    ASSERT_TRUE(ChatHistory::write(*platform().settings, saved));

    StallProbe opening;
    open();
    EXPECT_LT(opening.longestWork(), 2 * workBound()) << "the start decodes a page of at most a few megabytes";
    EXPECT_TRUE(bubbles().last().startsWith(u"第39則第%1列"_qs.arg(maximumRowsPerMessage - 1)));

    // Home, again and again: each press goes to the top of what is there, and the next page comes above it.
    StallProbe scrolling;
    for (int press = 0; press < 8; ++press) {
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QApplication::sendEvent(&list(), &home);
        advance(50ms);
    }
    EXPECT_LT(scrolling.longestWork(), 2 * workBound()) << "each older page is as small";
    EXPECT_FALSE(bubbles().first().startsWith(u"第39則"_qs)) << "older answers came in as the customer scrolled up";
}

/// A keyring that gives no answer: the chat keeps its conversation in memory only, for this run.
class SilentKeyring final : public CredentialStore {
    CredentialLookup load(const QString & /*account*/) override { return Unreachable{}; }
};

class LongRunStore : public LongRun, public testing::WithParamInterface<bool> {};

TEST_P(LongRunStore, RowsThatLeftMemoryComeBackInTheirOrderAsTheCustomerScrollsUp)
{
    const bool isInMemoryOnly = GetParam();
    if (isInMemoryOnly)
        platform().credentials = std::make_shared<SilentKeyring>();
    open();
    bank->setBot(false);
    constexpr int messages = 45;
    constexpr int rowsEach = 12;
    deliverAll(0, messages, rowsEach, 40);
    QStringList all;
    for (int message = 0; message < messages; ++message) {
        for (int row = 0; row < rowsEach; ++row)
            all << rowText(message, row, 40);
    }
    // The oldest have left: what is far above the screen is no longer held.
    ASSERT_LT(bubbles().filter(u"帳"_qs).size(), all.size());
    EXPECT_EQ(bubbles().last(), all.last());

    wheelUpToTheStart(all.first());
    EXPECT_EQ(bubbles().filter(u"帳"_qs), all);

    // Back at the end, the next message comes in below the rest as ever.
    list().scrollToEnd();
    deliverAll(messages, messages + 1, rowsEach, 40);
    EXPECT_TRUE(bubbles().last().startsWith(u"第%1則第%2列"_qs.arg(messages).arg(rowsEach - 1)));
}

INSTANTIATE_TEST_SUITE_P(Store, LongRunStore, testing::Values(false, true),
                         [](const auto &store) { return store.param ? "InMemoryOnly" : "OnDisk"; });

/// The web views of the whole application: those of the rows, and those that wait in the engine's pool.
qsizetype webViews()
{
    const QWidgetList widgets = QApplication::allWidgets();
    return std::ranges::count_if(widgets, [](QWidget *widget) { return qobject_cast<WebView *>(widget) != nullptr; });
}

TEST_F(LongRun, AHundredWebRowsShareAFewViewsAndEngineProcesses)
{
    open();
    bank->setBot(false);
    QJsonArray records;
    for (int row = 0; row < 100; ++row)
        records << QJsonObject{{"type", 1}, {"useHtml", true}, {"text", u"<p>第%1頁</p>"_qs.arg(row)}};
    forgetPeakMemory();
    bank->deliver({{"role", "bot"}, {"content", records}});
    polls(1);
    MessageCollectionView *transcript = chat()->transcript().messageCollectionView();
    const auto webRows = [&] {
        return std::ranges::count_if(transcript->rows(),
                                     [&](RowId row) { return transcript->message(row)->kind.is<kinds::Web>(); });
    };
    qsizetype mostViews = 0;
    qsizetype mostProcesses = 0;
    const auto turnWheel = [&](int notches) {
        wheel(&list(), {0, notches});
        advance(50ms);
        pumpFor(20ms);
        mostViews = std::max(mostViews, webViews());
        mostProcesses = std::max(mostProcesses, webEngineProcesses());
    };
    // Pages are measured a few at a time, the next ones as the customer scrolls.
    for (int turn = 0; turn < 2'000 && webRows() < 100; ++turn)
        turnWheel(turn % 2 == 0 ? 1 : -1);
    ASSERT_EQ(webRows(), 100);

    // From the top to the end, a few rows at a time, as a customer reads.
    list().scrollTo(0);
    advance(500ms);
    for (int turn = 0; turn < 400 && !list().isAtEnd(); ++turn)
        turnWheel(-2);
    ASSERT_TRUE(list().isAtEnd());
    EXPECT_LT(peakMemory(), 1024 * megabyte) << peakMemory() / megabyte << " MB";
    // Renderers within their limit, and the engine's zygote and one more of its own.
    EXPECT_LE(mostProcesses, WebEngine::rendererProcessLimit + 2);
    EXPECT_LE(mostViews, 24);

    // The rows in sight have their pages again.
    ASSERT_TRUE(waitUntil([&] {
        advance(100ms);
        const QList<WebMessageCell *> cells = visibleViews<WebMessageCell>(transcript);
        return !cells.isEmpty() && std::ranges::all_of(cells, &WebMessageCell::isShowingPage);
    }));
}

}  // namespace
}  // namespace kivra::test
