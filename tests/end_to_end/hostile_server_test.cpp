#include "end_to_end/chat_fixture.h"

#include "content/page_bounds.h"
#include "content/text_bounds.h"
#include "conversation/chat_history.h"
#include "ui/chat/transcript_controller.h"
#include "ui/kit/layout_tables.h"
#include "ui/transcript/web_message_cell.h"

#include <QElapsedTimer>
#include <QJsonArray>

namespace kivra::test {
namespace {

QJsonObject botRecords(const QJsonArray &records)
{
    return {{"role", "bot"}, {"content", records}};
}

QJsonObject botText(const QString &words)
{
    return botRecords({QJsonObject{{"type", 1}, {"text", words}}});
}

/// A bank that sends what no bank should: pages taller than any screen, sizes of millions, texts of megabytes.
class HostileServer : public ChatFixture {
public:
    HostileServer() { allowWarning("Release of profile requested"); }

    /// Closes the chat and opens it again, as the customer does the next day: the saved history is shown again.
    void restart()
    {
        KivraChatBot::shared().closeSDK({});
        advance(1s);
        KivraChatBot::shared().activeSDK();
        advance(1s);
        ASSERT_TRUE(chat());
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
    for (const TransferGetMsg::Content &envelope :
         ChatHistory().getMessages().value_or(QList<ChatHistory::Envelope>{})) {
        for (const DorvelContent &record : envelope.content) {
            EXPECT_LE(record.htmlHeight.value_or(0), maximumPageHeight);
            EXPECT_LE(record.htmlWidth.value_or(0), maximumPageWidth);
        }
    }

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
    EXPECT_LE(longestGap(polled), 4'500) << testing::PrintToString(std::vector<qint64>(polled.begin(), polled.end()));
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
    EXPECT_LT(platform().settings->data(historyKey).value_or(QByteArray()).size(), 200'000);

    StallProbe restoring;
    restart();
    pollsInRealTime(1s);
    EXPECT_LT(restoring.longestWork(), workBound());
    EXPECT_LT(restoring.longest(), stallBound());
    EXPECT_EQ(bubbles().mid(0, shown.size()), shown);
}

}  // namespace
}  // namespace kivra::test
