/*
 * Drives the chat in its window by clicks on visible captions, and judges it by the requests and
 * messages that reach the bank, the bubbles and the pixels shown. What a test needs in place, such
 * as the first-use flag, a sample file, a position or pictures, is set before the chat starts, and
 * the bank's replies show up once a poll has fetched them. Clicks are followed by a step in time
 * or a wait, so that the next check finds the view settled.
 */
#include "end_to_end/chat_fixture.h"

#include "bank/developer_shelf.h"
#include "platform/location.h"
#include "ui/chat/input_bar_controller.h"
#include "ui/kit/image_view.h"
#include "ui/overlays/prize_draw_view.h"

#include <QFile>

namespace kivra::test {
namespace {

class AroundTheChat : public ChatFixture {};

TEST_F(AroundTheChat, TheIntroductionHoldsThePollUntilItIsDone)
{
    KivraChatBot::shared().isFirstUse = "YES";
    KivraChatBot::shared().activeSDK();
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/initSession") == 1; }));
    // Ample time for a poll to go out if the introduction did not hold it; without this wait the
    // zero below would prove nothing.
    advance(10s);
    pumpFor(100ms);
    EXPECT_EQ(requestsTo("/flow/getMsg"), 0);
    click(window.get(), "下一步");
    advance(1s);
    click(window.get(), "下一步");
    advance(1s);
    click(window.get(), "開始體驗奇芙");
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/getMsg") >= 1; }));
    waitForAnswers();
    advance(2s);
    EXPECT_THAT(bubbles(), Contains(HasText("你好")));
}

TEST_F(AroundTheChat, TheDevelopmentTitleListsTheSamplesAndPlaysTheChosenOne)
{
    ASSERT_TRUE(
        QFile::copy(bank::SampleReplies::sourceFolder() + "/mock_hours.json", folder.filePath("mock_hours.json")));
    open();  // At a numeric address, as a development back end is.
    const QStringList before = bubbles();
    click(window.get(), "智能助理奇芙 " + KivraChatBot::shared().getVersion() + " Dev");
    advance(1s);
    click(window.get(), "mock_hours");
    advance(2s);
    // Only the leading bubbles are compared, as the sample's own come after them.
    EXPECT_EQ(bubbles().mid(0, before.size()), before);  // The chat stays as it was.
    EXPECT_THAT(bubbles().last(), HasText("營業時間"));
}

TEST_F(AroundTheChat, APositionIsSharedOnlyAfterTheCustomerAgrees)
{
    KivraChatBot::setStandIns({}, std::pair{25.033, 121.565});
    open();
    bank->setBot(false);
    bank->deliver(bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).named("locate")->envelope);
    polls(1);
    pumpFor(100ms);
    // The request for a position has been shown by now, so an empty list means that nothing went
    // out ahead of the customer's answer.
    EXPECT_THAT(sentMessages(), IsEmpty());
    click(window.get(), "允許");
    ASSERT_TRUE(waitUntil(
        [&] {
            advance(200ms);
            return !sentMessages().isEmpty();
        },
        10s));
    const QJsonObject parameter = sentMessages().last().value("parameter").toObject();
    // The coordinates travel as JSON strings: a number 25.033 would not equal this text.
    EXPECT_EQ(parameter.value("latitude"), "25.033");
    EXPECT_EQ(parameter.value("longitude"), "121.565");
    KivraChatBot::setStandIns({}, std::nullopt);
}

TEST_F(AroundTheChat, APrizeDrawScratchesItsCardAndEndsWithThePrizeInTheChat)
{
    const bank::DeveloperShelf pictures(bank);
    open();
    say("抽獎");
    polls(1);
    PrizeDrawView *draw = visibleView<PrizeDrawView>(window.get());
    ASSERT_TRUE(draw);
    ASSERT_TRUE(waitUntil([&] { return !draw->mainImgView()->isDownloading(); }));
    EXPECT_EQ(draw->mainImgView()->image().size(), QSize(260, 180));
    EXPECT_TRUE(draw->mainImgView()->image().name().isEmpty()) << "The bank's artwork, not the plain card";
    expectWellDrawn(*this, window.get(), "chat_prize_draw");

    // Counted before the click, because asking for the draw may already have sent messages; only a
    // further one shows that the draw reported its end.
    const qsizetype sent = sentMessages().size();
    click(window.get(), "立即抽獎");
    ASSERT_TRUE(waitUntil([&] { return draw->mainImgView()->isPlaying(); })) << "The scratch animation plays";
    advance(1200ms);
    expectWellDrawn(*this, window.get(), "chat_prize_draw_scratching");
    // Stops 50 ms short of the end, the last moment to draw the revealed card: 1200 ms, this step
    // and the final 50 ms add up to drawDuration, after which the view is gone.
    advance(PrizeDrawView::drawDuration - 1200ms - 50ms);
    expectWellDrawn(*this, window.get(), "chat_prize_draw_revealed");

    advance(50ms);
    EXPECT_FALSE(visibleView<PrizeDrawView>(window.get()));
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() > sent; }));
    EXPECT_EQ(sentMessages().last().value("parameter").toObject().value("action"), "prizeDraw");
    polls(1);
    EXPECT_THAT(bubbles().last(), HasText("恭喜你抽中"));
    EXPECT_FALSE(visibleView<PrizeDrawView>(window.get())) << "The draw is over, not offered again";
    expectWellDrawn(*this, window.get(), "chat_prize_draw_result");
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST_F(AroundTheChat, TheListOfTheTitleBarOpensRightUnderItAndCoversTheTranscript)
{
    open();
    bank->setBot(false);
    click(window.get(), "更多服務");
    advance(1s);
    const QWidget *list = chat()->inputBar().optionListView()->optionsTableView();
    ASSERT_TRUE(list->isVisible());
    const int barBottom = chat()->mapTo(window.get(), QPoint()).y();  // The page begins where the title bar ends.
    EXPECT_EQ(list->mapTo(window.get(), QPoint()).y(), barBottom);
    // One pixel below the bar, halfway across. childAt gives the innermost widget, which may be a
    // part of the list rather than the list itself, so a descendant counts too.
    const QWidget *underTheBar = window->childAt(window->width() / 2, barBottom + 1);
    EXPECT_TRUE(underTheBar == list || list->isAncestorOf(underTheBar));
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

/// Whether the title bar is dimmed as the chat under it is: the two share one background.
bool dimsTheTitleBarAsTheChat(QWidget *window)
{
    const QImage shown = window->grab().toImage();
    // Equal pixels alone would also fit a window that is not dimmed at all, since both places
    // share a background; the second condition rules that out by asking for a colour other than
    // the plain one.
    return shown.pixel(4, 4) == shown.pixel(4, 50) && shown.pixel(4, 4) != palette::Contents::window.rgb();
}

TEST_F(AroundTheChat, TheIntroductionDimsTheTitleBarAsItDimsTheChat)
{
    KivraChatBot::shared().isFirstUse = "YES";
    KivraChatBot::shared().activeSDK();
    advance(1s);
    // Makes sure that the introduction is up before colours are compared.
    ASSERT_TRUE(findView(window.get(), "下一步"));
    EXPECT_TRUE(dimsTheTitleBarAsTheChat(window.get()));
}

}  // namespace
}  // namespace kivra::test
