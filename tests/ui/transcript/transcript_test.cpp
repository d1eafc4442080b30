/*
 * Checks how the transcript turns rows into cells: where bubbles stand, which signals taps send,
 * when rows are measured, and what a reused cell or a hosted view may keep. The tests append or
 * replace rows, settle so that layout has run, and then look up the cell by its row id. A cell
 * belongs to a row only while the row is near the screen, so a pointer to it is fetched again
 * after a replacement. State changes of FAQ rows and notes are made by the test itself through
 * replaceMessage, in answer to the signal that a tap sends.
 */
#include "transcript_support.h"
#include "ui/kit/button.h"
#include "ui/kit/scroll_view.h"
#include "ui/transcript/anno_message_cell.h"
#include "ui/transcript/faq_reply_option_message_cell.h"
#include "ui/transcript/photo_message_cell.h"
#include "ui/transcript/text_message_cell.h"
#include "ui/transcript/typing_indicator_cell.h"
#include "ui/transcript/view_message_cell.h"

#include <QSignalSpy>

namespace kivra::test {
namespace {

using Transcript = TranscriptFixture;

TEST_F(Transcript, TheCustomerWritesOnTheTrailingSideAndTheAssistantBesideItsAvatar)
{
    const RowId greeting = append(textRow(u"您好，我是您的智能助理"_qs));
    const RowId question = append(textRow(u"我想查詢餘額"_qs, MockUser::customer()));

    auto *theirs = cellOf<TextMessageCell>(greeting);
    auto *mine = cellOf<TextMessageCell>(question);
    ASSERT_TRUE(theirs && mine);
    EXPECT_EQ(theirs->messageLabel()->text(), u"您好，我是您的智能助理"_qs);
    EXPECT_TRUE(theirs->avatarView()->isVisible());
    EXPECT_EQ(theirs->avatarView()->image().name(), "iconKivra");
    // The bubble starts 40 from the edge, which leaves the avatar its room.
    EXPECT_EQ(theirs->containerView()->x(), 40);
    EXPECT_EQ(theirs->containerView()->backgroundColor(), palette::white);

    EXPECT_FALSE(mine->avatarView()->isVisible());
    // In Qt, right() is x plus width minus 1, so this says that the bubble touches the trailing
    // edge exactly.
    EXPECT_EQ(mine->containerView()->geometry().right(), mine->width() - 1);
    EXPECT_EQ(mine->containerView()->backgroundColor(), palette::Contents::green1);
    EXPECT_EQ(mine->messageBottomLabel()->text(), u"3:05 PM 送出"_qs);
    EXPECT_EQ(mine->messageBottomLabel()->geometry().right(), mine->width() - 1);
    EXPECT_GT(mine->y(), theirs->geometry().bottom());
}

TEST_F(Transcript, ATapNamesTheRowAndThePartThatItLandsOn)
{
    const RowId row = append(textRow(u"您好"_qs));
    QSignalSpy taps(transcript, &MessageCollectionView::cellTapped);
    auto *cell = cellOf<TextMessageCell>(row);
    click(cell->containerView());
    click(cell->avatarView());
    // Three points beyond the bubble's right edge the click still hits the cell but neither the
    // bubble nor the avatar, so it counts as background.
    click(cell, cell->containerView()->geometry().topRight() + QPoint(3, 10));  // In the shadow's margin.
    ASSERT_EQ(taps.size(), 3);
    EXPECT_EQ(taps[0][0].value<RowId>(), row);
    EXPECT_EQ(taps[0][1].value<CellPart>(), CellPart::container);
    EXPECT_EQ(taps[1][1].value<CellPart>(), CellPart::avatar);
    EXPECT_EQ(taps[2][1].value<CellPart>(), CellPart::background);
}

// Serves custom rows of one fixed size and writes down the id of each row it is asked to measure.
// The list of ids thus shows which rows the layout has touched, and how often.
class CountingRows : public CustomRows {
public:
    QSizeF containerSize(const MockMessage &message) override
    {
        measured << message.messageId;
        return {200, 60};
    }

    BaseChatViewCell *cell(RecyclingList &list, RowId, const MockMessage &message,
                           const BaseMessageAttributes &attributes) override
    {
        auto *cell = list.dequeue<BaseChatViewCell>();
        // A cell from the pool may still have the size of its former row, so it is sized for the
        // new one before its content is set.
        cell->resize(list.contentsRect().width(), int(attributes.rowHeight()));
        cell->display(message, attributes);
        return cell;
    }

