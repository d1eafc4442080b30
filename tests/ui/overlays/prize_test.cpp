/*
 * Runs the prize draw against a local bank server that provides its pictures. Each test builds a
 * record, opens the page through the presenter's effect and then draws or closes. Downloads
 * complete in real time and are awaited with waitUntil, while the draw itself runs on the test
 * clock and is moved by advance. The outcome is read from sent, and from the dim and undim
 * requests in heard.
 */
#include "bank/developer_shelf.h"
#include "overlay_fixture.h"
#include "ui/kit/image_view.h"

namespace kivra::test {
namespace {

class PrizeDraw : public OverlayScreenIn<BankFixture> {
public:
    bank::DeveloperShelf shelf{bank};

    // The picture addresses depend on the running server, so they are filled in after the fixed
    // part has been decoded.
    DorvelContent draw(qint64 count, const QString &mainImg, const QString &scratchImg) const
    {
        DorvelContent record = item(R"({"type": 12, "widget": "doPrizeDraw", "lotteryId": "spring", "token": "t-7"})");
        record.lotteryCount = count;
        record.mainImg = mainImg;
        record.scratchImg = scratchImg;
        return record;
    }
    QString address(const QString &path) const { return bank.url(path).toString(); }

    PrizeDrawView *show(const DorvelContent &record)
    {
        // Enters by the effect rather than by calling showPrizePage. The page is looked up without
        // advancing the clock, since the bar is only dimmed here and not hidden first.
        presenter->present(effect::PrizePage{record});
        return visibleView<PrizeDrawView>(window.get());
    }
};

TEST_F(PrizeDraw, ADrawPlaysForThreeSecondsThenSendsOneMessageAndEvenNoDrawsLeftStillDraw)
{
    buttonBeneath("聊天");
    PrizeDrawView *page = show(draw(0, address("/dev/prize/main.png"), address("/dev/prize/scratch.gif")));
    ASSERT_TRUE(page);
    EXPECT_THAT(heard, ElementsAre("dim bar"));
    ASSERT_TRUE(page->mainImgView()->isDownloading());
    EXPECT_EQ(page->mainImgView()->image().name(), "prize_card_plain") << "Not the stock placeholder";
    expectWellDrawn(*this, screen(), "overlay_prize_draw_loading");
    ASSERT_TRUE(waitUntil([&] { return !page->mainImgView()->isDownloading(); }));
    EXPECT_FALSE(page->mainImgView()->image().isNull());
    // The placeholder has a name and a downloaded picture has none, so an empty name on a picture
    // that is not null means the artwork has arrived.
    EXPECT_TRUE(page->mainImgView()->image().name().isEmpty()) << "The artwork in its place";
    // The count of zero is displayed, but it does not block the draw that follows.
    EXPECT_THAT(visibleTexts(page), Contains("0"));
    expectWellDrawn(*this, screen(), "overlay_prize_draw");

    click(page, QPoint(4, 4));  // On the dimmed chat.
    click(window.get(), "立即抽獎");
    // The second click must not start another draw; the single message at the end depends on it.
    click(window.get(), "立即抽獎");
    EXPECT_TRUE(page->isRunning());
    EXPECT_FALSE(page->closeBtn()->isEnabled());
    // The scratch animation is loaded into the same view that showed the artwork, hence a second
    // wait on it.
    ASSERT_TRUE(waitUntil([&] { return !page->mainImgView()->isDownloading(); }));
    EXPECT_TRUE(page->mainImgView()->isPlaying()) << "The scratch animation plays";
    expectWellDrawn(*this, screen(), "overlay_prize_draw_running");

    // The wait for the download used up none of the draw's time: the whole duration is still
    // ahead, and one millisecond short of it nothing is sent.
    advance(PrizeDrawView::drawDuration - 1ms);
    EXPECT_THAT(sent, IsEmpty());
    advance(1ms);
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0].text, "(抽獎)");
    EXPECT_EQ(sent[0].type, "1");
    EXPECT_EQ(sent[0].parameter.kind, SendMsgParamType::Kind::common);
    // Only lotteryId and token are taken over from the item; action and intent are added, while
    // the count and the picture addresses stay behind.
    EXPECT_EQ(sent[0].record(),
              jsonOf(R"({"action":"prizeDraw","lotteryId":"spring","token":"t-7","intent":"doPrize"})").toObject());
    EXPECT_THAT(heard, ElementsAre("dim bar", "undim bar"));
    EXPECT_EQ(visibleView<PrizeDrawView>(window.get()), nullptr);
    // Runs well past the end to catch a late second message from the double click.
    advance(10s);
    EXPECT_THAT(sent, SizeIs(1));
}

