/*
 * Pins the sizes that the transcript's layout gives to its rows, without showing any of them. A
 * helper wraps a message kind into a row, layoutMessage turns it into attributes, and the tests
 * compare these with figures built from text widths, line heights and fixed margins. The last test
 * covers how kinds and senders compare.
 */
#include "support/fixture.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/text_block.h"
#include "ui/transcript/calculators.h"

#include <QWidget>

namespace kivra::test {
namespace {

// The identifier is the same for all rows and the time is simply now; the tests vary the kind, the
// sender and whether the time is shown.
MockMessage row(MessageKind kind, const MockUser &user = MockUser::assistant(), bool isShowTime = true)
{
    return {"m", QDateTime::currentDateTime(), std::move(kind), user, {isShowTime, true}};
}

QSizeF bubbleOf(MessageKind kind)
{
    return layoutMessage(row(std::move(kind))).messageSize;
}

TEST(RowSize, ATextBubbleFitsItsLinesAndPutsTheCustomerOnTheTrailingSide)
{
    const BaseMessageAttributes mine = layoutMessage(row(MessageKind::text(u"您好"_qs), MockUser::customer()));
    const BaseMessageAttributes theirs = layoutMessage(row(MessageKind::text(u"您好"_qs)));
    EXPECT_TRUE(mine.isTrailing());
    EXPECT_FALSE(theirs.isTrailing());
    // The sender decides the side, not the size.
    EXPECT_EQ(mine.messageSize, theirs.messageSize);
    EXPECT_EQ(theirs.messageLabelSize.height(), 18);
    // The label's 18 plus 30 of vertical margin.
    EXPECT_EQ(theirs.messageSize.height(), 48);
    // Bubble, then 20 for the line with the time, then 5 of spacing. The untimed row below loses
    // exactly the 20.
    EXPECT_EQ(theirs.rowHeight(), 48 + 20 + 5);
    EXPECT_EQ(theirs.shadowSize, theirs.messageSize + QSizeF(10, 5));
    EXPECT_EQ(mine.messageBottomAlignment.textAlignment, Qt::AlignRight);

    const BaseMessageAttributes empty = layoutMessage(row(MessageKind::text({})));
    EXPECT_EQ(empty.messageLabelSize, QSizeF(22, 0));
    // Even without text the margins remain: 22 + 36 wide and 0 + 30 high.
    EXPECT_EQ(empty.messageSize, QSizeF(58, 30));
    EXPECT_EQ(empty.messageAlignment.textAlignment, Qt::AlignHCenter);

    const BaseMessageAttributes untimed = layoutMessage(row(MessageKind::text(u"好"_qs), MockUser::assistant(), false));
    EXPECT_EQ(untimed.messageBottomSize, QSizeF(0, 0));
    EXPECT_EQ(untimed.rowHeight(), 48 + 5);
}

TEST(RowSize, ALongTextCountsTheLinesItReallyHas)
{
    // Forty full lines: a height divided by a pitch would make it forty-one.
    QString text;
    // Storing into an int drops the fraction, which leaves the number of whole characters that fit
    // on a line.
    const int perLine = TextMessageLayout::maximumWidth() / textWidth(u"國"_qs, TextMessageLayout::font());
    text.fill(u'國', perLine * 40);
    const QSizeF label = messageLabelSize(row(MessageKind::text(text)));
    // A lone line measures 18, but wrapped text takes 21 for each line: two lines give 42 and
    // forty give 840.
    EXPECT_EQ(label.height(), 21 * 40);
    EXPECT_LE(label.width(), TextMessageLayout::maximumWidth());
    EXPECT_EQ(bubbleOf(MessageKind::text(text)).width(), label.width() + 36);

    // One character more than a full line forces a second line.
    const QSizeF twoLines = messageLabelSize(row(MessageKind::text(text.left(perLine + 1))));
    EXPECT_EQ(twoLines.height(), 42);
}

TEST(RowSize, EachKindHasTheBubbleOfItsOwnRule)
{
    auto *hosted = new QWidget;
    // The hosted view's bubble below is expected to be 316 by 120: 16 wider than the widget and
    // just as high.
    hosted->resize(300, 120);
    const auto view = std::make_shared<HostedView>(hosted);
    const auto photo = [](double width, double height) {
        return kinds::Photo{{{ImageType::photo, "placeholder"}, {}, {width, height}}};
    };
    AnnoModel open{.title = u"注意"_qs, .isOpen = true, .size = {240, 63}};
    const int container = MessageLayout::containerWidth();  // 303 on a 375 wide screen.

    // Text-like kinds add 36 by 30 to their content, so web content of 180 by 42 gives 216 by 72,
    // and an empty one the margins alone. Photos wider than the container shrink in proportion,
    // 600 by 400 to 303 by 202, while smaller ones keep their size. An annotation adds its
    // content's 63 to the 24 of its heading only when open.
    const std::vector<std::pair<MessageKind, QSizeF>> cases{
        {kinds::Emoji{u"好"_qs}, {36, 30}},
        {kinds::Web{{QString("<p>a</p>"), {180, 42}}}, {216, 72}},
        {kinds::Web{}, {36, 30}},
        {kinds::TypingIndicator{}, {80, 52.4}},
        {photo(600, 400), {303, 202}},
        {photo(200, 100), {200, 100}},
        {photo(303, 50), {303, 50}},
        {kinds::View{view}, {316, 120}},
        {kinds::View{}, {0, 0}},
        {kinds::Annotation{open}, {double(container), 63 + 24}},
        {kinds::Annotation{{.title = u"注意"_qs, .size = {240, 63}}}, {double(container), 24}},
        {kinds::AnnotationThree{}, {double(container), 24}},
        {kinds::Custom{}, {0, 0}},
        {kinds::FaqReplyOption{{{FaqReplyOptionType::showList}, {}}}, {double(container), 34}},
    };
    // The index of the kind's variant is printed on failure to tell which case went wrong.
    for (const auto &[kind, bubble] : cases)
        EXPECT_EQ(bubbleOf(kind), bubble) << kind.value().index();
}

TEST(RowSize, TheTypingDotsHaveNoTimeAndAGreyNoteHasNoAvatar)
{
    const BaseMessageAttributes dots = layoutMessage(row(kinds::TypingIndicator{}));
    EXPECT_EQ(dots.messageBottomSize, QSizeF(0, 0));
    // 52.4 for the bubble plus 5 of spacing, with no line for the time. The tolerance absorbs
    // floating-point rounding.
    EXPECT_NEAR(dots.rowHeight(), 57.4, 1e-9);

    const BaseMessageAttributes note = layoutMessage(row(kinds::AnnotationTwo{{.title = u"本服務僅供參考"_qs}}));
    EXPECT_EQ(note.avatarSize, QSizeF(0, 0));
    const double oneLine = note.messageSize.height();
    EXPECT_EQ(oneLine, fonts::lineHeight(fonts::footNoteR()) + 23);

    QString longNote;
    longNote.fill(u'注', 60);
    const QSizeF wide = layoutMessage(row(kinds::AnnotationTwo{{.title = longNote}})).messageSize;
    EXPECT_LE(wide.width(), AnnotationTwoLayout::annoSize().width());
    // One line is the line height plus 23, so twice that less 23 is the height of exactly two
    // lines. The long note must therefore run to three or more.
    EXPECT_GT(wide.height(), oneLine * 2 - 23);
}

TEST(RowSize, AnFaqRowGrowsFromItsPromptToItsReply)
{
    DorvelContent content;
    content.showText = u"這個回答有幫助嗎？"_qs;
    content.replyText = u"感謝您的回饋"_qs;
    const auto faq = [&](FaqReplyOptionType type) { return bubbleOf(kinds::FaqReplyOption{{type, content}}); };

    const QSizeF prompt = faq({FaqReplyOptionType::showText});
    EXPECT_EQ(prompt.width(), textWidth(*content.showText, fonts::body2L()) + 22);
    const QSizeF reply = faq({FaqReplyOptionType::showReply, 1});
    // The reply spans the whole container whatever its text, whereas the prompt is only as wide as
    // its text plus 22.
    EXPECT_EQ(reply, QSizeF(MessageLayout::containerWidth(), fonts::lineHeight(fonts::footNoteR()) + 16));
    EXPECT_EQ(FaqReplyOptionRow::optionWidth(u"有"_qs), textWidth(u"有"_qs, fonts::bodyM()) + 49);
}

TEST(RowModel, KindsAreEqualByKindAloneAndSendersByAllThreeTexts)
{
    // Equality ignores the content, so it cannot tell whether a row's text has changed.
    EXPECT_EQ(MessageKind::text("a"), MessageKind::text("b"));
    EXPECT_NE(MessageKind::text("a"), MessageKind(kinds::Emoji{"a"}));
    EXPECT_EQ(MessageKind(kinds::TypingIndicator{}), MessageKind(kinds::TypingIndicator{}));
    EXPECT_EQ(MessageKind(kinds::AnnotationThree{.optionIndex = 1}), MessageKind(kinds::AnnotationThree{}));

    const MockUser first = MockUser::customer(), second = MockUser::customer();
    // Two calls give two different customers, so the customer's side has to be decided by
    // isCustomer() and not by comparing senders.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.isCustomer() && second.isCustomer());
    EXPECT_FALSE(MockUser::agent().isCustomer());
}

}  // namespace
}  // namespace kivra::test
