/*
 * Builds the confirmation panel from the optional texts of its content and turns a tap on either
 * button into one answer. Both buttons lead to answer(), which emits the record made from the
 * stored content and then removes the pop-up.
 */
#include "ui/overlays/common_bottom_pop_view.h"

#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/stack.h"

namespace kivra {

namespace {

Button *answerButton(const QString &title, const QColor &fill)
{
    auto *button = new Button(title);
    button->setTitleFont(fonts::bodyM());
    button->setLook({.title = palette::Text::primary, .fill = fill, .border = palette::Contents::green1});
    button->setCornerRadius(6);
    button->setAccessibleName(title);
    button->setFixedHeight(Button::largeHeight);
    return button;
}

}  // namespace

CommonBottomPopView::CommonBottomPopView(BottomPopType type, const DorvelContent &content, QWidget *parent)
    : CustomView(parent), m_type(type), m_content(content), m_cipNotifyView(new Box(palette::white))
{
    setBackgroundColor(palette::Other::black40);
    m_cipNotifyView->round(topCorners, panelRadius);
    m_cipNotifyView->setShadow(Shadow{{0, -6}, 20, palette::Effect::buttomContainer});

    auto *title = new Label(content.title.value_or(QString()), fonts::bodyM());
    title->setAlignment(Qt::AlignHCenter)->setLines(1);
    title->setAccessibleName(title->text());

    auto *message = new Label;
    const QString text = content.content.value_or(QString());
    // No limit on lines: the message wraps and the panel grows with it, while the title above
    // keeps to one line.
    const TextAttributes style{.text = text,
                               .font = fonts::bodyL(),
                               .textColor = palette::Text::primary,
                               .alignment = Qt::AlignHCenter,
                               .lines = 0,
                               .maximumLineHeight = MessageLayout::lineHeightOfOthers};
    // `useHtml` is optional, and comparing with true makes a missing value mean plain text, as
    // false does.
    message->setAttributeText(content.useHtml == true ? TextInputMode::htmlText(style) : TextInputMode::text(style));
    message->setAccessibleName(message->text());

    Button *cancel = answerButton(content.closeBtnText.value_or(QString()), palette::clear);
    Button *confirm = answerButton(content.submitBtnText.value_or(QString()), palette::Contents::green1);
    cancel->addTouchUpInside([this] { answer(false); });
    // Leaving by the escape control takes the cancel button's path, so it counts as declining and
    // still sends an answer.
    setEscapeControl(cancel);
    confirm->addTouchUpInside([this] { answer(true); });

    m_cipNotifyView->setLayout(
        column({title, gap(12), message, gap(24), row({{cancel, 1}, {confirm, 1}}, {.spacing = 12})},
               {.margins = edgeInsets(28, 24, 32, 24)}));
    // The stretch takes the free height above and so holds the panel at the bottom edge.
    setLayout(column({stretch(), m_cipNotifyView}));
}

void CommonBottomPopView::answer(bool isConfirm)
{
    // exchange() sets the flag and returns its old value: the first tap reads false and goes on, a
    // second one before the pop-up is gone reads true and sends nothing.
    if (std::exchange(m_isAnswered, true))
        return;
    emit removeViewHandler(cipNotifyAnswer(m_content, isConfirm));
    remove();
}

}  // namespace kivra
