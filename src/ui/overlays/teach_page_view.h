#pragma once

#include "ui/overlays/kept_overlay.h"

namespace kivra {

class Button;
class ImageView;
class Label;

/// The three steps that introduce the voice feature on a customer's first use. Each dims the screen, shows a picture
/// of the control it explains where that control sits, and a card whose button goes on; the third one leaves.
class TeachPageView : public KeptOverlay {
    Q_OBJECT

public:
    enum class Steps { first, second, third };

    explicit TeachPageView(QWidget *parent = nullptr);

    Steps pageStep() const { return m_pageStep; }
    Box *firstStepView() const { return m_firstStepView; }
    Box *targetBaseView() const { return m_targetBaseView; }
    ImageView *targetImageView() const { return m_targetImageView; }
    Button *firstStepButton() const { return m_firstStepButton; }

    static QString stepBackground(Steps step);
    static QString target(Steps step);

signals:
    /// The customer left the third step. The tutorial is taken down right after.
    void onLeave();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void next();
    void setUIsDisplay();
    void layOut();

    Steps m_pageStep = Steps::first;
    Box *m_backgroundView;
    Box *m_targetBaseView;
    ImageView *m_targetImageView;
    Box *m_firstStepView;
    ImageView *m_firstStepBackgroundImageView;
    Label *m_firstStepTitleLabel;
    Label *m_firstStepContentLabel;
    Button *m_firstStepButton;
};

}  // namespace kivra
