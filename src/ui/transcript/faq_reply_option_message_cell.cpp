/*
 * Draws one row that has three faces: a prompt button, a sideways strip of capsules, or a grey box
 * with a reply. The constructor builds them all once, configure() fills them from the message and
 * shows the one for the model's mode, and apply() places them. apply() reads the mode that
 * configure() stored, so configure() has to come first. A tap changes nothing here: it hands the
 * wanted mode to the callback, and the row turns over when it is configured with a new model.
 */
#include "ui/transcript/faq_reply_option_message_cell.h"

#include "ui/kit/button.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/scroll_view.h"
#include "ui/kit/stack.h"
#include "ui/transcript/calculators.h"

#include <QtMath>

namespace kivra {

namespace {

constexpr int optionSpacing = 10;

}  // namespace

FaqReplyOptionMessageCell::FaqReplyOptionMessageCell(QWidget *parent)
    : BaseChatViewCell(parent),
      m_showTextButton(new Button({}, containerView())),
      m_showTextLabel(new Label({}, FaqReplyOptionRow::promptFont(), palette::Text::gray2)),
      m_optionStrip(new ContentScrollView(Qt::Horizontal, containerView())),
      m_replyTextBgView(new Box(palette::Contents::bgGray, 6, containerView())),
      m_replyTextLabel(new Label({}, FaqReplyOptionRow::replyFont(), palette::Text::primary, m_replyTextBgView))
{
    containerView()->setHasBubble(false);
    m_showTextLabel->setLines(0);
    // The label and the face lie on top of the button, so they let the mouse through; otherwise a
    // press on the words would not reach it.
    m_showTextLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *face = icon("card_faqReplyOption_face", {FaqReplyOptionRow::faceSize, FaqReplyOptionRow::faceSize});
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_showTextButton->setLayout(row({{face, 0, Qt::AlignTop},
                                     gap(FaqReplyOptionLayout::showTextImageAndTextSpacing),
                                     {m_showTextLabel, 1, Qt::AlignTop}}));
    m_showTextButton->addTouchUpInside([this] { tapped({FaqReplyOptionType::showList}); });
    m_optionStrip->content()->setLayout(row({}, {.spacing = optionSpacing}));
    m_replyTextLabel->setLines(0);
    m_replyTextLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void FaqReplyOptionMessageCell::configure(const MockMessage &message)
{
    BaseChatViewCell::configure(message);
    const auto *faq = message.kind.as<kinds::FaqReplyOption>();
    const FaqReplyOptionModel model = faq ? faq->model : FaqReplyOptionModel{};
    // Points into the local model, so it holds only within this call. Null stands for a row
    // without content, and every text below then falls back to an empty one.
    const DorvelContent *content = model.content ? &*model.content : nullptr;
    m_type = model.type;

    // The modes exclude one another, so at most one part shows. The hidden parts are filled below
    // all the same, which clears what an earlier row left in them.
    m_showTextButton->setVisible(m_type.mode == FaqReplyOptionType::showText);
    m_optionStrip->setVisible(m_type.mode == FaqReplyOptionType::showList);
    m_replyTextBgView->setVisible(m_type.mode == FaqReplyOptionType::showReply);

    const QString prompt = content ? content->showText.value_or(QString()) : QString();
    m_showTextLabel->setText(prompt);
    m_showTextButton->setAccessibleName(prompt);
    m_replyTextLabel->setText(content ? content->replyText.value_or(QString()) : QString());
    setOptions(content ? content->linkList.value_or(QList<DorvelLinkList>()) : QList<DorvelLinkList>());
    // A reused strip may still be scrolled to where the row before it was left.
    m_optionStrip->scrollTo(0);
}

void FaqReplyOptionMessageCell::setOptions(const QList<DorvelLinkList> &links)
{
    auto *layout = static_cast<QBoxLayout *>(m_optionStrip->content()->layout());
    // The capsules and the stretch of the last call go first, and the list of pointers with them,
    // so that it names only buttons of the present row.
    clearLayout(layout);
    m_optionButtons.clear();
    for (qsizetype index = 0; index < links.size(); ++index) {
        const QString title = links[index].lText.value_or(QString());
        auto *option = Button::oval(title);
        option->setLook({palette::Text::btGreen, palette::Contents::bgGreen, palette::clear});
        option->setCornerRadius(KivraMenuViewLayout::buttonHeight / 2);
        option->setFixedWidth(FaqReplyOptionRow::optionWidth(title));
        option->setAccessibleName(title);
        // Carries the option's place in the link list, caught by value, so that the receiver can
        // tell which link was chosen.
        option->addTouchUpInside([this, index] { tapped({FaqReplyOptionType::showReply, index}); });
        layout->addWidget(option);
        m_optionButtons << option;
    }
    layout->addStretch();
}

void FaqReplyOptionMessageCell::tapped(FaqReplyOptionType type)
{
    // Calling an empty std::function throws, so a tap without a listener is dropped.
    if (m_onClicked)
        m_onClicked(type);
}

void FaqReplyOptionMessageCell::apply(const BaseMessageAttributes &attributes)
{
    const QSize container = attributes.messageSize.toSize();
    const QRect whole(QPoint(), container);
    m_showTextButton->setGeometry(whole);
    m_optionStrip->setGeometry(whole);
    containerView()->setBackgroundColor(palette::clear);

    QRect bubble = containerView()->geometry();
    QRect time = messageBottomLabel()->geometry();
    const int shadowHeight = qCeil(attributes.shadowSize.height());
    if (m_type.mode == FaqReplyOptionType::showReply) {
        // The time stands above the reply, and the reply is centred on the whole row.
        time.moveTop(0);
        bubble = QRect(0, time.height() + shadowHeight - container.height(), width(), container.height());
        containerView()->setGeometry(bubble);
        const QMargins insets = FaqReplyOptionLayout::replyTextInset;
        // The box hugs its text but is never wider than the row. In a row of 300 with insets of 12
        // a side the room is 276: a text of 100 gets a box of 124, and one of 400 gets 300.
        const int room = std::max(width() - horizontal(insets), 0);
        const int replyWidth = std::min(m_replyTextLabel->sizeHint().width(), room) + horizontal(insets);
        m_replyTextBgView->setGeometry((width() - replyWidth) / 2, 0, replyWidth, container.height());
        m_replyTextLabel->setGeometry(QRect(QPoint(), m_replyTextBgView->size()) - insets);
    } else {
        bubble.moveTop(0);
        containerView()->setGeometry(bubble);
        time.moveTop(shadowHeight);
    }
    messageBottomLabel()->setGeometry(time);
}

}  // namespace kivra
