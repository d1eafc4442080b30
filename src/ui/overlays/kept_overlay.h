#pragma once

#include "ui/kit/custom_view.h"

namespace kivra {

/// An overlay that its owner keeps for the life of the chat and lays over it again and again: taking it down hides
/// it, and showing it again brings the same view to the front.
class KeptOverlay : public CustomView {
public:
    using CustomView::CustomView;

    /// Covers `parent`, above its other children, and takes the focus unless told not to. Again while shown, it only
    /// comes to the front.
    void present(QWidget *parent, bool takesFocus = true);

    /// Hides it and gives the focus back. Nothing happens when it is not shown.
    void takeDown();

    bool isPresented() const { return parentWidget() && !isHidden(); }

private:
    QPointer<QWidget> m_previousFocus;
};

}  // namespace kivra
