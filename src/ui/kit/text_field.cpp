/*
 * Two text inputs with one look, a single-line field and a multi-line view, which share their
 * font, locale and colours and report the beginning and end of editing. The field paints its own
 * surface and border beneath the line edit, and takes over the drawing of a placeholder that is
 * too wide, in a smaller font. Text still being composed in an input method is not yet part of an
 * editor's text, so both follow input method events separately. The fit of the placeholder depends
 * on its text, the font, the width and the palette, so whatever changes one of these has to fit it
 * again.
 */
#include "ui/kit/text_field.h"

#include "base/text.h"

#include "ui/kit/text_block.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QValidator>
#include <QtMath>

namespace kivra {

namespace {

/// Keeps the digits of whatever arrives, full-width ones included.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(int maximumLength, QObject *parent) : QValidator(parent), m_maximumLength(maximumLength) {}

    // Rewrites the input rather than refusing it, so the answer is Acceptable even when nothing is
    // left. With a maximum of 4, typing 9 into "1234" after the 2 gives "12934" with the cursor at
    // 3: "34" is kept first, "129" is cut to the two places left, and the result is "1234" with
    // the cursor at 2.
    State validate(QString &input, int &cursor) const override
    {
        // What was just entered lies before the cursor, so that is where any excess is dropped.
        const QString after = digitsOf(input.mid(cursor)).left(m_maximumLength);
        const QString before = digitsOf(input.left(cursor)).left(m_maximumLength - after.size());
        input = before + after;
        cursor = static_cast<int>(before.size());
        return Acceptable;
    }

private:
    // A full-width ５ has the digit value 5 and becomes a plain 5; the spaces and hyphens of a
    // pasted number are dropped.
    static QString digitsOf(const QString &text)
    {
        QString digits;
        for (const QChar character : text) {
            if (character.isDigit())
                digits += QChar(u'0' + character.digitValue());
        }
        return digits;
    }

