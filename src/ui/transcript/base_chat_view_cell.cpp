/*
 * Implements the shared frame of a transcript row, which subclasses extend through configure() and
 * apply(). display() stores the message and its attributes, fills the content, places the shared
 * parts and then lets the subclass place its own. A resize repeats the two placing steps from the
 * stored attributes without filling anything again. Taps are resolved by partAt() against the
 * current geometry and passed to the handler, if one is set.
 */
#include "ui/transcript/base_chat_view_cell.h"

#include "base/text.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/tap_gesture.h"

#include <QtMath>

namespace kivra {

namespace {

// Sizes round up so that fractional text sizes are not cut, while positions round to the nearest:
// a width of 20.2 becomes 21 and an x of 10.4 becomes 10.
QRect frame(double x, double y, QSizeF size)
{
    return {qRound(x), qRound(y), qCeil(size.width()), qCeil(size.height())};
}

}  // namespace

MessageContainerView::MessageContainerView(QWidget *parent) : Box(parent)
{
    setCornerRadius(10);
}

void MessageContainerView::applyMaskStyle(const BaseMessageAttributes &attributes)
{
    if (!m_hasBubble) {
        setBackgroundColor(palette::clear);
        return;
    }
    setBackgroundColor(attributes.isTrailing() ? palette::Contents::green1 : palette::Message::incomingBackground);
}

BaseChatViewCell::BaseChatViewCell(QWidget *parent)
    : Box(parent),
      m_avatarView(new ImageView(this)),
      m_messageBottomLabel(new Label({}, fonts::footNoteR(), palette::Text::gray2, this)),
      m_containerView(new MessageContainerView(this))
{
    m_avatarView->setContentMode(ContentMode::scaleAspectFill);
    m_avatarView->setCornerRadius(MessageLayout::avatarWidth / 2);
    addTapGesture(this, [this](QPoint point) {
        if (m_tapHandler)
            m_tapHandler(partAt(point));
    });
}

void BaseChatViewCell::display(const MockMessage &message, const BaseMessageAttributes &attributes)
{
    // Stored first because overrides of configure() and apply() may read message() or
    // attributes().
    m_message = message;
    m_attributes = attributes;
    configure(message);
    layOut(attributes);
    apply(attributes);
}

void BaseChatViewCell::prepareForReuse()
{
    m_message = {};
}

CellPart BaseChatViewCell::partAt(QPoint point) const
{
    // The avatar wins where it overlaps the container. A hidden avatar keeps its geometry, so
    // without the first test it would still catch taps.
    if (!m_avatarView->isHidden() && m_avatarView->geometry().contains(point))
        return CellPart::avatar;
    if (m_containerView->geometry().contains(point))
        return CellPart::container;
    return CellPart::background;
}

void BaseChatViewCell::configure(const MockMessage &message)
{
    const MockUser &sender = message.sender();
    if (Image::exists(sender.photoName)) {
        m_avatarView->setImage(message.settings.isShowHead ? Image::named(sender.photoName) : Image());
        // With isShowHead off the image is empty, but another sender's avatar keeps its place and
        // its taps.
        m_avatarView->setHidden(sender.isCustomer());
    }
    m_avatarView->setAccessibleName(sender.displayName);
    m_messageBottomLabel->setText(prettyDate(message.sentDate) + u" 送出"_qs);
}

void BaseChatViewCell::apply(const BaseMessageAttributes &) {}

void BaseChatViewCell::resizeEvent(QResizeEvent *event)
{
    Box::resizeEvent(event);
    layOut(m_attributes);
    apply(m_attributes);
}

void BaseChatViewCell::layOut(const BaseMessageAttributes &attributes)
{
    const double width = this->width();
    const bool trailing = attributes.isTrailing();
    const QSizeF avatar = attributes.avatarSize;
    const QSizeF bubble = attributes.messageSize;

    m_avatarView->setGeometry(frame(trailing ? width - avatar.width() : 0, 0, avatar));
    const double bubbleX = trailing ? width - bubble.width() : avatar.width() + MessageLayout::avatarAndMessageSpacing;
    m_containerView->setGeometry(frame(bubbleX, 0, bubble));
    m_containerView->applyMaskStyle(attributes);
    m_containerView->setShadow(m_containerView->hasBubble() ? std::optional(bubbleShadow) : std::nullopt);

    const QSizeF time = attributes.messageBottomSize;
    // Takes the standard avatar width, not the row's own, so the time stays indented even in a row
    // whose avatar size is zero.
    const double timeX =
        trailing ? width - time.width() : MessageLayout::avatarSize.width() + MessageLayout::avatarAndMessageSpacing;
    m_messageBottomLabel->setAlignment(attributes.messageBottomAlignment.textAlignment | Qt::AlignVCenter);
    m_messageBottomLabel->setGeometry(frame(timeX, bubble.height() + MessageLayout::bottomLabelInset, time));
    m_messageBottomLabel->setHidden(time.isEmpty());
}

}  // namespace kivra
