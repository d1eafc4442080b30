#pragma once

#include "ui/kit/button.h"
#include "ui/kit/text_field.h"

namespace kivra {

/// The keyboard line of the input bar: a growing box of text with a placeholder, an options button, and one button
/// that is a microphone while the box is empty and a send button once anything is in it, what an input method is
/// still composing included. Return starts a new line; only the button sends.
class TextInputAccessoryView : public Box {
    Q_OBJECT

public:
    /// What the action button does; also its tag.
    enum class InputButtonType { menu = 0, send = 1, microphone = 2 };

    static constexpr int textMaxHeight = 130;
    static constexpr auto placeholder = "告訴我你想做什麼";

    explicit TextInputAccessoryView(QWidget *parent = nullptr);

    TextView *typingTextView() const { return m_typingTextView; }
    Button *optionsButton() const { return m_optionsButton; }
    Button *sendButton() const { return m_sendButton; }
    InputButtonType sendButtonType() const { return m_sendButtonType; }

    void resetSendButton(InputButtonType type);

    /// Whether the microphone may be used. Without it the microphone is greyed and ignores taps; send still works.
    bool sendButtonEnable() const { return m_sendButtonEnable; }
    void setSendButtonEnable(bool enable);

    /// Empties the box, shows the placeholder and turns the button back into the microphone.
    void clearText();

    /// Replaces the text, as the customer's typing would, except that it is not reported as typing.
    void setText(const QString &text);

    /// The height of the box for its text, up to the tallest it grows; beyond that the text scrolls inside.
    int textViewContentSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    /// Send was tapped. The box still holds the text, and is emptied right after.
    void onPassButtonClicked(const QString &text);
    void onOptionsButtonClicked();
    void onVoiceButtonClicked();

    /// The customer changed the text: all of it, as it is shown.
    void onTextTyping(const QString &text);

    /// The height asked for may have changed.
    void onTextViewDidChange(int height);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onPassClicked();
    void textViewDidChange();
    void updateHeight();

    Box *m_typintBgView;
    TextView *m_typingTextView;
    Button *m_optionsButton;
    Button *m_sendButton;
    InputButtonType m_sendButtonType = InputButtonType::microphone;
    bool m_sendButtonEnable = true;
    bool m_isSettingText = false;
    int m_reportedHeight = 0;
};

}  // namespace kivra
