/*
 * Puts padding around the wave and turns a tap or a key press on it into one signal. Both go
 * through tapped(), which puts the white cover up before it emits, so receivers find the bar in
 * its waiting look.
 */
#include "ui/voice/voice_input_accessory_view.h"

#include "platform/scheduler.h"
#include "ui/kit/stack.h"
#include "ui/kit/tap_gesture.h"

#include <QKeyEvent>

namespace kivra {

VoiceInputAccessoryView::VoiceInputAccessoryView(QWidget *parent)
    : Box(palette::white, 0, parent), m_voiceWaveView(new VoiceWaveView)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_voiceWaveView->setBackgroundColor(palette::rgb(0x1E7A47));
    m_voiceWaveView->setCornerRadius(10);
    m_voiceWaveView->setFocusPolicy(Qt::StrongFocus);
    m_voiceWaveView->setAccessibleName("停止聆聽");
    // The wave holds the keyboard focus, so its key presses are caught here on their way to it.
    m_voiceWaveView->installEventFilter(this);
    addTapGesture(m_voiceWaveView, [this](QPoint) { tapped(); });
    // The margins of 8 and 9 leave the wave 60 of the bar's 77 in height.
    setLayout(column({m_voiceWaveView}, {.margins = {16, 8, 16, 9}}));
    resetButtonState();
}

void VoiceInputAccessoryView::resetButtonState()
{
    m_voiceWaveView->whiteView()->show();
    defer(m_voiceWaveView, [wave = m_voiceWaveView] { wave->update(0.1); });
}

void VoiceInputAccessoryView::tapped()
{
    resetButtonState();
    emit onTappedWave();
}

bool VoiceInputAccessoryView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_voiceWaveView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            tapped();
            // The key is used up here; every other event takes the base class's way.
            return true;
        }
    }
    return Box::eventFilter(watched, event);
}

}  // namespace kivra