    int m_maximumLength;
};

// Starts from the editor's present palette, so roles not named here stay as they are. It also sets
// the placeholder's colour again, which undoes what fitPlaceholder did to hide it.
void applyColors(QWidget &editor, const QColor &textColor)
{
    QPalette colors = editor.palette();
    colors.setColor(QPalette::Base, palette::clear);
    colors.setColor(QPalette::Text, textColor);
    colors.setColor(QPalette::Disabled, QPalette::Text, palette::Text::gray1);
    colors.setColor(QPalette::PlaceholderText, palette::Text::gray2);
    colors.setColor(QPalette::Highlight, palette::Contents::green1);
    colors.setColor(QPalette::HighlightedText, palette::Text::primary);
    editor.setPalette(colors);
}

void prepareEditor(QWidget &editor)
{
    editor.setFont(fonts::bodyR());
    editor.setLocale({QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan});
    editor.setContextMenuPolicy(Qt::NoContextMenu);
    applyColors(editor, palette::Text::primary);
}

/// Another window coming to the front neither begins nor ends the editing.
bool isWithinWindow(const QFocusEvent &event)
{
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

}  // namespace

TextField::TextField(const QString &placeholder, QWidget *parent) : WithSurface(parent)
{
    prepareEditor(*this);
    setFrame(false);
    setPlaceholderText(placeholder);
    setAccessibleName(placeholder);
    setCornerRadius(8);
    setFramed(true);
    setFixedHeight(standardHeight);
}

QString TextField::text() const
{
    return withoutHiddenCharacters(QLineEdit::text());
}

void TextField::setText(const QString &text)
{
    QLineEdit::setText(inWrittenOrder(text));
}

void TextField::setPlaceholderText(const QString &placeholder)
{
    // The setter of QLineEdit is not virtual: a call through a QLineEdit pointer would skip the
    // fitting.
    QLineEdit::setPlaceholderText(inWrittenOrder(placeholder));
    fitPlaceholder();
}

void TextField::setDigitsOnly(int maximumLength)
{
    // setValidator takes no ownership, so an earlier validator would otherwise live on as a child
    // of the field. On a first call the pointer is null and nothing is deleted.
    delete validator();
    setValidator(new DigitsValidator(maximumLength, this));
    setInputMethodHints(inputMethodHints() | Qt::ImhDigitsOnly);
}

void TextField::setFramed(bool isFramed)
{
    m_isFramed = isFramed;
    setBackgroundColor(isFramed ? palette::white : palette::clear);
    setTextMargins(isFramed ? QMargins(12, 0, 12, 0) : QMargins());
    updateFrame();
}

void TextField::setShowsError(bool showsError)
{
    m_showsError = showsError;
    updateFrame();
}

void TextField::setTextColor(const QColor &color)
{
    applyColors(*this, color);
    // applyColors has made the line edit's own placeholder visible again. Without this reset
    // fitPlaceholder could find the same font as before and return early, and both placeholders
    // would be drawn.
    m_placeholderFont.reset();
    fitPlaceholder();
}

void TextField::paintEvent(QPaintEvent *event)
{
    {
        // This painter has to end before the base class opens its own on the same widget, hence
        // the inner scope.
        QPainter painter(this);
        paintSurface(painter, event->rect());
    }
    WithSurface::paintEvent(event);
    if (m_placeholderFont && QLineEdit::text().isEmpty() && m_composingText.isEmpty()) {
        QPainter painter(this);
        drawText(painter, placeholderArea(),
                 {placeholderText(), *m_placeholderFont, palette::Text::gray2, Qt::AlignLeft | Qt::AlignVCenter, 1});
    }
}

void TextField::resizeEvent(QResizeEvent *event)
{
    WithSurface::resizeEvent(event);
    fitPlaceholder();
}

void TextField::changeEvent(QEvent *event)
{
    WithSurface::changeEvent(event);
    // fitPlaceholder changes the palette but never the field's font, so it does not lead back
    // here.
    if (event->type() == QEvent::FontChange)
        fitPlaceholder();
}

QRect TextField::placeholderArea() const
{
    // Where the line edit draws its own text: inside the margins, less the two points that it keeps on each side.
    return contentsRect().marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
}

void TextField::fitPlaceholder()
{
    // A placeholder that says what to type (such as how many digits) is no help cut short: where the field is too
    // narrow for it, as on the narrowest phone, it is drawn smaller, down to four fifths of the field's size, and
    // only then cut.
    const QString placeholder = placeholderText();
    const int room = placeholderArea().width();
    std::optional<QFont> fitted;
    if (!placeholder.isEmpty() && room > 0 && textWidth(placeholder, font()) > room) {
        QFont smaller = font();
        const bool inPixels = smaller.pixelSize() > 0;
        const double size = inPixels ? smaller.pixelSize() : smaller.pointSizeF();
        // A font of 16 pixels tries 15.5, 15 and so on down to 13, as 12.5 is below 12.8; rounded
        // down, these are 15, 14 and 13 pixels, each tried twice. If none fits, the last one stays
        // and drawText cuts the text.
        for (double step = size - 0.5; step >= size * 0.8; step -= 0.5) {
            if (inPixels)
                smaller.setPixelSize(qFloor(step));
            else
                smaller.setPointSizeF(step);
            if (textWidth(placeholder, smaller) <= room)
                break;
        }
        fitted = smaller;
    }
    if (fitted == m_placeholderFont)
        return;
    m_placeholderFont = fitted;
    // The line edit draws its own placeholder only while it fits.
    QPalette colors = palette();
    colors.setColor(QPalette::PlaceholderText, m_placeholderFont ? palette::clear : palette::Text::gray2);
    setPalette(colors);
    update();
}

void TextField::inputMethodEvent(QInputMethodEvent *event)
{
    const bool changed = m_composingText != event->preeditString();
    // Stored before the base class handles the event, so that slots run by a commit see the new
    // state. The signal waits until afterwards, when the committed text is in place too.
    m_composingText = event->preeditString();
    WithSurface::inputMethodEvent(event);
    if (changed)
        emit composingTextChanged();
}

void TextField::focusInEvent(QFocusEvent *event)
{
    WithSurface::focusInEvent(event);
    updateFrame();
    if (isWithinWindow(*event))
        emit editingBegan();
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    WithSurface::focusOutEvent(event);
    updateFrame();
    if (isWithinWindow(*event))
        emit editingEnded();
}

void TextField::updateFrame()
{
    // An error outranks the focus. The focus handlers call this for every reason, even those for
    // which they emit no signal.
    const QColor color = m_showsError ? palette::Text::error
                         : hasFocus() ? palette::Contents::primary
                                      : palette::Contents::disable;
    setBorder(m_isFramed ? color : palette::clear);
}

TextView::TextView(const QString &placeholder, QWidget *parent) : QTextEdit(parent)
{
    prepareEditor(*this);
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    setPlaceholder(placeholder);
    connect(this, &QTextEdit::textChanged, this, &TextView::noteChange);
}

QString TextView::visibleText() const
{
    const QTextBlock block = textCursor().block();
    const QTextLayout &layout = *block.layout();
    QString text = toPlainText();
    // Block and preedit positions add up to an index into the plain text, where each paragraph
    // break is one character. With "ab\nc" and a composition after the c, the block begins at 3
    // and the area lies at 1, so it is inserted at 4.
    return layout.preeditAreaText().isEmpty()
               ? text
               : text.insert(block.position() + layout.preeditAreaPosition(), layout.preeditAreaText());
}

int TextView::contentHeight() const
{
    return qCeil(document()->size().height());
}

void TextView::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    setAccessibleName(placeholder);
    viewport()->update();
}

void TextView::paintEvent(QPaintEvent *event)
{
    if (showsPlaceholder()) {
        // Scroll areas paint on their viewport, not on the widget itself. The placeholder goes
        // first, and its painter ends before QTextEdit begins its own.
        QPainter painter(viewport());
        drawText(painter, viewport()->rect().adjusted(1, 1, 0, 0),
                 {m_placeholder, font(), palette::Text::gray2, Qt::AlignLeft | Qt::AlignTop, 0});
    }
    QTextEdit::paintEvent(event);
}

void TextView::inputMethodEvent(QInputMethodEvent *event)
{
    QTextEdit::inputMethodEvent(event);
    // Composing need not emit textChanged, so the change is noted here as well.
    noteChange();
}

void TextView::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    if (isWithinWindow(*event))
        emit editingBegan();
}

void TextView::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    if (isWithinWindow(*event))
        emit editingEnded();
}

void TextView::noteChange()
{
    // One edit can arrive both through textChanged and through the input method; the comparison
    // lets it be reported once. The text is stored before the signal, so a slot that leads back
    // here does not report it again.
    if (const QString text = visibleText(); text != m_reportedText) {
        m_reportedText = text;
        viewport()->update();
        emit visibleTextChanged();
    }
}

}  // namespace kivra
