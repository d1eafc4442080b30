/*
 * Builds box layouts from lists of items, empties layouts, and keeps a view over the whole of its
 * parent. `column` and `row` differ only in the direction that they give to `stack`, which adds
 * the items in order. A ConstraintSet does nothing until `activate`, and from then on follows the
 * parent's resizes as an event filter.
 */
#include "ui/kit/stack.h"

#include "base/collections.h"
#include "ui/kit/animation.h"

#include <QEvent>
#include <QWidget>

namespace kivra {

namespace {

QBoxLayout *stack(QBoxLayout::Direction direction, std::initializer_list<StackItem> items, const StackStyle &style)
{
    // Has no parent yet: the caller hands it to a widget or to another layout, which then owns it.
    auto *layout = new QBoxLayout(direction);
    layout->setSpacing(style.spacing);
    layout->setContentsMargins(style.margins);
    for (const StackItem &item : items) {
        std::visit(
            Overloaded{
                [&](QWidget *view) {
                    if (view)
                        layout->addWidget(view, item.stretch, item.alignment);
                },
                [&](QLayout *inner) { layout->addLayout(inner, item.stretch); },
                [&](int points) { item.stretch > 0 ? layout->addStretch(item.stretch) : layout->addSpacing(points); },
            },
            item.content);
    }
    return layout;
}

}  // namespace

QBoxLayout *column(std::initializer_list<StackItem> items, const StackStyle &style)
{
    return stack(QBoxLayout::TopToBottom, items, style);
}

QBoxLayout *row(std::initializer_list<StackItem> items, const StackStyle &style)
{
    return stack(QBoxLayout::LeftToRight, items, style);
}

void clearLayout(QLayout *layout)
{
    // `takeAt` gives up the item and moves the others down, so index 0 is the next one until none
    // is left.
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Deleting an inner layout would leave its views in place, so it is emptied first.
        if (item->layout())
            clearLayout(item->layout());
        removeFromSuperview(item->widget());
        delete item;
    }
}

ConstraintSet *ConstraintSet::activate()
{
    m_view->parentWidget()->installEventFilter(this);
    // The filter sees only later resizes, so the present size is applied at once. The view must
    // have a parent by now.
    m_view->setGeometry(m_view->parentWidget()->rect());
    return this;
}

void ConstraintSet::deactivate()
{
    m_view->parentWidget()->removeEventFilter(this);
}

bool ConstraintSet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_view->parent())
        m_view->setGeometry(m_view->parentWidget()->rect());
    return false;
}

ConstraintSet *setFullConstraints(QWidget *view, QWidget *parent)
{
    if (view->parentWidget() != parent)
        view->setParent(parent);
    return new ConstraintSet(view);
}

}  // namespace kivra
