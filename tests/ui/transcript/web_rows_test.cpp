/*
 * Shows rows with real web pages, to check when the web engine starts, what a page may ask of the
 * chat, which cells hold views, and how pages are measured. Pages load in their own time, so the
 * tests wait for a signal, a recorded action or isShowingPage before they look. Views go back to a
 * pool that lasts as long as the process, so tests that need an unused engine or an empty pool run
 * themselves again in a fresh one. Recorded analytics also serve as a sign that a page's script
 * has run.
 */
#include "transcript_support.h"
#include "ui/kit/layout_tables.h"
#include "ui/transcript/anno_message_cell.h"
#include "ui/transcript/html_measurer.h"
#include "ui/transcript/text_message_cell.h"
#include "ui/transcript/web_message_cell.h"
#include "ui/web/web_engine.h"
#include "ui/web/web_view_manager.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QWebEnginePage>

#include <algorithm>

namespace kivra::test {
namespace {

class RecordingAnalytics : public Analytics {
public:
    void trackAction(const QString &name, const Data &data) override { actions.emplace_back(name, data); }
    std::vector<std::pair<QString, Data>> actions;
};

class WebRows : public TranscriptFixture {
public:
    WebRows()
    {
        allowWarning("No suitable graphics backend found");  // Said of the software renderer.
        // The platform and the fixture share the recorder, so tests can read what a page's script
        // has caused to be tracked. Members are built before this body runs, so the recorder
        // exists although it is declared further down.
        platform().analytics = analytics;
    }

    static QString page(const QString &body)
    {
        return WebViewManager().createHTMLString(body, fonts::bodyL(), palette::Text::primary, 21);
    }

    // The size is given as if it had been measured, since no measurer runs here. A page must fit
    // into it, or the row would cut it off.
    MockMessage webRow(const QString &body, QSizeF size = {200, 42}) { return rowOf(kinds::Web{{page(body), size}}); }

    const std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

TEST_F(WebRows, AChatOfTextStartsNoWebEngineAndAClosedNoteMakesNoView)
{
    if (!isFreshProcess()) {  // Whether an earlier test has started the engine is not this test's to see.
        // The test's real work is done in the other process, so this one has nothing more to
        // check.
        runInFreshProcess();
        return;
    }
    append(textRow(u"您好"_qs));
    append(textRow(u"查詢餘額"_qs, MockUser::customer()));
    const RowId note = append(rowOf(kinds::Annotation{{.title = u"注意事項"_qs, .content = page("<p>說明</p>")}}));
    // The note has a page, but a closed note does not need a view for it, and so the engine has
    // not been started either.
    EXPECT_FALSE(cellOf<AnnoMessageCell>(note)->annoContentWebView());
    EXPECT_FALSE(WebEngine::ifStarted());

    transcript->replaceMessage(note, rowOf(kinds::Annotation{{.title = u"注意事項"_qs,
                                                              .content = page("<p>說明</p>"),
                                                              .isOpen = true,
                                                              .size = {AnnotationLayout::width(), 21}}}));
    settle();
    auto *open = cellOf<AnnoMessageCell>(note);
    ASSERT_TRUE(open->annoContentWebView());
    EXPECT_TRUE(WebEngine::ifStarted());
    EXPECT_TRUE(waitUntil([&] { return open->annoContentWebView()->isVisible(); }));
    // The layout's width may have a fraction while widgets are sized in whole points, hence the
    // rounding up.
    EXPECT_EQ(open->annoContentWebView()->size(), QSize(qCeil(AnnotationLayout::width()), 21));
}

TEST_F(WebRows, APageTalksToTheChatWithTheFaqIdApartAndLinksLeaveOnlyForTheWeb)
{
    QSignalSpy faqs(transcript, &MessageCollectionView::faqLinkClicked);
    QSignalSpy acts(transcript, &MessageCollectionView::sendMsgToActRequested);
    QSignalSpy sends(transcript, &MessageCollectionView::sendMsgRequested);
    QSignalSpy chats(transcript, &MessageCollectionView::sendMsgToChatRequested);
    QSignalSpy pxws(transcript, &MessageCollectionView::goToPXWRequested);
    // The script makes one call with a wrong id and one of each right kind, then tries to leave
    // the page four times, up to 150 ms later. The App object is how a page reaches the chat.
    const RowId row =
        append(webRow(uR"(<a href="https://bank.example/offer.html" style="display:block;height:30px">優惠</a><script>
        document.addEventListener('DOMContentLoaded', () => {
            App.handleFAQLink("12", {}, "not a number");
            App.handleFAQLink(12, {}, "Android 手機如何設定");
            App.handleActLink(7, "活動");
            App.sendMsg("faqaltAndroidid3");
            App.sendMsgToChatWeb("一");
            App.goToPXW("newKvaOpen");
            App.doAA("banner");
            setTimeout(() => { location.href = "file:///etc/passwd"; }, 0);
            setTimeout(() => { location.href = "qrc:/kivra/scripts/kivra.js"; }, 50);
            setTimeout(() => { location.href = "httpx://bank.example/"; }, 100);
            setTimeout(() => { location.href = "https://bank.example/by-script.html"; }, 150);
        });
        </script>)"_qs,
                      {200, 72}));
    // The tracked action comes from the last call in the handler, so its arrival means that the
    // calls before it have been made.
    ASSERT_TRUE(waitUntil([&] { return analytics->actions.size() == 1; }));
    // The last attempt to leave comes after 150 ms, so 500 ms give each of them time to have an
    // effect.
    pumpFor(500ms);
    EXPECT_THAT(opener->opened, IsEmpty());  // Not even the web address that the script went to.
    auto *cell = cellOf<WebMessageCell>(row);
    ASSERT_TRUE(cell && cell->isShowingPage());
    // A web view takes mouse input through its focus proxy, an inner widget, so the click goes
    // there. The point at height 10 lies in the link, which is 30 high.
    click(cell->webView()->focusProxy(), QPoint(20, 10));
    ASSERT_TRUE(waitUntil([&] { return !opener->opened.isEmpty(); }));
    EXPECT_THAT(opener->opened, ElementsAre("https://bank.example/offer.html"));

