#pragma once

#include "ui/voice/voice_wave_view.h"

namespace kivra {

/// The voice line of the input bar, shown while the customer speaks: the wave, which stops the listening when it is
/// tapped (or pressed with Space or Return).
class VoiceInputAccessoryView : public Box {
    Q_OBJECT

public:
    static constexpr int height = 77;

    explicit VoiceInputAccessoryView(QWidget *parent = nullptr);

    VoiceWaveView *voiceWaveView() const { return m_voiceWaveView; }

    /// Back to the waiting look: the white cover at once, the idle wave on the next turn of the event loop.
    void resetButtonState();

    QSize sizeHint() const override { return {-1, height}; }
    QSize minimumSizeHint() const override { return {0, height}; }

signals:
    void onTappedWave();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tapped();

    VoiceWaveView *m_voiceWaveView;
};

}  // namespace kivra