    QStringList measured;
};

TEST_F(Transcript, AddingARowMeasuresThatRowAloneAndCellsExistOnlyNearTheScreen)
{
    CountingRows custom;
    transcript->setCustomRows(&custom);
    // Rows go straight to the transcript here, since append would settle after each of the 500.
    for (int index = 0; index < 500; ++index)
        transcript->appendMessage(nextRow++, rowOf(kinds::Custom{}, MockUser::assistant(), {false, true}));
    transcript->scrollToBottom();
    settle();
    // Far fewer measurements than rows means that heights are worked out when a row comes near the
    // screen, not when it is added.
    EXPECT_LT(custom.measured.size(), 40);
    EXPECT_LT(visibleViews<BaseChatViewCell>(transcript).size(), 30);

    custom.measured.clear();
    const MockMessage added = rowOf(kinds::Custom{});
    append(added);
    transcript->scrollToBottom();
    settle();
    // The matcher wants exactly one id, so neither a second measurement of the new row nor a new
    // one of an old row passes.
    EXPECT_THAT(custom.measured, ElementsAre(added.messageId));

    custom.measured.clear();
    const MockMessage replaced = rowOf(kinds::Custom{});
    // The ids have moved on by one since the row above was added, so nextRow - 2 is the row before
    // it. Replacing that one must not measure the row that follows it.
    transcript->replaceMessage(nextRow - 2, replaced);
    settle();
    EXPECT_THAT(custom.measured, ElementsAre(replaced.messageId));
}

TEST_F(Transcript, TheTypingDotsFollowTheLastRowUntilTheyAreTurnedOff)
{
    append(textRow(u"請稍候"_qs));
    transcript->setTypingIndicator(rowOf(kinds::TypingIndicator{}, MockUser::assistant(), {false, true}));
    settle();
    ASSERT_TRUE(transcript->isShowingTypingIndicator());
    // The dots have an id of their own, typingRow, and are looked up by it like other rows.
    auto *dots = cellOf<TypingIndicatorCell>(MessageCollectionView::typingRow);
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->containerView()->size(), QSize(80, 53));  // 52.4, rounded up.
    EXPECT_FALSE(dots->messageBottomLabel()->isVisible());
    const double before = dots->indicatorView()->phase();
    // The dots move with time, so their phase after 400 ms must differ from the one noted before.
    advance(400ms);
    EXPECT_NE(dots->indicatorView()->phase(), before);

    const RowId answer = append(textRow(u"查詢完成"_qs));
    // A row added while the dots are shown goes in above them, so they stay last.
    EXPECT_GT(dots->y(), transcript->cellOf(answer)->y());