    // One signal for two calls: the one whose id is a text and not a number was dropped, even
    // though the text was "12".
    ASSERT_EQ(faqs.size(), 1);
    // The signal has the question first and the id second, while the page passes the id first.
    EXPECT_EQ(faqs[0][0].toString(), u"Android 手機如何設定"_qs);
    EXPECT_EQ(faqs[0][1].toLongLong(), 12);
    ASSERT_EQ(acts.size(), 1);
    // The page passes 7 as a number and the chat receives it as text.
    EXPECT_EQ(acts[0][0].toString(), "7");
    EXPECT_EQ(acts[0][1].toString(), u"活動"_qs);
    ASSERT_EQ(sends.size(), 1);
    EXPECT_EQ(sends[0][0].toString(), "faqaltAndroidid3");
    ASSERT_EQ(chats.size(), 1);
    ASSERT_EQ(pxws.size(), 1);
    EXPECT_EQ(pxws[0][0].toString(), "newKvaOpen");
    ASSERT_EQ(analytics->actions.size(), 1u);
    EXPECT_EQ(analytics->actions[0].first, "app.pxw.kv.banner.start.click");
    EXPECT_EQ(analytics->actions[0].second,
              (Analytics::Data{{"app.pxw.kv.banner.start.click", "1"}, {"app.pxw.kv.process", "banner"}}));

