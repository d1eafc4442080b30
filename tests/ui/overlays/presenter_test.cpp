/*
 * Checks what the presenter owes the chat as a whole: its overlays go when the chat goes, stay
 * away once it is cleared, and paint over web content. The first two tests raise every overlay
 * through one helper, then count the views left in the application and the timers left in the
 * scheduler. The last one reads pixels from a grab of the screen.
 */
#include "overlay_fixture.h"
#include "ui/web/web_view.h"

#include <QApplication>

namespace kivra::test {
namespace {

using Presenter = OverlayScreen;

// Holds all the values a prize page needs to open; the tests here do not wait for its pictures.
const DorvelContent prize = item(R"({"type": 12, "widget": "doPrizeDraw", "lotteryCount": 1, "lotteryId": "l",
    "mainImg": "https://127.0.0.1:9/none.png", "scratchImg": "https://127.0.0.1:9/none.gif", "token": "t"})");

/// Every overlay of the chat, all up at once.
void showEverything(OverlayPresenter &presenter, Fixture &fixture)
{
    presenter.showLeadPage();
    presenter.showLoadingPage();
    presenter.showPersonalProfileAnnounce("公告", 5);
    presenter.showPrizePage(prize);
    presenter.showNickNameSetView(item(R"({"widget": "doKeyinNickname"})"), true);
    presenter.showCommonBottomPopView(CommonBottomPopView::BottomPopType::cipNotify, item(R"({"title": "通知"})"));
    presenter.showMockDataList();
    fixture.advance(OverlayPresenter::inputBarDuration);
}

qsizetype overlaysAlive()
{
    // Looks at every widget of the application, hidden or parentless ones included, so a view that
    // was merely hidden or detached still counts. The navigation controller is left out because it
    // hosts the chat and is no overlay.
    return std::ranges::count_if(QApplication::allWidgets(), [](const QWidget *view) {
        return dynamic_cast<const CustomView *>(view) && !dynamic_cast<const NavigationController *>(view);
    });
}

TEST_F(Presenter, LeavingTheChatWithEveryOverlayUpLeavesNoViewAndNoTimer)
{
    showEverything(*presenter, *this);
    // Seven overlays were asked for. A lower bound leaves room for overlays that hold further
    // custom views.
    ASSERT_GE(overlaysAlive(), 7);
    PrizeDrawView *draw = visibleView<PrizeDrawView>(window.get());
    ASSERT_TRUE(draw);
    // A running draw guarantees a pending timer; without one, the later check for zero timers
    // would prove little.
    draw->run();
    ASSERT_GT(scheduler->pendingCount(), 0);

    controller->dismiss();
    advance(1s);
    pumpEvents();
    EXPECT_EQ(overlaysAlive(), 0);
    EXPECT_EQ(scheduler->pendingCount(), 0);
    // The interrupted draw must not send its message after the chat has gone.
    EXPECT_THAT(sent, IsEmpty());
}

TEST_F(Presenter, AfterItIsClearedItShowsNothingMore)
{
    showEverything(*presenter, *this);
    presenter->clear();
    pumpEvents();
    EXPECT_EQ(overlaysAlive(), 0);
    EXPECT_EQ(scheduler->pendingCount(), 0);
    // Clearing is final: the same calls that raised every overlay before now raise none.
    showEverything(*presenter, *this);
    EXPECT_EQ(overlaysAlive(), 0);
}

TEST_F(Presenter, OverlaysPaintAboveTheWebRowsOfTheChat)
{
    allowWarning("No suitable graphics backend found");  // Said of the software renderer.
    auto *row = new WebView(chat);
    row->setGeometry(chat->rect());
    row->show();
    bool loaded = false;
    QObject::connect(row, &QWebEngineView::loadFinished, chat, [&] { loaded = true; });
    row->loadHtml("<html><body style='margin:0;background:#ff0000'></body></html>");
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    const auto colourAt = [&](QPoint point) {
        // The web page paints in real time, which advancing the test clock does not provide, so
        // events are pumped before each grab.
        pumpFor(200ms);
        return QColor(screen()->grab().toImage().pixel(point));
    };
    const QPoint high(screen()->width() / 2, 120);
    const QPoint low(screen()->width() / 2, screen()->height() - 8);
    ASSERT_EQ(colourAt(high), QColor(255, 0, 0)) << "The page shows";

    presenter->showCommonBottomPopView(CommonBottomPopView::BottomPopType::cipNotify, item(R"({"title": "通知"})"));
    advance(OverlayPresenter::inputBarDuration);
    // Red falls from 255 to 153, which is 60 percent, as under a black layer of 40 percent
    // opacity.
    EXPECT_EQ(colourAt(high), QColor(153, 0, 0)) << "Dimmed";
    EXPECT_EQ(colourAt(low), QColor(palette::white)) << "The panel";
    // The panel goes first, so that the next colour is the loading page's alone.
    removeFromSuperview(visibleView<CommonBottomPopView>(window.get()));

    presenter->showLoadingPage();
    // The exact window colour, with no red mixed in, shows that the loading page is opaque.
    EXPECT_EQ(colourAt(high), QColor(palette::Contents::window));
}

}  // namespace
}  // namespace kivra::test
