#pragma once

#include "ui/kit/box.h"

#include <QAbstractButton>
#include <QPointer>

namespace kivra {

/// A view that lies over the whole of another and keeps clicks, the wheel and the Tab key from what is beneath.
/// It is clear; give it a background colour to dim.
class CustomView : public Box {
public:
    explicit CustomView(QWidget *parent = nullptr);

    /// Covers `parent`, above its other children, and takes the focus.
    void showOver(QWidget *parent);

    /// Gives the focus back, hides at once, and deletes the view once its handlers have returned.
    void remove();

    /// Esc taps this control, the view's own way out, whenever it is shown and usable; without one Esc does nothing.
    void setEscapeControl(QAbstractButton *control) { m_escapeControl = control; }

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<QWidget> m_previousFocus;
    QPointer<QAbstractButton> m_escapeControl;
};

/// Moves the focus to the next or previous view inside `container`, in the order in which they are stacked and laid
/// out.
void cycleFocusWithin(QWidget *container, bool next);

}  // namespace kivra