    // The bubble still shows its own page, where its measurement said.
    ASSERT_TRUE(cell->isShowingPage());
    // The view is 5 higher than the 72 that the row was given. Around the given size of 200 by 72
    // the bubble adds 36 in width and 30 in height.
    EXPECT_EQ(cell->webView()->geometry(), QRect(16, 13, 200, 77));
    EXPECT_EQ(cell->containerView()->size(), QSize(236, 102));
}

TEST_F(WebRows, AViewThatANoteHadTakesTapsForItsNextOwnerAndPagesGetViewsMadeForTheirHandlers)
{
    if (!isFreshProcess()) {  // With no other view in the pool.
        runInFreshProcess();
        return;
    }
    // An open note's page lets taps through to the note, which closes on one; its view goes back to the pool.
    const RowId note = append(rowOf(kinds::Annotation{{.title = u"注意事項"_qs,
                                                       .content = page("<p>說明</p>"),
                                                       .isOpen = true,
                                                       .size = {AnnotationLayout::width(), 21}}}));
    settle();
    ASSERT_TRUE(waitUntil([&] { return cellOf<AnnoMessageCell>(note)->annoContentWebView()->isVisible(); }));
    // The pointer is kept to recognise this very view later, and would turn null if the view were
    // deleted and not pooled.
    const QPointer<WebView> noteView = cellOf<AnnoMessageCell>(note)->annoContentWebView();
    EXPECT_TRUE(noteView->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The same note without isOpen is a closed one, which gives its view back.
    transcript->replaceMessage(note,
                               rowOf(kinds::Annotation{{.title = u"注意事項"_qs, .content = page("<p>說明</p>")}}));
    settle();
    // The count must be exactly one, or the checks below could meet some other view.
    ASSERT_EQ(WebEngine::shared().pooledCount(), 1);

    // A page row serves handlers that the note's view was not made for, so it gets a view of its own.
    const RowId row =
        append(webRow(uR"(<a href="https://bank.example/offer.html" style="display:block;height:30px">優惠</a>
        <script>document.addEventListener('DOMContentLoaded', () => App.doAA("banner"));</script>)"_qs,
                      {200, 42}));
    transcript->scrollToBottom();
    settle();
    auto *cell = cellOf<WebMessageCell>(row);
    ASSERT_TRUE(cell && waitUntil([&] { return cell->isShowingPage(); }));
    // Views are pooled by the handlers they serve. The note's view would be useless here, since
    // the page could not reach the chat through it.
    EXPECT_NE(cell->webView(), noteView.data());
    ASSERT_TRUE(waitUntil([&] { return analytics->actions.size() == 1; }));  // The link is laid out.
    pumpFor(500ms);
    click(cell->webView()->focusProxy(), QPoint(20, 10));
    EXPECT_TRUE(waitUntil([&] { return !opener->opened.isEmpty(); }));
    EXPECT_THAT(opener->opened, ElementsAre("https://bank.example/offer.html"));

    // The next view of the note's kind is the note's, and takes the hand's input again.
    WebView *next = WebViewManager::getWebView(qCeil(AnnotationLayout::width()));
    EXPECT_EQ(next, noteView.data());
    // While the note had it, the view let the mouse through. If that stayed set, links on its next
    // page could not be clicked.
    EXPECT_FALSE(next->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A view from getWebView is the caller's until it is recycled, so the test hands it back.
    WebViewManager::recycle(next);
}

TEST_F(WebRows, WebViewsAreOnlyThoseOfTheCellsNearTheScreen)
{
    for (int index = 0; index < 40; ++index)
        append(webRow("<p>" + QString::number(index) + "</p>"));
    transcript->scrollToBottom();
    settle();
    const auto shown = visibleViews<WebMessageCell>(transcript);
    EXPECT_LT(shown.size(), 20);
    // A cell that waits to be reused keeps its view; no other view is made.
    const auto cells = std::ranges::count_if(transcript->findChildren<QWidget *>(), [](QWidget *widget) {
        return dynamic_cast<WebMessageCell *>(widget) != nullptr;
    });
    // Besides the visible cells there may be some that wait for reuse, but no more of them than
    // are visible.
    EXPECT_LE(cells, 2 * shown.size());
    // Equal counts mean one view to a cell, waiting cells included.
    EXPECT_EQ(transcript->findChildren<WebView *>().size(), cells);
}

TEST_F(WebRows, WebRowsFarFromTheScreenGiveTheirViewsBackAndGetThemAgainWhenTheyComeBack)
{
    QList<RowId> pages;
    for (int index = 0; index < 30; ++index)
        pages << append(webRow("<p>" + QString::number(index) + "</p>"));
    // Sixty text rows put the pages far enough away that no web cell is near the screen at the
    // bottom.
    for (int index = 0; index < 60; ++index)
        append(textRow(u"第%1列"_qs.arg(index)));
    const auto showsItsPages = [&] {
        const QList<WebMessageCell *> shown = visibleViews<WebMessageCell>(transcript);
        // The check for an empty list is needed because all_of is true when there is nothing to
        // look at.
        return !shown.isEmpty() && std::ranges::all_of(shown, &WebMessageCell::isShowingPage);
    };
    transcript->scrollToRow(pages.first());
    settle();
    ASSERT_TRUE(waitUntil(showsItsPages));
    // There must be more views than waiting cells may keep, or the drop to that number below would
    // prove nothing.
    ASSERT_GT(transcript->findChildren<WebView *>().size(), MessageCollectionView::waitingWebViews);

    // Among the texts, only a few waiting cells keep their views.
    transcript->scrollToBottom();
    settle();
    EXPECT_TRUE(visibleViews<WebMessageCell>(transcript).isEmpty());
    // The number is met exactly: the surplus views are given up, and the rest stay for the next
    // page rows.
    EXPECT_EQ(transcript->findChildren<WebView *>().size(), MessageCollectionView::waitingWebViews);

    transcript->scrollToRow(pages.first());
    settle();
    EXPECT_TRUE(waitUntil(showsItsPages));
}

TEST_F(WebRows, AWaitingCellFreezesItsPageAndNeverShowsItForTheNextRow)
{
    // The cell is used without a transcript, so that the test controls each step of its reuse.
    WebMessageCell cell(window.get());
    cell.resize(343, 100);
    cell.QWidget::show();
    const MockMessage first = webRow("<p>第一頁</p>");
    cell.display(first, layoutMessage(first));
    ASSERT_TRUE(waitUntil([&] { return cell.isShowingPage(); }));

    // Qt does not freeze a page that is visible, so the cell is hidden before it is prepared for
    // reuse.
    cell.hide();
    cell.prepareForReuse();
    EXPECT_EQ(cell.webView()->page()->lifecycleState(), QWebEnginePage::LifecycleState::Frozen);

    cell.QWidget::show();
    const MockMessage second = webRow("<p>第二頁</p>");
    cell.display(second, layoutMessage(second));
    // A frozen page does no work, so display has to wake it before the new content can load.
    EXPECT_EQ(cell.webView()->page()->lifecycleState(), QWebEnginePage::LifecycleState::Active);
    // The view still holds the first row's page at this moment. It stays out of sight until the
    // second page is ready.
    EXPECT_FALSE(cell.isShowingPage());
    EXPECT_TRUE(waitUntil([&] { return cell.isShowingPage(); }));
}

TEST_F(WebRows, APageIsMeasuredByAHiddenViewThatServesNoHandlers)
{
    HtmlMeasurer measurer;
    QSignalSpy rows(&measurer, &HtmlMeasurer::messageMeasured);
    measurer.measureMessage(page(u"您好"_qs), {"c1", MockUser::assistant(), {}, {}, 3});
    measurer.measureMessage(page(u"第一行<br>第二行"_qs), {"c2", MockUser::assistant(), {}, {}, 4});
    int measuring = 0;
    // The measurer does not give out its views, so they are found among the widgets of the
    // application by the attribute that keeps them off the screen.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *view = qobject_cast<WebView *>(widget); view && view->testAttribute(Qt::WA_DontShowOnScreen)) {
            ++measuring;
            // Without handlers a page's script cannot reach the chat while it is being measured,
            // so its calls take effect once, when the page is shown.
            EXPECT_THAT(view->scriptMessageHandlerNames(), IsEmpty());
        }
    }
    EXPECT_EQ(measuring, 2);
    ASSERT_TRUE(waitUntil([&] { return rows.size() == 2; }));
    // The two pages may finish in either order, so a result is found by its content id, the third
    // argument of the signal.
    const auto sizeOf = [&](const QString &contentId) {
        for (const QList<QVariant> &row : rows) {
            if (row[2].toString() == contentId)
                return row[0].value<MockMessage>().kind.as<kinds::Web>()->item.size;
        }
        // An invalid size has a height of -1, so a missing result fails the checks on the height.
        return QSizeF();
    };
    // An inline block of 21 point lines, with the room that its baseline leaves below.
    EXPECT_THAT(sizeOf("c1").height(), testing::AllOf(testing::Ge(21), testing::Lt(42)));
    // One line takes the width of its text; the page of two lines keeps the full 240.
    EXPECT_LT(sizeOf("c1").width(), 100);
    EXPECT_THAT(sizeOf("c2").height(), testing::AllOf(testing::Ge(42), testing::Lt(63)));
    EXPECT_EQ(sizeOf("c2").width(), 240);
}

}  // namespace
}  // namespace kivra::test

Q_DECLARE_METATYPE(kivra::MockMessage)
