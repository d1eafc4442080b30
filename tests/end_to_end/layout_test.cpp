/*
 * Lays real conversations out at several window widths and checks the geometry of what is drawn.
 * Rectangles are first mapped into the chat's coordinates, so that widgets with different parents
 * can be compared. Most tests follow one path: size the window, open the chat, fill it, perhaps
 * resize, wait until the rows are measured again, then compare rectangles and pictures. Simulated
 * time and the event loop are driven separately, and web content needs both before its size can be
 * trusted.
 */
#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "ui/cards/card_cell.h"
#include "ui/cards/card_strip.h"
#include "ui/chat/input_bar_controller.h"
#include "ui/chat/transcript_controller.h"
#include "ui/forms/custom_table_view.h"
#include "ui/forms/document/document_view.h"
#include "ui/forms/document/pdf_pages.h"
#include "ui/input/base_accessory_view.h"
#include "ui/kit/image_view.h"

#include <QJsonArray>
#include <QWebEngineView>

namespace kivra::test {
namespace {

/// Where the conversation's rows lie on the chat screen, and what floats over them.
class ChatLayout : public ChatFixture {
public:
    MessageCollectionView *list() const { return chat()->transcript().messageCollectionView(); }

    QRect inChat(const QWidget *view) const { return QRect(view->mapTo(chat(), QPoint()), view->size()); }

    /// The top of the highest view that lies over the transcript: the input bar's line and what floats above it.
    int floatingTop() const
    {
        const BaseAccessoryView *bar = chat()->inputBar().baseAccessoryView();
        // QRect::bottom() is the last row of pixels inside, so one is added to get the edge below
        // it. With nothing floating, that edge is the result.
        int top = inChat(list()).bottom() + 1;
        for (const QWidget *part : {static_cast<const QWidget *>(bar->topStackView()),
                                    static_cast<const QWidget *>(bar->bottomStackView())}) {
            // An empty stack may still count as visible, and its position would then pull the
            // result up for nothing.
            if (part->isVisible() && !part->size().isEmpty())
                top = std::min(top, inChat(part).top());
        }
        return top;
    }

    /// The newest row that has a cell, typing dots aside.
    QRect lastRow() const
    {
        // Walked from the end, since the newest row comes last. A null rectangle comes back when
        // only the typing dots are displayed.
        const QList<RowId> &shown = list()->list().displayedRows();
        for (auto row = shown.rbegin(); row != shown.rend(); ++row) {
            if (*row != MessageCollectionView::typingRow)
                return inChat(list()->cellOf(*row));
        }
        return {};
    }

    /// Every row that has a cell, with its bubble or card strip, that reaches past the chat's right edge.
    QStringList rowsPastTheEdge() const
    {
        QStringList past;
        for (const RowId row : list()->list().displayedRows()) {
            // The cast gives null both for a row without a cell and for a cell of another class,
            // so both are passed over.
            const auto *cell = dynamic_cast<const BaseChatViewCell *>(list()->cellOf(row));
            if (!cell)
                continue;
            for (const QWidget *part :
                 {static_cast<const QWidget *>(cell), static_cast<const QWidget *>(cell->containerView())}) {
                // QRect::right() is the last pixel inside: in a chat 320 wide a full-width cell at
                // 0 ends at 319, and 320 is the first value outside.
                if (inChat(part).right() >= chat()->width())
                    past << QString("row %1: %2 wide at %3").arg(row).arg(part->width()).arg(inChat(part).left());
            }
            // The first card of a strip at rest shows whole, with its shadow, inside the strip that clips it.
            for (const CardStrip *strip : cell->findChildren<CardStrip *>()) {
                const CardCell *card = strip->cellOf(0);
                // Once a strip is scrolled, its first card is rightly clipped, so only a visible
                // strip at offset 0 is judged.
                if (!strip->isVisible() || !card || strip->list()->offset() != 0)
                    continue;
                // Only the right edge moves, by the width of the shadow there. A card that fits
                // without its shadow is still reported.
                const QRect drawn = inChat(card).adjusted(0, 0, MessageLayout::shadowEdgeInsets.right(), 0);
                if (!inChat(strip).contains(drawn))
                    past << QString("row %1: a card %2 wide at %3 in a strip %4 wide at %5")
                                .arg(row)
                                .arg(card->width())
                                .arg(drawn.left())
                                .arg(strip->width())
                                .arg(inChat(strip).left());
            }
        }
        return past;
    }

