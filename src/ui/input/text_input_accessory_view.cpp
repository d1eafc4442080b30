#include "ui/input/text_input_accessory_view.h"

#include "ui/kit/fonts.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/stack.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>

namespace kivra {

namespace {

/// Where typed text starts inside its box; the placeholder starts there too.
constexpr QMargins textContainerInset = edgeInsets(12, 14, 12, 10);
constexpr QSize buttonSize{44, 44};
constexpr int sideMargin = 8;
constexpr int lineMargin = 8;  ///< Above and below the box, so that it never touches what lies around the bar.

/// The text view, with room around its text that the placeholder shares. Enter sends, as the send button does;
/// Shift+Enter breaks the line.
class TypingTextView : public TextView {
public:
    using TextView::setViewportMargins;
    using TextView::TextView;

    std::function<void()> onEnter;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (!isEnter) {
            TextView::keyPressEvent(event);
            return;
        }
        if (event->modifiers() & Qt::ShiftModifier) {
            textCursor().insertText(QStringLiteral("\n"));  // A new line, not the line separator that Shift gives.
            ensureCursorVisible();
        } else if (onEnter) {
            onEnter();
        }
        event->accept();
    }
};

Button *iconButton(const QString &image, const QString &name)
{
    Button *button = Button::withImage(image, name);
    button->setFixedSize(buttonSize);
    button->setAlignment(Qt::AlignHCenter);
    return button;
}

}  // namespace

TextInputAccessoryView::TextInputAccessoryView(QWidget *parent)
    : Box(parent),
      m_typintBgView(new Box(palette::white)),
      m_typingTextView(new TypingTextView(placeholder)),
      m_optionsButton(iconButton("accessory_text_menu", "更多服務")),
      m_sendButton(iconButton("accessory_text_microphone_on", "語音輸入"))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_typintBgView->setBorder(palette::Contents::bgGray, 1.2);
    m_typintBgView->setCornerRadius(22);
    m_typingTextView->setFont(fonts::body2L());
    static_cast<TypingTextView *>(m_typingTextView)->setViewportMargins(textContainerInset);
    m_typingTextView->setCursorWidth(1);
    // A language for the input method to start in, where the customer has one.
    m_typingTextView->setInputMethodHints(Qt::ImhMultiLine);
    m_typingTextView->setAccessibleDescription("輸入訊息，按 Enter 傳送，Shift+Enter 換行");
    m_typintBgView->setLayout(column({m_typingTextView}));

    setLayout(row({m_optionsButton, m_typintBgView, m_sendButton},
                  {.spacing = 4, .margins = edgeInsets(lineMargin, sideMargin, lineMargin, sideMargin)}));
    layout()->setAlignment(m_optionsButton, Qt::AlignBottom);
    layout()->setAlignment(m_sendButton, Qt::AlignBottom);

    m_sendButton->addTouchUpInside([this] { onPassClicked(); });
    static_cast<TypingTextView *>(m_typingTextView)->onEnter = [this] {
        if (m_sendButtonType == InputButtonType::send)  // An empty bar sends nothing and starts no recording.
            onPassClicked();
    };
    m_optionsButton->addTouchUpInside([this] { emit onOptionsButtonClicked(); });
    connect(m_typingTextView, &TextView::visibleTextChanged, this, &TextInputAccessoryView::textViewDidChange);
    m_typingTextView->setCurrentFont(fonts::body2L());  // Or an empty box would measure in another face.
    updateHeight();
}

void TextInputAccessoryView::resetSendButton(InputButtonType type)
{
    m_sendButtonType = type;
    switch (type) {
    case InputButtonType::menu:
        m_sendButton->setImage(Image::named("accessory_text_menu"));
        m_sendButton->setAccessibleName("更多服務");
        break;
    case InputButtonType::send:
        m_sendButton->setImage(Image::named("accessory_text_send"));
        m_sendButton->setAccessibleName("傳送");
        m_sendButton->setEnabled(true);
        break;
    case InputButtonType::microphone:
        m_sendButton->setImage(
            Image::named(m_sendButtonEnable ? "accessory_text_microphone_on" : "accessory_text_microphone_off"));
        m_sendButton->setAccessibleName("語音輸入");
        m_sendButton->setEnabled(m_sendButtonEnable);
        break;
    }
}

void TextInputAccessoryView::setSendButtonEnable(bool enable)
{
    m_sendButtonEnable = enable;
}

void TextInputAccessoryView::clearText()
{
    setText({});
}

void TextInputAccessoryView::setText(const QString &text)
{
    m_isSettingText = true;
    m_typingTextView->setPlainText(text);
    m_typingTextView->setCurrentFont(fonts::body2L());
    // Or an input method would go on composing into the text that replaced its own.
    if (m_typingTextView->hasFocus())
        QGuiApplication::inputMethod()->reset();
    m_isSettingText = false;
}

int TextInputAccessoryView::textViewContentSize() const
{
    const int fitting = m_typingTextView->contentHeight() + vertical(textContainerInset);
    return std::min(fitting, textMaxHeight);
}

QSize TextInputAccessoryView::sizeHint() const
{
    return {KivraMenuViewLayout::width(), std::max(textViewContentSize(), buttonSize.height()) + 2 * lineMargin};
}

void TextInputAccessoryView::resizeEvent(QResizeEvent *event)
{
    Box::resizeEvent(event);
    updateHeight();  // The text wraps anew at another width.
}

void TextInputAccessoryView::showEvent(QShowEvent *event)
{
    Box::showEvent(event);
    updateHeight();  // Measured before, the text was laid out at no width of its own.
}

void TextInputAccessoryView::onPassClicked()
{
    switch (m_sendButtonType) {
    case InputButtonType::microphone:
        if (m_sendButtonEnable)
            emit onVoiceButtonClicked();
        break;
    case InputButtonType::send:
        emit onPassButtonClicked(m_typingTextView->visibleText());
        clearText();
        break;
    case InputButtonType::menu:
        break;
    }
}

void TextInputAccessoryView::textViewDidChange()
{
    const QString text = m_typingTextView->visibleText();
    resetSendButton(text.isEmpty() ? InputButtonType::microphone : InputButtonType::send);
    updateHeight();
    if (!m_isSettingText)  // Text that the bar or its owner sets is not the customer's typing.
        emit onTextTyping(text);
}

void TextInputAccessoryView::updateHeight()
{
    const bool scrolls = m_typingTextView->contentHeight() + vertical(textContainerInset) > textMaxHeight;
    m_typingTextView->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int height = sizeHint().height();
    if (height == m_reportedHeight)
        return;
    m_reportedHeight = height;
    setFixedHeight(height);
    emit onTextViewDidChange(height);
}

}  // namespace kivra
