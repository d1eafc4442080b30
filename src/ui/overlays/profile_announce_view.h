#pragma once

#include "ui/overlays/kept_overlay.h"

namespace kivra {

class ImageView;
class Label;

/// A banner in a picture frame under the top of the screen with the assistant's announcement. A tap anywhere but on
/// its box takes it down; so does its owner, after a while.
class ProfileAnnounceView : public KeptOverlay {
public:
    static constexpr int boxHeight = 106;

    explicit ProfileAnnounceView(QWidget *parent = nullptr);

    Label *announceLabel() const { return m_announceLabel; }
    Box *announceBaseView() const { return m_announceBaseView; }

    void setText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_annouceBackgroundImageView;
    Box *m_announceBaseView;
    Label *m_announceLabel;
};

}  // namespace kivra
