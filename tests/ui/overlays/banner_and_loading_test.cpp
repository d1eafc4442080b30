/*
 * Checks two timed overlays, the announcement banner and the loading page, through the presenter
 * that shows and hides them. The tests move time with advance, so each closing moment is pinned to
 * the millisecond. In both overlays a timer belongs to the presenter's earlier showing as much as
 * to the current one: showing again does not cancel it, and it closes whatever is up when it
 * fires.
 */
#include "overlay_fixture.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"

namespace kivra::test {
namespace {

using Banner = OverlayScreen;
using LoadingPage = OverlayScreen;

TEST_F(Banner, AnAnnouncementWithoutACloseTimeShowsForFiveSeconds)
{
    // Starts from a received message rather than a presenter call, so the default of five seconds
    // is tested along the path from planning to presenting.
    const QList<DispatchEffect> effects =
        planDispatch(TransferGetMsg::Content{.content = {item(R"({"type": 300, "content": "三月起個資聲明更新。"})")}},
                     true, true, scheduler->now())
            .effects;
    for (const DispatchEffect &effect : effects)
        presenter->presentIfOverlay(effect);
    ProfileAnnounceView *banner = presenter->personalProfileView();
    ASSERT_TRUE(banner && banner->isVisible());
    EXPECT_EQ(banner->announceLabel()->text(), "三月起個資聲明更新。");
    expectWellDrawn(*this, screen(), "overlay_announcement");
    // One millisecond short of the limit and then the last one: together they fix the closing time
    // at exactly 5 s.
    advance(5s - 1ms);
    EXPECT_TRUE(banner->isVisible());
    advance(1ms);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_THAT(sent, IsEmpty());
}

TEST_F(Banner, ALongAnnouncementGrowsDownwardsClearOfItsPicturesMegaphone)
{
    presenter->showPersonalProfileAnnounce("親愛的客戶您好，本行將於三月一日起更新個人資料保護聲明，內容包含蒐集目的、"
                                           "利用期間與方式，請於期限前至網路銀行確認。",
                                           5);
    expectWellDrawn(*this, screen(), "overlay_announcement_long");
}

TEST_F(Banner, ATapInsideTheBoxLeavesItUpAndATapOutsideTakesItDown)
{
    Button *beneath = buttonBeneath("聊天");
    beneath->setFocus();
    presenter->showPersonalProfileAnnounce("提醒您更新資料。", 30);
    ProfileAnnounceView *banner = presenter->personalProfileView();
    EXPECT_TRUE(beneath->hasFocus()) << "The banner takes no focus";
    Box *box = banner->announceBaseView();
    // Four pixels above the box's lower edge, so still inside it.
    click(box, QPoint(box->width() / 2, box->height() - 4));
    EXPECT_TRUE(banner->isVisible());
    click(banner, QPoint(banner->width() / 2, box->geometry().bottom() + 20));  // On the frame, below the box.
    EXPECT_FALSE(banner->isVisible());
    EXPECT_THAT(heard, IsEmpty()) << "The chat beneath took no click";
}

TEST_F(Banner, AnEarlierTimerTakesDownALaterAnnouncementAndNoTimeMeansTheNextTurn)
{
    presenter->showPersonalProfileAnnounce("第一則", 5);
    advance(3s);
    presenter->showPersonalProfileAnnounce("第二則", 5);
    ProfileAnnounceView *banner = presenter->personalProfileView();
    EXPECT_EQ(banner->announceLabel()->text(), "第二則");
    // 3 s + 2 s reach the first announcement's limit; counted from its own start, the second would
    // have stayed until 8 s.
    advance(2s);
    EXPECT_FALSE(banner->isVisible());

    // A time of 0 still shows the banner when the call returns; it goes once events are pumped,
    // with no advance of the clock. The 120 repeated characters make the label outgrow the box,
    // whose height stays fixed.
    presenter->showPersonalProfileAnnounce("很長的一則公告，" + QString("內容").repeated(60), 0);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_GT(banner->announceLabel()->height(), ProfileAnnounceView::boxHeight) << "It runs below the box";
    EXPECT_EQ(banner->announceBaseView()->height(), ProfileAnnounceView::boxHeight);
    pumpEvents();
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(LoadingPage, TheBarFillsInFourSecondsAndThePageLeavesAtFive)
{
    // Gives the click below something to reach, so that an empty heard means the page kept it.
    buttonBeneath("聊天");
    presenter->present(effect::ShowLoadingPage{});
    LoadingPageView *page = presenter->loadingPageView();
    ASSERT_TRUE(page && page->isVisible());
    // The bar starts at a sliver of 0.01, not at zero.
    EXPECT_NEAR(page->progress()->progress(), 0.01, 0.001);
    EXPECT_TRUE(page->loadingImageView()->isPlaying());
    advance(2s);
    expectWellDrawn(*this, screen(), "overlay_loading_page");
    click(page, QPoint(page->width() / 2, 100));
    EXPECT_THAT(heard, IsEmpty());
    advance(2s);
    EXPECT_DOUBLE_EQ(page->progress()->progress(), 1.0);
    advance(1s - 1ms);
    EXPECT_TRUE(page->isVisible());
    advance(1ms);
    EXPECT_FALSE(page->isVisible());
    // The bar returns to zero only after the page has gone, and is read here a second later.
    advance(1s);
    EXPECT_DOUBLE_EQ(page->progress()->progress(), 0.0);
}

TEST_F(LoadingPage, ClosingTakesItDownAtOnceAndAnEarlierTimerClosesALaterShowing)
{
    presenter->present(effect::CloseLoadingPage{});  // Nothing to close yet.
    presenter->showLoadingPage();
    LoadingPageView *page = presenter->loadingPageView();
    advance(2s);
    presenter->present(effect::CloseLoadingPage{});
    EXPECT_FALSE(page->isVisible());
    // Reaches 5 s after the showing, when its timer would be due; the page closed by hand stays
    // closed.
    advance(3s);
    EXPECT_FALSE(page->isVisible());

    presenter->showLoadingPage();
    advance(3s);
    presenter->showLoadingPage();
    // The presenter reuses one page, so the pointer taken at the first showing stays good for the
    // later ones.
    EXPECT_EQ(presenter->loadingPageView(), page);
    advance(2s);
    EXPECT_FALSE(page->isVisible()) << "The first showing's timer closed it";
}

}  // namespace
}  // namespace kivra::test
