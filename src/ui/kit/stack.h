/// Rows and columns in one expression:
///
///     setLayout(column({title, gap(8), row({name, stretch(), amount})}, {.margins = edgeInsets(16, 16, 16, 16)}));
#pragma once

#include <QBoxLayout>
#include <QWidget>

#include <variant>

namespace kivra {

/// A view, a layout or a space in a stack. A null view is left out.
struct StackItem {
    StackItem(QWidget *view, int stretch = 0, Qt::Alignment alignment = {})
        : content(view), stretch(stretch), alignment(alignment)
    {}
    StackItem(QLayout *layout, int stretch = 0) : content(layout), stretch(stretch) {}
    explicit StackItem(int points, int stretch) : content(points), stretch(stretch) {}

    std::variant<QWidget *, QLayout *, int> content;
    int stretch = 0;
    Qt::Alignment alignment;
};

inline StackItem gap(int points)
{
    return StackItem(points, 0);
}

inline StackItem stretch(int share = 1)
{
    return StackItem(0, share);
}

struct StackStyle {
    int spacing = 0;
    QMargins margins;
};

QBoxLayout *column(std::initializer_list<StackItem> items = {}, const StackStyle &style = {});
QBoxLayout *row(std::initializer_list<StackItem> items = {}, const StackStyle &style = {});

/// Takes everything out of a layout, and removes its views.
void clearLayout(QLayout *layout);

/// Keeps a view over the whole of its parent while it is active. It dies with the view.
class ConstraintSet : public QObject {
public:
    explicit ConstraintSet(QWidget *view) : QObject(view), m_view(view) {}

    ConstraintSet *activate();
    void deactivate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_view;
};

/// Makes `view` a child of `parent`. The answer is not yet active.
ConstraintSet *setFullConstraints(QWidget *view, QWidget *parent);

}  // namespace kivra
