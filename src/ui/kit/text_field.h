#pragma once

#include "ui/kit/box.h"

#include <QLineEdit>
#include <QTextEdit>

#include <optional>

namespace kivra {

/// One line of input in a rounded frame, which turns green with the focus and red with an error.
class TextField : public WithSurface<QLineEdit> {
    Q_OBJECT

public:
    static constexpr int standardHeight = 48;

    explicit TextField(const QString &placeholder = {}, QWidget *parent = nullptr);

    /// What the field holds, as the customer reads it: without the marks that keep the bank's text in the order it
    /// was written, or any other character that reorders or hides what is drawn. These three stand in for those of
    /// QLineEdit, which lays a text out as right-to-left letters turn it.
    QString text() const;
    /// A text from the bank, shown in the order it was written, whatever right-to-left letters stand in it.
    void setText(const QString &text);
    void setPlaceholderText(const QString &placeholder);

    /// A number pad: what is typed or pasted loses everything but its digits, and those beyond the limit.
    void setDigitsOnly(int maximumLength = 32767);

    /// Without a frame the owner draws one, or none.
    void setFramed(bool isFramed);
    void setShowsError(bool showsError);
    void setTextColor(const QColor &color);

    /// What an input method has shown but not yet committed. It is no part of text().
    const QString &composingText() const { return m_composingText; }

    /// The font that the placeholder is drawn in: the field's, or a smaller one where the field is too narrow for it.
    QFont placeholderFont() const { return m_placeholderFont.value_or(font()); }

signals:
    void composingTextChanged();
    void editingBegan();

    /// Unlike editingFinished(), whenever the focus leaves.
    void editingEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void updateFrame();
    void fitPlaceholder();
    QRect placeholderArea() const;

    QString m_composingText;
    std::optional<QFont> m_placeholderFont;  ///< Only while the field's own font is too wide for the placeholder.
    bool m_isFramed = true;
    bool m_showsError = false;
};

/// Plain input of several lines, without a frame. Tab moves on.
class TextView : public QTextEdit {
    Q_OBJECT

public:
    explicit TextView(const QString &placeholder = {}, QWidget *parent = nullptr);

    /// The text as the customer sees it, with whatever an input method is still composing.
    QString visibleText() const;

    /// The height that shows all of it.
    int contentHeight() const;

    void setPlaceholder(const QString &placeholder);
    bool showsPlaceholder() const { return visibleText().isEmpty(); }

signals:
    void visibleTextChanged();
    void editingBegan();
    void editingEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void noteChange();

    QString m_placeholder;
    QString m_reportedText;
};

}  // namespace kivra
