/*
 * Builds a dimmed layer with a centred panel of title, message and buttons, and runs the handler
 * of the action that is chosen. present() creates the alert and shows it; from then on a button's
 * tap or Escape leads to choose(), which removes the alert and then calls the handler.
 */
#include "ui/kit/alert.h"

#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/stack.h"

#include <QKeyEvent>

namespace kivra {

namespace {

constexpr int panelWidth = 287;

Label *centred(const QString &text, const QFont &font, const QColor &color)
{
    constexpr int mostLines = 12;
    return text.isEmpty() ? nullptr
                          : (new Label(text, font, color))->setLines(mostLines)->setAlignment(Qt::AlignHCenter);
}

}  // namespace

Alert *Alert::present(QWidget *over, const QString &title, const QString &message, const QList<AlertAction> &actions)
{
    auto *alert = new Alert(title, message, actions);
    alert->showOver(over);
    return alert;
}

Alert::Alert(const QString &title, const QString &message, const QList<AlertAction> &actions) : m_actions(actions)
{
    setBackgroundColor(palette::Other::black40);
    auto *panel = new Box(palette::white, 16);
    panel->setFixedWidth(panelWidth);
    panel->setLayout(column({centred(title, fonts::h3(), palette::Text::primary),
                             centred(message, fonts::body2R(), palette::Text::gray1), gap(12), makeButtons()},
                            {.spacing = 8, .margins = {20, 24, 20, 20}}));
    setLayout(column({stretch(), row({stretch(), panel, stretch()}), stretch()}));
}

void Alert::keyPressEvent(QKeyEvent *event)
{
    for (const AlertAction &action : std::as_const(m_actions)) {
        // Escape stands for the cancel action, or for the only one there is. With two actions and
        // neither marked as cancel, it does nothing.
        if (event->key() == Qt::Key_Escape && (action.isCancel || m_actions.size() == 1))
            choose(action);
    }
}

QLayout *Alert::makeButtons()
{
    // Two actions share a row, any other number is stacked. In the row, 287 less margins of 40 and
    // a gap of 12 leaves 235, about 117 for each button.
    QBoxLayout *buttons = m_actions.size() == 2 ? row({}, {.spacing = 12}) : column({}, {.spacing = 8});
    for (const AlertAction &action : std::as_const(m_actions)) {
        // A lone action gets the primary style even when it is marked as cancel.
        Button *button =
            action.isCancel && m_actions.size() > 1 ? Button::secondary(action.title) : Button::primary(action.title);
        button->setFixedHeight(44);
        buttons->addWidget(button->addTouchUpInside([this, action] { choose(action); }), 1);
    }
    return buttons;
}

void Alert::choose(const AlertAction &action)
{
    // Removal comes first, so a handler that presents another alert does not find this one still
    // up.
    remove();
    if (action.handler)
        action.handler();
}

}  // namespace kivra
