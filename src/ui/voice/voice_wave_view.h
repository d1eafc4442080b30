#pragma once

#include "ui/kit/box.h"

#include <QColor>

#include <array>
#include <cstdint>

class QPainter;

namespace kivra {

/// Truncates toward zero; any value outside the 64-bit range, and NaN, gives 10.
std::int64_t toInt(double value);

/// One coloured shape of the wave: five curves that swell and fade at random, mirrored about a centre line.
class VoiceWaveLine {
public:
    static constexpr int curves = 5;
    static constexpr double graphX = 25;  ///< Half the width of the horizontal domain.
    static constexpr double amplitudeFactor = 0.8;
    static constexpr double speedFactor = 1;
    static constexpr double deadPx = 0.01;
    static constexpr double attFactor = 4;
    static constexpr double despawnFactor = 0.02;

    VoiceWaveLine(double amplitude, double speed, double pixelDepth, double width, double heightMax, QColor color);

    /// Advances the curves by one frame and fills the two shapes.
    void drawLine(QPainter &painter, double amplitude, double speed);

    const std::array<double, curves> &amplitudes() const { return m_amplitudes; }
    const std::array<double, curves> &finalAmplitudes() const { return m_finalAmplitudes; }
    double prevMaxY() const { return m_prevMaxY; }
    std::int64_t spawnAt() const { return m_spawnAt; }

private:
    void commonInit();
    void respawnSingle(int ci);
    double yRelativePos(double i) const;

    std::int64_t m_spawnAt = 0;
    std::array<double, curves> m_phases{};
    std::array<double, curves> m_offsets{};
    std::array<double, curves> m_speeds{};
    std::array<double, curves> m_finalAmplitudes{};
    std::array<double, curves> m_widths{};
    std::array<double, curves> m_amplitudes{};
    std::array<double, curves> m_despawnTimeouts{};
    std::array<double, curves> m_verses{};
    double m_prevMaxY = 0;
    double m_amplitude;
    double m_speed;
    double m_pixelDepth;
    double m_heightMax;
    double m_width;
    QColor m_color;
};

/// The moving wave of the voice bar. Its height follows `amplitude`, which the screen sets from the microphone's
/// level; it moves only when it is redrawn, and a hidden wave is never drawn. Until the first level, a white cover
/// with a small loading animation hides it.
class VoiceWaveView : public Box {
public:
    explicit VoiceWaveView(QWidget *parent = nullptr);

    double pixelDepth = 0.4;
    double amplitude = 1.0;
    double idleAmplitude = 0.1;
    double speed = 0.15;

    /// Sets the amplitude, no lower than idleAmplitude, and asks for a frame.
    void update(double level);
    using QWidget::update;

    /// Flattens the wave.
    void clearWave();

    QWidget *whiteView() const { return m_whiteView; }
    const std::vector<VoiceWaveLine> &lines() const { return m_lines; }

    /// How many frames have been drawn: a hidden wave draws none.
    int framesDrawn() const { return m_framesDrawn; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void commonInit();

    std::vector<VoiceWaveLine> m_lines;
    Box *m_whiteView;
    QWidget *m_loading;
    int m_framesDrawn = 0;
};

}  // namespace kivra