    /// The widths that the pages of web rows were measured at.
    QList<int> pageWidths() const
    {
        QList<int> widths;
        for (const RowId row : list()->rows()) {
            if (const auto *web = list()->message(row)->kind.as<kinds::Web>())
                widths << qRound(web->item.size.width());
        }
        return widths;
    }

    /// Waits a little for the pages to be measured for the screen's present width.
    bool pagesFitTheScreen()
    {
        const auto fit = [&] {
            // all_of() is true for an empty list, so callers first assert that the conversation
            // has pages at all.
            return std::ranges::all_of(pageWidths(), [](int width) { return width == WebMessageLayout::width(); });
        };
        // Bounded at 50 rounds, which is 5 s of simulated time and 1 s of running the event loop.
        // The state is read once more after the loop, so success in the last round still counts.
        for (int tick = 0; tick < 50 && !fit(); ++tick) {
            advance(100ms);
            pumpFor(20ms);
        }
        return fit();
    }

    /// A conversation with a bubble of each width: long texts both ways, a page, a card strip and a question list.
    void talk()
    {
        bank->setBot(false);
        for (const QString sample : {"offers", "card_exchange_rate", "faq"})
            deliver(sample);
        polls(2);
        say("我想問一下，海外刷卡的回饋是怎麼計算的？每個月的上限又是多少呢？");
        bank->deliver(QJsonObject{
            {"role", "bot"},
            {"content", QJsonArray{QJsonObject{{"type", 1},
                                               {"text", "海外消費的回饋以每筆入帳金額計算，每戶每月回饋上限為新臺幣 "
                                                        "500 元，超過的部分不再回饋。"}}}}});
        polls(2);
        ASSERT_TRUE(waitUntil([&] {
            advance(100ms);
            // A typing row stands for a reply that is not in place yet, so the conversation is
            // complete only when none is left.
            return std::ranges::none_of(
                list()->rows(), [&](RowId row) { return list()->message(row)->kind.is<kinds::TypingIndicator>(); });
        })) << "The page is measured";
        advance(2s);
    }

    /// Looks at the whole conversation, from its first row to its end.
    void expectEveryRowInside(const QString &picture)
    {
        // Only displayed rows have cells to measure, so the list is walked from top to end instead
        // of being checked once.
        RecyclingList &rows = list()->list();
        rows.scrollTo(0);
        pumpFor(500ms);  // The pages of web rows load.
        expectWellDrawn(*this, window.get(), picture + "_top");
        for (;;) {
            EXPECT_THAT(rowsPastTheEdge(), IsEmpty()) << picture.toStdString() << " at " << rows.offset();
            // Tested after the check, so that the last position is examined too before the loop
            // ends.
            if (rows.isAtEnd())
                break;
            // Half a viewport at a time, say 300 for one 600 high, makes neighbouring positions
            // overlap, so no row is skipped between two checks.
            rows.scrollTo(rows.offset() + rows.viewportLength() / 2);
            pumpEvents();
        }
        advance(1s);  // The button that leads to the end fades away.
        expectWellDrawn(*this, window.get(), picture);
    }

