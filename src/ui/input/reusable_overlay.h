#pragma once

#include "ui/kit/custom_view.h"

namespace kivra {

/// An overlay that its owner keeps and shows again: closing hides it rather than deleting it. Escape closes it as a
/// tap beside its content would.
class ReusableOverlay : public CustomView {
public:
    explicit ReusableOverlay(QWidget *parent = nullptr);

    /// Covers the parent, above its other children, and takes the focus.
    void present(QWidget *parent);

    /// Hides it at once and gives the focus back.
    void dismiss();

    bool isPresented() const { return parentWidget() && !isHidden(); }

protected:
    /// Escape, or a tap on no content.
    virtual void leave() = 0;

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_previousFocus;
};

}  // namespace kivra
