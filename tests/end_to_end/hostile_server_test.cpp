#include "end_to_end/chat_fixture.h"
#include "support/process_memory.h"

#include "bank/exchange.h"
#include "base/text.h"
#include "content/count_bounds.h"
#include "content/page_bounds.h"
#include "content/text_bounds.h"
#include "conversation/chat_history.h"
#include "platform/cache_manager.h"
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
#include <QImage>
#include <QJsonArray>
#include <QRandomGenerator>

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

/// Everything that the chat may take, its web engine included, whatever the bank sends. AddressSanitizer pads every
/// allocation and holds what is freed for a while, so a build with it is allowed twice as much.
#if defined(__SANITIZE_ADDRESS__)
constexpr int sanitizerPadding = 2;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int sanitizerPadding = 2;
#else
constexpr int sanitizerPadding = 1;
#endif
#else
constexpr int sanitizerPadding = 1;
#endif
constexpr qint64 memoryBound = sanitizerPadding * 1024LL * 1024 * 1024;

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
    int keptMeasured = 0;
    for (const TransferGetMsg::Content &envelope :
         ChatHistory().getMessages().value_or(QList<ChatHistory::Envelope>{})) {
        for (const DorvelContent &record : envelope.content) {
            EXPECT_LE(record.htmlHeight.value_or(0), maximumPageHeight);
            EXPECT_LE(record.htmlWidth.value_or(0), maximumPageWidth);
            keptMeasured += record.text.value_or("").contains("tall") && record.htmlHeight.value_or(0) > 0 &&
                            record.htmlString.has_value();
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
    EXPECT_LT(savedHistoryFile().value_or(QByteArray()).size(), 200'000);

    StallProbe restoring;
    restart();
    pollsInRealTime(1s);
    EXPECT_LT(restoring.longestWork(), workBound());
    EXPECT_LT(restoring.longest(), stallBound());
    EXPECT_EQ(bubbles().mid(0, shown.size()), shown);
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
        EXPECT_LE(longestGap(polled), rhythmBound())
            << testing::PrintToString(std::vector(polled.begin(), polled.end()));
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
    EXPECT_LE(longestGap(polled), rhythmBound()) << testing::PrintToString(std::vector(polled.begin(), polled.end()));
    EXPECT_LT(probe.longest(), stallBound());
    EXPECT_LT(peakMemory(), memoryBound);
    ASSERT_EQ(bank->queued(), 0);
    expectBounded();

    forgetPeakMemory();
    StallProbe restoring;
    restart();
    const QList<qint64> polledAgain = pollsInRealTime(stretched(4s));
    EXPECT_LE(longestGap(polledAgain), rhythmBound());
    EXPECT_LT(restoring.longest(), stallBound());
    EXPECT_LT(peakMemory(), memoryBound);
    expectBounded();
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
    EXPECT_LE(longestGap(polled), rhythmBound());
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
    QJsonArray pictures;
    for (int picture = 0; picture < count; ++picture) {
        pictures << QJsonObject{{"type", 5},
                                {"imageUrl", bank.url(u"/static/largest.png?n=%1"_qs.arg(picture)).toString()},
                                {"isOutUrl", true}};
    }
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

    forgetPeakMemory();
    bank->deliver(botRecords(pictures));
    polls(1);
    advance(1s);
    StallProbe probe;
    showEachPicture();
    expectHeldSmall();
    EXPECT_LT(probe.longest(), stallBound());
    EXPECT_LT(peakMemory(), memoryBound);

    bank.server().clear();
    CacheManager::shared().clearCache();
    forgetPeakMemory();
    restart();
    showEachPicture();
    expectHeldSmall();
    EXPECT_LT(peakMemory(), memoryBound);
    const QList<qint64> polled = pollsInRealTime(stretched(4s));
    EXPECT_LE(longestGap(polled), rhythmBound());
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
                              "mailto:x@y.example?attach=~/.ssh/id_rsa"};
    const QStringList allowed{"https://bank.example/offer", "tel:0800-123-456",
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

}  // namespace
}  // namespace kivra::test