    // Returns void because ASSERT_TRUE needs it. An unknown sample name fails here and nothing is
    // delivered.
    void deliver(const QString &sample)
    {
        const std::optional<bank::SampleReply> reply =
            bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).named(sample);
        ASSERT_TRUE(reply) << sample.toStdString();
        bank->deliver(reply->envelope);
    }
};

TEST_F(ChatLayout, TheNewestRowStaysAboveThePillsThatFloatOverTheEnd)
{
    open();
    for (int question = 1; question <= 4; ++question) {  // Enough to scroll.
        say(QString("第 %1 個問題").arg(question));
        polls(1);
    }
    say("你好");  // The greeting ends with quick-reply pills.
    polls(1);
    const BaseAccessoryView *bar = chat()->inputBar().baseAccessoryView();
    // In a list too short to scroll, the newest row could sit clear of the pills by chance and the
    // comparison below would prove nothing.
    ASSERT_TRUE(list()->list().canScroll());
    ASSERT_TRUE(bar->topStackView()->isVisible());
    // floatingTop() leaves out empty stacks, so the pills must have a height for the next check to
    // concern them.
    ASSERT_GT(bar->topStackView()->height(), 0);
    EXPECT_LE(lastRow().bottom(), floatingTop()) << "the greeting's time lies under the pills";
    expectWellDrawn(*this, window.get(), "chat_end_with_pills");

    bank->setBot(false);
    say("謝謝");  // Sending takes the pills away; suggestions come as the customer types.
    advance(1s);
    click(window.get(), "鍵盤輸入");
    advance(1s);
    type("外幣");
    advance(1s);
    // Makes sure that something floats there before the positions are compared; otherwise
    // floatingTop() might give just the end of the list.
    ASSERT_TRUE(findView(window.get(), "外幣匯率")) << "The suggestions show";
    EXPECT_LE(lastRow().bottom(), floatingTop()) << "the customer's own words lie under the suggestions";
    expectWellDrawn(*this, window.get(), "chat_end_with_suggestions");
}

TEST_F(ChatLayout, ANewReplyIsWhollyInSightFromItsFirstFrame)
{
    open();
    bank->setBot(false);
    for (const QString sample : {"card_account_balance", "card_stock_quotes"}) {
        // The row count before delivery tells the new reply from the previous one, whose cell is
        // already visible.
        const qsizetype before = list()->rows().size();
        deliver(sample);
        advance(TransferChannel::pollInterval);
        // The first moment that the reply has a cell is the first frame that shows it.
        ASSERT_TRUE(waitUntil([&] {
            // Steps of 10 ms stop close to the first frame. Longer ones could pass over a reply
            // that starts partly hidden and then scrolls into place.
            advance(10ms);
            return list()->rows().size() > before && list()->cellOf(list()->rows().last()) &&
                   list()->cellOf(list()->rows().last())->isVisible();
        })) << sample.toStdString();
        const QRect reply = lastRow();
        EXPECT_GE(reply.top(), inChat(list()).top()) << sample.toStdString();
        EXPECT_LE(reply.bottom(), floatingTop()) << sample.toStdString();
        // Lets the list come to rest, so that the next sample starts from a settled position.
        advance(2s);
    }
}

// Runs the layout checks once for each window width given as the parameter.
class ChatWidth : public ChatLayout, public testing::WithParamInterface<int> {};

TEST_P(ChatWidth, EveryBubbleAndCardLiesInsideTheChat)
{
    // Sized before the chat opens, so the rows are measured for this width from the start.
    // Resizing an open chat is tested separately.
    window->resize(GetParam(), 700);
    open();
    talk();
    // Shows that the chat really took the window's width; the edge checks would otherwise be made
    // against some other width.
    ASSERT_EQ(chat()->width(), GetParam());
    EXPECT_EQ(chat()->inputBar().baseAccessoryView()->width(), GetParam());
    expectEveryRowInside(QString("chat_width_%1").arg(GetParam()));
}

// 430 is the widest that the chat grows: in a window 600 wide it stays at 430, as the next test
// shows.
INSTANTIATE_TEST_SUITE_P(PhoneWidths, ChatWidth, testing::Values(320, 350, 430));

TEST_F(ChatLayout, TheOpenChatFollowsTheWindowAsItNarrowsAndStaysCentredBeyondAPhone)
{
    window->resize(400, 700);
    open();
    talk();
    window->resize(330, 700);
    advance(1s);
    ASSERT_EQ(chat()->width(), 330);
    EXPECT_EQ(chat()->inputBar().baseAccessoryView()->width(), 330);
    // pagesFitTheScreen() would pass without any page, so there must be at least one.
    ASSERT_THAT(pageWidths(), Not(IsEmpty()));
    EXPECT_TRUE(pagesFitTheScreen()) << "The pages are measured again for the narrower screen";
    expectEveryRowInside("chat_resized_400_to_330");

    window->resize(600, 900);
    advance(1s);
    EXPECT_EQ(chat()->width(), 430);
    // The 170 pixels left over are split evenly, which puts the chat's left edge at 85.
    EXPECT_EQ(chat()->mapTo(window.get(), QPoint()).x(), (600 - 430) / 2);
}

TEST_F(ChatLayout, AnOpenNoteIsMeasuredAgainWhenTheWindowNarrows)
{
    window->resize(430, 700);
    open();
    bank->setBot(false);
    const QJsonObject note{
        {"role", "bot"},
        {"content",
         QJsonArray{QJsonObject{{"type", 11},
                                {"annoTitle", "海外消費回饋說明"},
                                {"annoText", "海外消費的回饋以每筆入帳金額計算，每戶每月回饋上限為新臺幣五百元，"
                                             "超過的部分不再回饋；分期付款、預借現金、繳納稅款及學費等交易不列入"
                                             "回饋計算，實際回饋以本行系統入帳為準，本行保留調整活動內容之權利。"}}}}};
    // Looks the rows up afresh on every call, because notes arrive during the test.
    const auto notes = [&] {
        QList<RowId> rows;
        for (const RowId row : list()->rows()) {
            if (list()->message(row)->kind.is<kinds::Annotation>())
                rows << row;
        }
        return rows;
    };
    // The row must be an annotation, since the result of as() is used without a check. The size is
    // returned by value, so one kept from before a resize does not change with the note.
    const auto noteSize = [&](RowId row) { return list()->message(row)->kind.as<kinds::Annotation>()->model.size; };
    // Waits a little for the newest note to be measured for the window's present width.
    const auto settled = [&](qsizetype count) {
        const auto fit = [&] {
            // The count is compared first: with the counts of 1 and 2 used here, last() is never
            // called on an empty list. Widths are rounded because they are fractional and only
            // whole pixels matter.
            return notes().size() == count &&
                   qRound(noteSize(notes().last()).width()) == qRound(AnnotationLayout::width());
        };
        for (int tick = 0; tick < 50 && !fit(); ++tick) {
            advance(100ms);
            pumpFor(20ms);
        }
        return fit();
    };
    bank->deliver(note);
    polls(2);
    ASSERT_TRUE(settled(1)) << "The note is measured";
    const RowId first = notes().first();
    click(window.get(), "海外消費回饋說明");
    advance(1s);
    // Read from the model, so the click is known to have opened the note before its size is taken
    // as the open one.
    ASSERT_TRUE(list()->message(first)->kind.as<kinds::Annotation>()->model.isOpen);
    const QSizeF wide = noteSize(first);
    pumpFor(500ms);  // The note's page loads.
    expectWellDrawn(*this, window.get(), "note_open_at_430");

    window->resize(320, 700);
    advance(1s);
    EXPECT_TRUE(settled(1)) << "The note is measured again for the narrower window";
    // The same note, arriving now, is measured for this width from the start.
    bank->deliver(note);
    polls(2);
    ASSERT_TRUE(settled(2));
    // The newly arrived note serves as the yardstick: the older one must end up with the same
    // size, and no height needs to be written into the test.
    const QSizeF fresh = noteSize(notes().last());
    EXPECT_GT(fresh.height(), wide.height()) << "The text wraps into more lines when narrower";
    EXPECT_EQ(noteSize(first), fresh);
    EXPECT_TRUE(list()->message(first)->kind.as<kinds::Annotation>()->model.isOpen) << "The note stays open";

    // The second note came in below, so the first is brought back into view; without a cell it has
    // no page to measure.
    list()->scrollToRow(first, false);
    pumpFor(500ms);  // The note's page loads.
    const QWidget *cell = list()->cellOf(first);
    ASSERT_TRUE(cell);
    const auto *page = cell->findChild<QWebEngineView *>();
    ASSERT_TRUE(page);
    // A widget's height is whole while the measured one may be fractional, so 200.6 asks for at
    // least 200.
    EXPECT_GE(page->height(), qFloor(fresh.height())) << "The note's text is cut at its old height";
    expectWellDrawn(*this, window.get(), "note_open_resized_430_to_320");
}

TEST_F(ChatLayout, AnOpenSheetFollowsTheWindowAndStaysOverTheInputBar)
{
    window->resize(400, 700);
    open();
    say("分期");
    polls(1);
    window->resize(330, 700);
    advance(1s);
    const auto *sheet = visibleView<CustomTableView>(window.get());
    ASSERT_TRUE(sheet);
    // It covers the chat and its title bar above it.
    const QWidget *screen = sheet->parentWidget();
    ASSERT_TRUE(screen->isAncestorOf(chat()));
    const int titleBar = chat()->mapTo(screen, QPoint()).y();
    EXPECT_EQ(sheet->geometry(), screen->rect());
    // Only the top edge is moved: if the title bar takes 50, the chat must start 50 down, be 50
    // shorter and still reach the other three edges.
    EXPECT_EQ(QRect(chat()->mapTo(screen, QPoint()), chat()->size()), screen->rect().adjusted(0, titleBar, 0, 0));
    QWidget *submit = findView(window.get(), "送出");
    ASSERT_TRUE(submit);
    const QPoint middle = submit->mapTo(window.get(), submit->rect().center());
    const QWidget *onTop = window->childAt(middle);
    // childAt() gives the innermost widget at that point, which may be a part inside the button,
    // so descendants count as well.
    EXPECT_TRUE(onTop == submit || submit->isAncestorOf(onTop)) << "The button lies under the input bar";
    expectWellDrawn(*this, window.get(), "sheet_resized_400_to_330");
}

TEST_F(ChatLayout, AnOpenDocumentIsLaidOutForTheScreenAfterTheWindowChanges)
{
    window->resize(330, 600);
    open();
    say("PDF");
    polls(1);
    advance(1s);
    const auto *sheet = visibleView<CustomTableView>(window.get());
    ASSERT_TRUE(sheet);
    const auto *document = sheet->findChild<DocumentView *>();
    ASSERT_TRUE(document);
    // The panel's height, the document's and the width of its first page, once it is drawn for the screen.
    const auto measured = [&](int expectedPageWidth) {
        const auto drawn = [&] {
            // Looked up on every round, because the pages may not exist yet or may be replaced
            // when the document is laid out again.
            const auto *pages = document->findChild<PdfPages *>();
            // Allows one pixel for rounding: for 282 expected, widths of 281 and 282 pass. The
            // lower bound also rejects pages still drawn for a narrower screen.
            return pages && pages->width() <= expectedPageWidth && pages->width() > expectedPageWidth - 2 &&
                   pages->isDrawn(0);
        };
        // A lambda that returns a value cannot use ASSERT_TRUE, so a timeout is recorded and the
        // sizes are still returned, with 0 for the width if there are no pages.
        EXPECT_TRUE(waitUntil(
            [&] {
                advance(50ms);
                return drawn();
            },
            3s))
            << "pages drawn about " << expectedPageWidth << " wide";
        const auto *pages = document->findChild<PdfPages *>();
        return std::tuple(sheet->listView()->height(), document->height(), pages ? pages->width() : 0);
    };
    // The document is expected to be 48 narrower than the window: 282 here and 382 at a width of
    // 430.
    const auto narrow = measured(330 - 48);
    EXPECT_LE(sheet->listView()->height(), sheet->height());
    expectWellDrawn(*this, window.get(), "document_at_330");

    window->resize(430, 900);
    advance(1s);
    const auto wide = measured(430 - 48);
    EXPECT_GT(std::get<0>(wide), std::get<0>(narrow)) << "The sheet keeps the height of the shorter screen";
    EXPECT_GT(std::get<1>(wide), std::get<1>(narrow)) << "The document keeps the height of the shorter screen";
    // The panel must still rest on the sheet's lower edge after growing, and not hang where the
    // shorter screen ended.
    EXPECT_EQ(sheet->listView()->geometry().bottom(), sheet->rect().bottom());
    expectWellDrawn(*this, window.get(), "document_resized_330_to_430");

    window->resize(330, 600);
    advance(1s);
    // Compares all three sizes at once: going to the larger window and back must leave no trace in
    // the layout.
    EXPECT_EQ(measured(330 - 48), narrow);
    expectWellDrawn(*this, window.get(), "document_resized_430_to_330");
}

TEST_F(ChatLayout, AConversationSavedOnAWiderScreenComesBackMeasuredForTheNarrowerOne)
{
    window->resize(430, 700);
    open();
    talk();
    // There must be a page measured at 430 before closing, or the narrower check after reopening
    // would have nothing to correct.
    ASSERT_THAT(pageWidths(), Not(IsEmpty()));
    KivraChatBot::shared().closeSDK({});
    advance(1s);

    window->resize(320, 700);
    KivraChatBot::shared().activeSDK();
    advance(1s);
    // list() goes through chat(), so the reopened chat must exist before its rows are read.
    ASSERT_TRUE(chat());
    ASSERT_THAT(pageWidths(), Not(IsEmpty()));
    // The saved sizes belong to a width of 430, so this holds only once the restored pages are
    // measured for 320.
    EXPECT_TRUE(pagesFitTheScreen());
    expectEveryRowInside("chat_history_from_430_at_320");
}

}  // namespace
}  // namespace kivra::test
