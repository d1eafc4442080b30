/*
 * Gives lists their tappable parts: a pill that carries its row as a tag, a cell that places the
 * pill, and a suggestion row. Taps travel through std::function members rather than signals, from
 * the pill to its cell and on to the cell's owner. Each constructor connects its part once and the
 * handler is looked up at the tap, so config() can run again on a reused cell without reconnecting
 * anything.
 */
#include "ui/input/oval_button.h"

#include "ui/input/menu_plan.h"
#include "ui/kit/label.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/stack.h"

namespace kivra {

OvalButtonView::OvalButtonView(QWidget *parent) : Button({}, parent)
{
    setTitleFont(OvalCellLayout::buttonFont());
    setContentsMargins(OvalCellLayout::buttonTitlePaddings);
    setFixedHeight(KivraMenuViewLayout::buttonHeight);
    // Attached once for the button's life, so that a reused button never reports twice.
    addTouchUpInside([this] {
        // Called through a copy, so that a handler that replaces buttonClicked while it runs does
        // not destroy itself.
        if (const auto handler = buttonClicked)
            handler(this);
    });
}

void OvalButtonView::config(const QString &title, const QColor &backgroundColor, int tag, int cornerRadius)
{
    m_tag = tag;
    setTitle(title);
    setLook({.title = palette::Text::btGreen, .fill = backgroundColor});
    setCornerRadius(cornerRadius);
}

OvalButtonCell::OvalButtonCell(QWidget *parent) : Box(parent), m_ovalButtonView(new OvalButtonView(this))
{
    m_ovalButtonView->buttonClicked = [this](OvalButtonView *button) {
        if (const auto handler = buttonClicked)
            handler(button);
    };
}

void OvalButtonCell::config(const QString &title, const QColor &backgroundColor, int cornerRadius, int row)
{
    m_ovalButtonView->config(title, backgroundColor, row, cornerRadius);
}

void OvalButtonCell::setButtonSize(QSize size)
{
    // The size asked for is kept unclipped: a width of 200 shows as 150 in a cell 150 wide, and as
    // 200 again once the cell grows to 300.
    m_buttonSize = size;
    m_ovalButtonView->setGeometry({{}, size.boundedTo(this->size())});
}

void OvalButtonCell::resizeEvent(QResizeEvent *event)
{
    Box::resizeEvent(event);
    setButtonSize(m_buttonSize);
}

AutoCompleteCollectionViewCell::AutoCompleteCollectionViewCell(QWidget *parent)
    : Button({}, parent), m_titleLabel(new Label({}, fonts::body2R()))
{
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    Box *line = separator(palette::Contents::bgGray);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayout(column({stretch(), m_titleLabel, stretch(), line}, {.margins = edgeInsets(0, 20, 0, 20)}));
    setFixedHeight(KivraMenuViewLayout::autoButtonHeight);
    addTouchUpInside([this] {
        if (const auto handler = contentClickHandler)
            handler(m_titleLabel->text());
    });
}

void AutoCompleteCollectionViewCell::config(const QString &title, const QString &keyword)
{
    m_titleLabel->setAttributedText(highlightedTitle(title, keyword));
    // The button's own title is empty, so assistive tools get the suggestion from here.
    setAccessibleName(title);
}

}  // namespace kivra
