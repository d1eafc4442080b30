/*
 * Computes the sizes of a row's parts from its message. layoutMessage() gathers them in
 * BaseMessageAttributes: it asks messageContainerSize() for the bubble, which picks a sizing
 * function by the message kind, and adds the avatar, time and label sizes. The cells place their
 * parts from these numbers, so a size here and the layout of the matching cell have to use the
 * same insets. A kind that no branch handles gets a container of zero size.
 */
#include "ui/transcript/calculators.h"

#include "content/page_bounds.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/text_block.h"

#include <QWidget>

namespace kivra {

namespace {

constexpr QSizeF zero{0, 0};

QMargins bubbleInsets(const MockMessage &message)
{
    return message.isFromUser() ? MessageLayout::bubbleOutgoingInsets : MessageLayout::bubbleIncomingInsets;
}

QSizeF grown(QSizeF size, QMargins insets)
{
    return {size.width() + horizontal(insets), size.height() + vertical(insets)};
}

QSizeF textSizeIn(const QString &text, const QFont &font, double maximumWidth)
{
    return textSize(text, font, {.width = maximumWidth});
}

// The insets go on before the cap, so the cap limits the whole bubble; the height is not scaled
// along with it.
QSizeF webSize(const MockMessage &message, const kinds::Web &web)
{
    // A page measured for a wider screen keeps to this one's room, and no page is larger than a row may be.
    const QSizeF size = grown(boundedPageSize(web.item.size, WebMessageLayout::width()), bubbleInsets(message));
    return {std::min(size.width(), double(MessageLayout::containerWidth())), size.height()};
}

// Scales a photo wider than the room and keeps its proportions: 600 x 400 in a room of 300 becomes
// 300 x 200. A narrower one keeps its size, so with a positive room a width of zero never reaches
// the division.
QSizeF photoSize(const kinds::Photo &photo)
{
    const double room = MessageLayout::containerWidth();
    const QSizeF size = photo.item.size;
    if (room < size.width())
        return {room, room * size.height() / size.width()};
    return size;
}

// Reads the widget's current size, so the widget needs its final size before the row is laid out.
// A null view, or one whose object is not a QWidget, counts as zero.
QSizeF viewSize(const kinds::View &view)
{
    const auto *widget = view.view ? qobject_cast<const QWidget *>(view.view->view()) : nullptr;
    if (!widget)
        return zero;
    return {static_cast<double>(widget->width() + MessageLayout::avatarInset),
            static_cast<double>(std::max(widget->height(), 0))};
}

// A title line of 24 and a bounded page height of 300 give 324 when open and 24 when closed.
// AnnoMessageCell::apply() subtracts the title line again to size the page.
QSizeF annotationSize(const AnnoModel &model)
{
    constexpr int titleHeight = AnnotationLayout::titleSize.height();
    return {static_cast<double>(AnnotationLayout::containerWidth()),
            model.isOpen ? boundedPageSize(model.size).height() + titleHeight : titleHeight};
}

// The insets come off the width before the text wraps and are added back to the result. Three
// lines add 2 * 0.4 = 0.8 to the height and one line adds nothing; the maximum keeps a block
// without lines from lowering it.
QSizeF annotationTwoSize(const AnnoModel &model)
{
    using Layout = AnnotationTwoLayout;
    const int across = horizontal(Layout::containerInsets) + horizontal(Layout::titleEdgeInsets);
    const int down = vertical(Layout::containerInsets) + vertical(Layout::titleEdgeInsets);
    const TextBlock block({{model.title, fonts::footNoteR()}}, {.width = double(Layout::annoSize().width() - across)});
    // Each line after the first takes a little more than its own height.
    const double extra = std::max(block.lineCount() - 1, 0) * 0.4;
    return {double(across + block.size().width()), block.size().height() + extra + down};
}

// Missing content or text is measured as an empty string. The prompt row is at least as high as
// the face beside it, the list row has a fixed height, and the reply row grows with its text.
QSizeF faqReplyOptionSize(const FaqReplyOptionModel &model)
{
    const auto &content = model.content;
    switch (model.type.mode) {
    case FaqReplyOptionType::showText: {
        const QString prompt = content ? content->showText.value_or(QString()) : QString();
        const QSizeF text = textSizeIn(prompt, FaqReplyOptionRow::promptFont(), FaqReplyOptionRow::width());
        return {text.width() + FaqReplyOptionLayout::showTextImageAndTextSpacing + FaqReplyOptionRow::faceSize,
                std::max<double>(text.height(), FaqReplyOptionRow::faceSize)};
    }
    case FaqReplyOptionType::showList:
        return {double(FaqReplyOptionRow::width()), double(KivraMenuViewLayout::buttonHeight)};
    case FaqReplyOptionType::showReply: {
        const QString reply = content ? content->replyText.value_or(QString()) : QString();
        const int room =
            screen::width() - 2 * MessageLayout::avatarInset - horizontal(FaqReplyOptionLayout::replyTextInset);
        const QSizeF text = textSizeIn(reply, FaqReplyOptionRow::replyFont(), room);
        return {double(FaqReplyOptionRow::width()), text.height() + vertical(FaqReplyOptionLayout::replyTextInset)};
    }
    }
    return zero;
}

QSizeF avatarSizeOf(const MockMessage &message)
{
    return message.kind.is<kinds::AnnotationTwo>() ? zero : QSizeF(MessageLayout::avatarSize);
}

// A zero size hides the time label in BaseChatViewCell::layOut() and takes its height out of
// rowHeight().
QSizeF messageBottomSizeOf(const MockMessage &message)
{
    if (message.kind.is<kinds::TypingIndicator>() || !message.settings.isShowTime)
        return zero;
    return MessageLayout::bottomLabelSize;
}

}  // namespace

double BaseMessageAttributes::rowHeight() const
{
    return messageSize.height() + messageBottomSize.height() + vertical(MessageLayout::shadowEdgeInsets);
}

namespace TextMessageLayout {

QFont font()
{
    return fonts::bodyL();
}

int maximumWidth()
{
    return MessageLayout::bubbleMaximumWidth() - horizontal(MessageLayout::bubbleIncomingInsets);
}

}  // namespace TextMessageLayout

namespace FaqReplyOptionRow {

QFont promptFont()
{
    return fonts::body2L();
}

QFont replyFont()
{
    return fonts::footNoteR();
}

int width()
{
    return MessageLayout::containerWidth();
}

int optionWidth(const QString &title)
{
    return textWidth(title, OvalCellLayout::buttonFont()) + horizontal(OvalCellLayout::buttonTitlePaddings) + 9;
}

}  // namespace FaqReplyOptionRow

QSizeF messageLabelSize(const MockMessage &message)
{
    const auto *text = message.kind.as<kinds::Text>();
    if (!text)
        return zero;
    const int room = MessageLayout::bubbleMaximumWidth() - horizontal(bubbleInsets(message));
    const TextBlock block({{text->text, TextMessageLayout::font()}}, {.width = double(room)});
    // The lines as they are broken, not a height divided by a pitch: that adds a line to long texts.
    const int lines = block.lineCount();
    // textLineHeight() recovers the pitch from this height, so the two have to change together. If
    // one line took 24 and the others 22 each, three lines would give 66.
    const int height = lines == 1 ? TextMessageLayout::lineHeightOfOne : TextMessageLayout::lineHeightOfOthers * lines;
    return {double(std::max(block.size().width(), MessageLayout::labelMinmumWidth)), double(height)};
}

// Relies on lineHeightOfOne differing from the height of any label with several lines. The exact
// comparison of doubles works because the height was converted from an int.
int textLineHeight(const BaseMessageAttributes &attributes)
{
    return attributes.messageLabelSize.height() == TextMessageLayout::lineHeightOfOne
               ? TextMessageLayout::lineHeightOfOne
               : TextMessageLayout::lineHeightOfOthers;
}

QSizeF messageContainerSize(const MockMessage &message, const CustomSizer &custom)
{
    const auto &kind = message.kind.value();
    if (std::holds_alternative<kinds::Text>(kind) || std::holds_alternative<kinds::AttributedText>(kind) ||
        std::holds_alternative<kinds::Location>(kind) || std::holds_alternative<kinds::Emoji>(kind))
        return grown(messageLabelSize(message), bubbleInsets(message));
    if (const auto *web = std::get_if<kinds::Web>(&kind))
        return webSize(message, *web);
    if (const auto *photo = std::get_if<kinds::Photo>(&kind))
        return photoSize(*photo);
    if (const auto *view = std::get_if<kinds::View>(&kind))
        return viewSize(*view);
    if (const auto *note = std::get_if<kinds::Annotation>(&kind))
        return annotationSize(note->model);
    // A notice is sized from a default model, so neither its title nor its page affects the
    // result.
    if (std::holds_alternative<kinds::AnnotationThree>(kind))
        return annotationSize({});
    if (const auto *note = std::get_if<kinds::AnnotationTwo>(&kind))
        return annotationTwoSize(note->model);
    if (const auto *faq = std::get_if<kinds::FaqReplyOption>(&kind))
        return faqReplyOptionSize(faq->model);
    if (std::holds_alternative<kinds::TypingIndicator>(kind))
        return TypingIndicatorLayout::size;
    // Without a sizer, a custom message falls through to zero.
    if (std::holds_alternative<kinds::Custom>(kind) && custom)
        return custom(message);
    return zero;
}

BaseMessageAttributes layoutMessage(const MockMessage &message, const CustomSizer &custom)
{
    const bool isFromUser = message.isFromUser();
    BaseMessageAttributes attributes;
    attributes.avatarPosition = {isFromUser ? AvatarPosition::trailing : AvatarPosition::leading,
                                 AvatarPosition::messageTop};
    attributes.messageBottomAlignment =
        isFromUser ? LabelAlignment{Qt::AlignRight, {}} : LabelAlignment{Qt::AlignLeft, edgeInsets(0, 42, 0, 0)};
    attributes.messageAlignment = {Qt::AlignLeft, bubbleInsets(message)};
    attributes.avatarSize = avatarSizeOf(message);
    attributes.messageSize = messageContainerSize(message, custom);
    attributes.messageBottomSize = messageBottomSizeOf(message);
    // Built from messageSize, so it has to come after that is set.
    attributes.shadowSize = grown(attributes.messageSize, MessageLayout::shadowEdgeInsets);
    attributes.messageLabelSize = messageLabelSize(message);
    // messageLabelSize() returns no text width below the minimum, so this holds just when the
    // minimum is in force: if that were 20, a text 8 wide would sit centred in a label 20 wide.
    if (message.kind.is<kinds::Text>() && attributes.messageLabelSize.width() <= MessageLayout::labelMinmumWidth)
        attributes.messageAlignment.textAlignment = Qt::AlignHCenter;
    return attributes;
}

}  // namespace kivra
