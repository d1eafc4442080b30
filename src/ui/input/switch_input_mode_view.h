#pragma once

#include "ui/input/microphone_animation_view.h"

namespace kivra {

/// The input line that offers the keyboard or the microphone, on a white capsule. While it is new, a small animation
/// plays where the microphone sits. It decides nothing: it reports the choice.
class SwitchInputModeView : public Box {
    Q_OBJECT

public:
    static constexpr int height = 76;
    static constexpr int plays = 3;
    static constexpr Duration panelDelay = 3s;

    explicit SwitchInputModeView(QWidget *parent = nullptr);

    Button *keyboardButton() const { return m_keyboardButton; }
    Button *microphoneButton() const { return m_microphoneButton; }
    Box *switchBaseView() const { return m_switchBaseView; }
    MicrophoneAnimationView *animationView() const { return m_animationView; }

    /// Puts the microphone button in the animation's place, for good.
    void showMicrophoneButton();

    /// The microphone's look and whether it may be chosen.
    void setMicrophoneButton(const Image &image, bool enabled);

    QSize sizeHint() const override { return {375, height}; }

signals:
    void selectedKeyboard();
    void selectedMic();

private:
    void playAnimation();
    void handleBaseViewTap(QPoint point);

    Box *m_switchBaseView;
    Button *m_keyboardButton;
    Button *m_microphoneButton;
    MicrophoneAnimationView *m_animationView;
};

}  // namespace kivra