    transcript->setTypingIndicator(std::nullopt);
    settle();
    EXPECT_FALSE(transcript->cellOf(MessageCollectionView::typingRow));
    // With the dots gone, the two text rows are what is left.
    EXPECT_EQ(transcript->list().rowCount(), 2);
}

TEST_F(Transcript, AReusedPhotoCellNeverShowsAnotherRowsPicture)
{
    // One cell is used by hand for three rows in turn, so that it is certain to be a reused one.
    PhotoMessageCell cell;
    const auto photo = [](ImageType type) { return rowOf(kinds::Photo{{type, {}, {150, 150}}}); };
    const MockMessage named = photo({ImageType::photo, "iconKivra"});
    cell.display(named, layoutMessage(named));
    EXPECT_EQ(cell.imageView()->image().name(), "iconKivra");

    // This picture has yet to be downloaded. Until it comes, the placeholder must take the place
    // of the former row's picture.
    const MockMessage far = photo({ImageType::url, "https://127.0.0.1:9/never.png"});
    cell.display(far, layoutMessage(far));
    EXPECT_EQ(cell.imageView()->image().name(), "placeholder");

    const MockMessage missing = photo({ImageType::photo, "noSuchPicture"});
    allowWarning("noSuchPicture");
    cell.display(missing, layoutMessage(missing));
    // A name without a picture leaves the view empty and does not fall back on what was shown
    // before. The download begun for the former row must have ended too, or its picture could
    // appear here later.
    EXPECT_TRUE(cell.imageView()->image().isNull());
    EXPECT_FALSE(cell.imageView()->isDownloading());
}

TEST_F(Transcript, AViewRowLendsItsViewToTheCellOnlyWhileItIsShown)
{
    // A QPointer turns null when its object is deleted, which lets the end of the test tell
    // whether each view is alive.
    QPointer<Box> menu = new Box(palette::white);
    menu->resize(300, 120);
    QPointer<Box> countdown = new Box(palette::white);
    countdown->resize(200, 170);
    // The true hands the view's ownership to the row.
    const RowId menuRow = append(rowOf(kinds::View{std::make_shared<HostedView>(menu), true}));
    append(rowOf(kinds::View{std::make_shared<HostedView>(countdown), false}));

    auto *cell = cellOf<ViewMessageCell>(menuRow);
    ASSERT_TRUE(cell);
    EXPECT_EQ(menu->parentWidget(), cell->cellContentView());
    EXPECT_EQ(menu->geometry(), QRect(0, 0, 300, 120));
    // The bubble is 16 wider than the view it hosts and just as high: 300 by 120 becomes 316 by
    // 120.
    EXPECT_EQ(cell->containerView()->size(), QSize(316, 120));

    // The menu's cell goes to the pool, and is taken for another row.
    for (int index = 0; index < 40; ++index)
        append(textRow(u"下一則"_qs));
    transcript->scrollToBottom();
    settle();
    EXPECT_FALSE(transcript->cellOf(menuRow));
    // A view whose row has left the screen has no parent. If it stayed in the pooled cell, it
    // would show up in the next row that takes the cell.
    EXPECT_EQ(menu->parentWidget(), nullptr);
    EXPECT_FALSE(countdown->parentWidget());

    // The row owned its view: with the row goes the view.
    transcript->removeMessage(menuRow);
    settle();
    EXPECT_FALSE(menu);
    EXPECT_TRUE(countdown);
}

/// A hosted card with round corners casts a shadow of its own shape and size, not one of the cell's square frame,
/// which is wider than the card: beside the card the shadow is the same on either side.
TEST_F(Transcript, AViewRowsShadowFollowsTheRoundCornersOfItsView)
{
    auto *card = new Box(palette::white, 12);
    card->resize(200, 170);
    const RowId row = append(rowOf(kinds::View{std::make_shared<HostedView>(card), false}));
    auto *cell = cellOf<ViewMessageCell>(row);
    ASSERT_TRUE(cell);
    // If the cell's frame were no wider than the card, a shadow of the frame would look like one
    // of the card and the test would prove nothing.
    ASSERT_GT(cell->cellContentView()->width(), card->width());
    const QImage picture = window->grab().toImage();
    // The picture is of the whole window, so the card's place is worked out in the window's
    // coordinates.
    const QRect frame(card->mapTo(window.get(), QPoint()), card->size());
    const auto grey = [&](QPoint point) { return qGray(picture.pixel(point)); };
    // The heights stay 20 away from top and bottom, clear of the corners with their radius of 12.
    for (const int y : {frame.top() + 20, frame.center().y(), frame.bottom() - 20})
        EXPECT_NEAR(grey({frame.left() - 6, y}), grey({frame.right() + 6, y}), 2) << y;
    // Just outside each round corner the shadow is no darker than as far beyond the card's side.
    for (const QPoint corner : {frame.bottomLeft(), frame.bottomRight()}) {
        // Inward is to the right at the left corner and to the left at the right one, so one
        // formula serves both.
        const int inward = corner.x() == frame.left() ? 1 : -1;
        // Larger greys are lighter. The corner's point is 11 across and 12 down from the centre of
        // the arc, about 16.3 away and so about 4 outside the radius of 12, just as the other
        // point is 4 outside the side. A square shadow would be clearly darker at the corner.
        EXPECT_LE(grey({corner.x() - 4 * inward, corner.y() - 12}) - grey({corner.x() + inward, corner.y()}), 2)
            << corner.x();
    }
}

TEST_F(Transcript, FaqOptionsAskForTheListAndThenForTheReplyToTheChosenOne)
{
    DorvelContent content;
    content.showText = u"這個回答有幫助嗎？"_qs;
    content.replyText = u"謝謝您的回饋！"_qs;
    DorvelLinkList yes, no;
    yes.lText = u"有幫助"_qs;
    no.lText = u"沒有幫助"_qs;
    content.linkList = QList{yes, no};
    const auto faq = [&](FaqReplyOptionType type) {
        return rowOf(kinds::FaqReplyOption{{type, content}}, MockUser::assistant(), {true, false});
    };
    const RowId row = append(faq({FaqReplyOptionType::showText}));
    QSignalSpy taps(transcript, &MessageCollectionView::faqReplyOptionTapped);

    click(cellOf<FaqReplyOptionMessageCell>(row)->showTextButton());
    ASSERT_EQ(taps.size(), 1);
    // The tap does not change the row; it names the type that the row should have next.
    EXPECT_EQ(taps[0][1].value<FaqReplyOptionType>(), FaqReplyOptionType{FaqReplyOptionType::showList});

    // The test does what the tap asked for. The cell is then looked up again, since the replaced
    // row may have another one.
    transcript->replaceMessage(row, faq({FaqReplyOptionType::showList}));
    settle();
    auto *cell = cellOf<FaqReplyOptionMessageCell>(row);
    ASSERT_EQ(cell->optionButtons().size(), 2);
    EXPECT_FALSE(cell->showTextButton()->isVisible());
    EXPECT_EQ(cell->optionButtons()[1]->width(), FaqReplyOptionRow::optionWidth(u"沒有幫助"_qs));
    click(cell->optionButtons()[1]);
    ASSERT_EQ(taps.size(), 2);
    // The reply asked for carries the index of the tapped choice, counted from 0.
    EXPECT_EQ(taps[1][1].value<FaqReplyOptionType>(), (FaqReplyOptionType{FaqReplyOptionType::showReply, 1}));

    transcript->replaceMessage(row, faq({FaqReplyOptionType::showReply, 1}));
    settle();
    cell = cellOf<FaqReplyOptionMessageCell>(row);
    EXPECT_TRUE(cell->replyTextBgView()->isVisible());
    EXPECT_EQ(cell->replyTextLabel()->text(), u"謝謝您的回饋！"_qs);
    // The reply lies within views of its own, so its rectangle is mapped to the cell before it is
    // compared with the cell's centre and the time label.
    const QRectF reply(cell->replyTextBgView()->mapTo(cell, QPoint()), cell->replyTextBgView()->size());
    EXPECT_NEAR(reply.center().x(), cell->width() / 2.0, 1);
    EXPECT_LT(cell->messageBottomLabel()->y(), reply.top());
}

TEST_F(Transcript, ANoteOpensOnATapAnywhereAndANoticeAsksForTheFormSheet)
{
    allowWarning("No suitable graphics backend found");  // The open note's page.
    const RowId note = append(rowOf(kinds::Annotation{{.title = u"注意事項"_qs, .content = "<p>a</p>"}}));
    kinds::AnnotationThree notice;
    notice.model.title = u"重要通知"_qs;
    const RowId link = append(rowOf(notice));
    QSignalSpy notes(transcript, &MessageCollectionView::annotationTapped);
    QSignalSpy notices(transcript, &MessageCollectionView::noticeTapped);

    auto *closed = cellOf<AnnoMessageCell>(note);
    // A closed note is one line of 24 high. The open one below adds its page of 60, which makes
    // 84.
    EXPECT_EQ(closed->containerView()->height(), 24);
    EXPECT_TRUE(closed->annoArrowImageView()->isVisible());
    EXPECT_FALSE(closed->underline()->isVisible());
    click(closed->annoTitleLabel());
    EXPECT_THAT(notes, SizeIs(1));

    auto *noticeCell = cellOf<AnnoMessageCell>(link);
    // A notice has an underline in place of the arrow, because it does not unfold; its tap goes
    // out through a signal of its own.
    EXPECT_FALSE(noticeCell->annoArrowImageView()->isVisible());
    EXPECT_TRUE(noticeCell->underline()->isVisible());
    EXPECT_EQ(noticeCell->annoImageView()->image().name(), "exclamationMark");
    click(noticeCell->annoTitleLabel());
    EXPECT_THAT(notices, SizeIs(1));
    EXPECT_EQ(notices[0][0].value<RowId>(), link);

    transcript->replaceMessage(note,
                               rowOf(kinds::Annotation{{.title = u"注意事項"_qs, .isOpen = true, .size = {240, 60}}}));
    settle();
    auto *open = cellOf<AnnoMessageCell>(note);
    EXPECT_EQ(open->containerView()->height(), 84);
    advance(300ms);
    // The arrow turns with an animation, so it is measured after 300 ms, when it has made half a
    // turn.
    EXPECT_NEAR(open->annoArrowImageView()->angle(), M_PI, 1e-9);
}

}  // namespace
}  // namespace kivra::test

// The spies keep these arguments as QVariants; the macro has to stand outside the namespaces.
Q_DECLARE_METATYPE(kivra::CellPart)
Q_DECLARE_METATYPE(kivra::FaqReplyOptionType)
