#pragma once

#include "ui/kit/animation.h"
#include "ui/overlays/kept_overlay.h"

namespace kivra {

class ImageView;

/// A thin bar that shows how far a wait has come.
class ProgressView : public Box {
public:
    explicit ProgressView(QWidget *parent = nullptr);

    double progress() const { return m_progress; }

    /// From 0 to 1. Animated, it moves there at once over a short while.
    void setProgress(double progress, bool animated = false);

    /// Moves to the value over the span, replacing any such move.
    void animateTo(double progress, Duration duration);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress = 0;
    Animation m_move;
};

/// A waiting page over the whole chat, with an animated picture and a bar that fills while the assistant works.
class LoadingPageView : public KeptOverlay {
public:
    explicit LoadingPageView(QWidget *parent = nullptr);

    ImageView *loadingImageView() const { return m_loadingImageView; }
    ProgressView *progress() const { return m_progress; }

private:
    ImageView *m_loadingImageView;
    ProgressView *m_progress;
};

}  // namespace kivra
