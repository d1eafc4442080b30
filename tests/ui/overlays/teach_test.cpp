/*
 * Walks through the three-step tutorial that is laid over the chat, and checks the setting that
 * asks for it. Showing it stops the polling and hides the bar at once, while the page itself
 * follows after a delay on the test clock. One button leads through all the steps, and its last
 * press hides the page and undoes both requests. The view outlives that, which the test of a
 * second showing relies on.
 */
#include "overlay_fixture.h"
#include "settings/settings.h"
#include "ui/kit/image_view.h"

namespace kivra::test {
namespace {

class Tutorial : public OverlayScreen {
public:
    TeachPageView *show()
    {
        presenter->showLeadPage();
        advance(OverlayPresenter::leadPageDelay);
        return visibleView<TeachPageView>(window.get());
    }
};

TEST_F(Tutorial, ThreeStepsStopThePollAndTheLastOneResumesItAndGivesTheBarBack)
{
    buttonBeneath("聊天");
    presenter->showLeadPage();
    // Both requests go out before the page exists, so the chat is already quiet during the delay.
    EXPECT_THAT(heard, ElementsAre("stop poll", "hide bar"));
    advance(OverlayPresenter::leadPageDelay - 1ms);
    EXPECT_EQ(visibleView<TeachPageView>(window.get()), nullptr);
    advance(1ms);
    TeachPageView *page = visibleView<TeachPageView>(window.get());
    ASSERT_TRUE(page);
    // The matches are exact, so the space at the end of the third title counts.
    const QStringList titles{"你可以跟奇芙說話囉！", "告訴奇芙你想找什麼？", "奇芙還聽得懂更多指令 "};
    for (int step = 0; step < 3; ++step) {
        EXPECT_THAT(visibleTexts(page), Contains(titles[step]));
        expectWellDrawn(*this, screen(), QString("overlay_tutorial_%1").arg(step + 1));
        click(page, QPoint(page->width() / 2, 300));  // The dimmed chat takes no clicks.
        EXPECT_THAT(heard, Not(Contains("clicked 聊天")));
        click(page->firstStepButton());
    }
    // The requests are undone in reverse order: the bar returns first, then the polling resumes.
    EXPECT_THAT(heard, ElementsAre("stop poll", "hide bar", "restore bar", "resume poll"));
    // The page is hidden and not destroyed, so the pointer may still be used here.
    EXPECT_FALSE(page->isVisible());
}

TEST_F(Tutorial, EachStepShowsItsControlWhereItSits)
{
    TeachPageView *page = show();
    ASSERT_TRUE(page);
    const QSize size = page->size();
    const auto targetInPage = [&] {
        // The image sits inside nested views, so its origin is mapped up to the page before it is
        // compared.
        return QRect(page->targetImageView()->mapTo(page, QPoint()), page->targetImageView()->size());
    };
    // The picture is centred, one pixel to the right, and its lowest 8 rows hang below the page.
    // On a page of 375 by 812 it starts at (92, 720).
    EXPECT_EQ(targetInPage(), QRect(size.width() / 2 - 96 + 1, size.height() + 8 - 100, 192, 100));
    // QRect::bottom() is the last row inside, so adding 1 gives the lower edge; the text stands 5
    // above the picture.
    EXPECT_EQ(page->firstStepView()->geometry().bottom() + 1, targetInPage().top() - 5);
    EXPECT_EQ(page->targetBaseView()->backgroundColor(), palette::clear);
    EXPECT_EQ(page->targetImageView()->image().name(), "teach_switch");

    click(page->firstStepButton());
    EXPECT_EQ(targetInPage(), QRect(0, size.height() + 8 - 93, size.width(), 93));
    EXPECT_EQ(page->firstStepView()->geometry().bottom() + 1, targetInPage().top() - 11);
    EXPECT_EQ(page->targetBaseView()->backgroundColor(), palette::white);

    click(page->firstStepButton());
    // The last step moves to the top right corner: a square of 31 that ends 10 short of the right
    // edge, since 41 - 31 is 10.
    EXPECT_EQ(targetInPage(), QRect(size.width() - 41, 7, 31, 31));
    EXPECT_EQ(page->firstStepButton()->width(), 126);
    EXPECT_EQ(page->targetBaseView()->backgroundColor(), palette::clear);
    EXPECT_EQ(page->targetImageView()->image().name(), "teach_prompt");
    EXPECT_THAT(visibleTexts(page), Contains("你可以在右上角「更多」的圖示看奇芙還能幫你什麼。 "));
}

TEST_F(Tutorial, ShownAgainItIsTheSameViewAtTheStepItWasLeftAt)
{
    TeachPageView *page = show();
    for (int press = 0; press < 3; ++press)
        click(page->firstStepButton());
    // Drops the requests of the first showing, so that the final list belongs to the second alone.
    heard.clear();
    EXPECT_EQ(show(), page);
    // The step is not reset on showing, so a single press now ends the tutorial.
    EXPECT_EQ(page->pageStep(), TeachPageView::Steps::third);
    click(page->firstStepButton());
    EXPECT_THAT(heard, ElementsAre("stop poll", "hide bar", "restore bar", "resume poll"));
}

TEST_F(Tutorial, OnlyTheTextYesAsksForIt)
{
    // The comparison is exact: lower case, an empty text and a trailing space all count as no.
    for (const auto &[setting, expected] : std::vector<std::pair<QString, bool>>{
             {"YES", true}, {"yes", false}, {"NO", false}, {"", false}, {"YES ", false}}) {
        storeSettings({.isFirstUse = setting});
        EXPECT_EQ(OverlayPresenter::isFirstUse(), expected) << setting.toStdString();
    }
}

}  // namespace
}  // namespace kivra::test
