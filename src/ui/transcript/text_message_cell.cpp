#include "ui/transcript/text_message_cell.h"

#include "ui/transcript/calculators.h"

#include <QtMath>

namespace kivra {

TextMessageCell::TextMessageCell(QWidget *parent)
    : BaseChatViewCell(parent),
      m_messageLabel(new Label({}, TextMessageLayout::font(), palette::Text::primary, containerView()))
{
    m_messageLabel->setLines(0);
}

void TextMessageCell::configure(const MockMessage &message)
{
    BaseChatViewCell::configure(message);
    const auto *text = message.kind.as<kinds::Text>();
    m_messageLabel->setText(text ? text->text : QString());
    m_messageLabel->setHidden(!text);
}

void TextMessageCell::apply(const BaseMessageAttributes &attributes)
{
    const LabelAlignment &alignment = attributes.messageAlignment;
    m_messageLabel->setAlignment(alignment.textAlignment | Qt::AlignTop);
    m_messageLabel->setLineHeight(textLineHeight(attributes));
    const QSizeF size = attributes.messageLabelSize;
    m_messageLabel->setGeometry(alignment.textInset.left(), alignment.textInset.top() + 2, qCeil(size.width()),
                                qCeil(size.height()));
}

}  // namespace kivra