TEST_F(PrizeDraw, ClosingSendsNothing)
{
    show(draw(2, address("/dev/prize/main.png"), address("/dev/prize/scratch.gif")));
    click(window.get(), "關閉");
    // Gives a draw that closing had failed to stop the time to show itself.
    advance(5s);
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_THAT(heard, ElementsAre("dim bar", "undim bar"));
    EXPECT_EQ(visibleView<PrizeDrawView>(window.get()), nullptr);
}

TEST_F(PrizeDraw, AnItemWithoutAllFiveValuesShowsNothingAndLeavesTheBarAlone)
{
    DorvelContent record = draw(1, address("/dev/prize/main.png"), address("/dev/prize/scratch.gif"));
    // The other four values stay in place, so the missing token alone must keep the page away.
    record.token.reset();
    EXPECT_EQ(show(record), nullptr);
    record = draw(1, address("/dev/prize/main.png"), address("/dev/prize/scratch.gif"));
    // A missing count is not the same as a count of zero, which does open the page.
    record.lotteryCount.reset();
    EXPECT_EQ(show(record), nullptr);
    // The bar must not be dimmed when no page appears that could undim it again.
    EXPECT_THAT(heard, IsEmpty());
}

/// The prize is the dialog's centre piece: on every phone it stands whole inside the card, as far from either side.
TEST_F(PrizeDraw, ThePrizeStandsCentredInsideTheCardFromTheNarrowestPhoneToTheWidest)
{
    for (const int width : {320, 375, 430}) {
        window->resize(width, 812);
        pumpEvents();
        PrizeDrawView *page = show(draw(2, address("/dev/prize/main.png"), address("/dev/prize/scratch.gif")));
        ASSERT_TRUE(page);
        // The geometry is measured with the artwork in place, not with the placeholder.
        ASSERT_TRUE(waitUntil([&] { return !page->mainImgView()->isDownloading(); }));
        const QWidget *card = page->mainImgView()->parentWidget();
        const QRect prize = page->mainImgView()->geometry();
        EXPECT_GE(prize.left(), 16) << width;
        // QRect::right() is the last column inside the rectangle, hence the extra 1. In a card 300
        // wide the prize may reach column 283, which leaves columns 284 to 299, sixteen in all,
        // free.
        EXPECT_LE(prize.right(), card->width() - 1 - 16) << width;
        // One pixel of difference is allowed, because an odd remainder cannot be split evenly.
        EXPECT_NEAR(prize.left(), card->width() - 1 - prize.right(), 1) << width;
        // Scales the width to a height of 180 and expects about 260. A prize of 234 by 162 passes:
        // 234 * 180 / 162 is 260.
        EXPECT_NEAR(prize.width() * 180.0 / prize.height(), 260, 2) << width << ": the prize keeps its proportions";
        if (width == 320)
            expectWellDrawn(*this, screen(), "overlay_prize_draw_320");
        // Each page is closed before the next width, so that the lookup finds the new one.
        click(window.get(), "關閉");
        advance(1s);
    }
}

TEST_F(PrizeDraw, PicturesComeOnlyOverTheWebAndOnesThatFailLeaveTheDrawWorking)
{
    QFile local(folder.filePath("prize.png"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    // The file holds a real picture, so its absence from the page cannot be put down to a bad
    // file.
    local.write(bank::prizePicture());
    local.close();
    const QString fileAddress = QUrl::fromLocalFile(local.fileName()).toString();

    PrizeDrawView *page = show(draw(1, fileAddress, address("/dev/prize/missing.gif")));
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->mainImgView()->isDownloading());
    EXPECT_EQ(page->mainImgView()->image().name(), "prize_card_plain") << "A local file is not read";

    click(window.get(), "立即抽獎");
    // A failed download also ends the downloading state, so this wait finishes for the missing
    // picture too.
    ASSERT_TRUE(waitUntil([&] { return !page->mainImgView()->isDownloading(); }));
    QStringList asked;
    for (const bank::ReceivedRequest &request : bank.server().received())
        asked << request.path;
    // Proves that the address was really requested; otherwise a picture that was never asked for
    // would look the same as one that failed.
    EXPECT_THAT(asked, Contains("/dev/prize/missing.gif"));
    EXPECT_FALSE(page->mainImgView()->isPlaying());
    advance(PrizeDrawView::drawDuration);
    EXPECT_THAT(sent, SizeIs(1));
}

}  // namespace
}  // namespace kivra::test
