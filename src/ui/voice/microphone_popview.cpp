/*
 * Builds a dimmed view with a white card in its middle that holds the icon, the texts and one
 * button. The button and Escape share one way out, which ends in the closing signal. The view is
 * hidden there, not deleted, so the same one can come up again.
 */
#include "ui/voice/microphone_popview.h"

#include "ui/kit/stack.h"

#include <QKeyEvent>

namespace kivra {

MicrophonePopview::MicrophonePopview(QWidget *parent)
    : CustomView(parent),
      m_topImageView(icon("popup_microphone_notify", {120, 120})),
      m_titleLabel(new Label(title, fonts::h3())),
      m_contentLabel(paragraph(content, fonts::bodyL())),
      m_bottomButton(new Button(buttonTitle)),
      m_backgroundView(new Box(palette::white, 12))
{
    setBackgroundColor(palette::Other::black40);
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    m_contentLabel->setAlignment(Qt::AlignHCenter);
    m_bottomButton->setTitleFont(fonts::bodyM());
    m_bottomButton->setLook({.title = palette::Text::primary, .fill = palette::Contents::green1});
    m_bottomButton->setCornerRadius(6);
    m_bottomButton->setFixedHeight(Button::largeHeight);
    m_bottomButton->addTouchUpInside([this] { bottomButtonPressed(); });

    m_backgroundView->setFixedWidth(311);
    m_backgroundView->setLayout(column({StackItem(m_topImageView, 0, Qt::AlignHCenter), gap(8), m_titleLabel, gap(12),
                                        m_contentLabel, gap(24), m_bottomButton},
                                       {.margins = {20, 24, 20, 20}}));
    // The stretches on all four sides keep the 311 wide card centred at any size.
    setLayout(column({stretch(), row({stretch(), m_backgroundView, stretch()}), stretch()}));
    // An explicitly hidden child stays hidden when its parent is shown later.
    hide();
}

void MicrophonePopview::bottomButtonPressed()
{
    // Hidden before the signal goes out, so that its receivers find the notice already gone.
    hide();
    if (parentWidget())
        parentWidget()->setFocus();
    emit closeMicrophonePopview();
}

void MicrophonePopview::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        bottomButtonPressed();
    else
        CustomView::keyPressEvent(event);
}

}  // namespace kivra
