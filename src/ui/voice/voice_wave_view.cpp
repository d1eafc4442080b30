/*
 * Draws the wave as coloured, mirrored shapes, each the mean of five curves with random form and
 * lifetime. Every repaint is also one step of the animation: paintEvent() passes the view's
 * amplitude and speed to the lines, which move their curves on and then fill their paths. No timer
 * drives the wave here, so its pace is that of the repaints. The lines keep the size they were
 * built with, which is why a resize builds them anew.
 */
#include "ui/voice/voice_wave_view.h"

#include "platform/platform.h"
#include "ui/kit/palette.h"
#include "ui/kit/screen.h"
#include "ui/voice/loading_dots.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>
#include <limits>
#include <numbers>

namespace kivra {

namespace {

/// A value in the range, at random.
double random(double low, double high)
{
    return low + QRandomGenerator::global()->generateDouble() * (high - low);
}

std::int64_t nowInMilliseconds()
{
    return toInt(static_cast<double>(platform().scheduler->now().toMSecsSinceEpoch()));
}

}  // namespace

std::int64_t toInt(double value)
{
    constexpr double limit = 9223372036854775808.0;  // 2^63
    // Negated so that NaN, which fails both comparisons, also takes the fallback; casting such
    // values to an integer would be undefined behaviour.
    if (!(value > -limit && value < limit))
        return 10;
    return static_cast<std::int64_t>(value);
}

VoiceWaveLine::VoiceWaveLine(double amplitude, double speed, double pixelDepth, double width, double heightMax,
                             QColor color)
    : m_amplitude(amplitude),
      m_speed(speed),
      m_pixelDepth(pixelDepth),
      m_heightMax(heightMax),
      m_width(width),
      m_color(color)
{
    commonInit();
}

void VoiceWaveLine::commonInit()
{
    // One birth time serves all five curves; their timeouts of 200 to 3000 ms count from it.
    m_spawnAt = nowInMilliseconds();
    for (int ci = 0; ci < curves; ++ci)
        respawnSingle(ci);
}

void VoiceWaveLine::respawnSingle(int ci)
{
    m_phases[ci] = 0;
    m_amplitudes[ci] = 0;
    m_despawnTimeouts[ci] = random(200, 3000);
    m_offsets[ci] = random(-3, 3);
    m_speeds[ci] = random(0.5, 1);
    // Growth is 0.02 a frame, so a curve needs 15 frames to reach 0.3 and 100 to reach 2.
    m_finalAmplitudes[ci] = random(0.3, 2);
    m_widths[ci] = random(1.5, 3.5);
    // Between -1 and 1: the sign decides which way the curve travels.
    m_verses[ci] = 2 * QRandomGenerator::global()->generateDouble() - 1;
}

double VoiceWaveLine::yRelativePos(double i) const
{
    double sum = 0;
    for (int ci = 0; ci < curves; ++ci) {
        // Spreads the curves' centres over -4, -2, 0, 2 and 4 before each one's random offset.
        const double t = 4 * (2.0 * ci / (curves - 1) - 1) + m_offsets[ci];
        const double x = i / m_widths[ci] - t;
        // The last factor is 1 at a curve's centre and (4/8)^4 = 0.0625 at x = 2. The absolute
        // value keeps every share from cancelling another.
        sum += std::abs(m_amplitudes[ci] * std::sin(m_verses[ci] * x - m_phases[ci]) *
                        std::pow(attFactor / (attFactor + x * x), attFactor));
    }
    return sum / curves;
}

void VoiceWaveLine::drawLine(QPainter &painter, double amplitude, double speed)
{
    m_amplitude = amplitude;
    m_speed = speed;
    const std::int64_t now = nowInMilliseconds();
    // The curves advance once, before the two passes below, so that both mirrored halves show the
    // same state.
    for (int ci = 0; ci < curves; ++ci) {
        const bool isGrowing = now < m_spawnAt + toInt(m_despawnTimeouts[ci]);
        m_amplitudes[ci] =
            std::clamp(m_amplitudes[ci] + (isGrowing ? despawnFactor : -despawnFactor), 0.0, m_finalAmplitudes[ci]);
        m_phases[ci] = std::fmod(m_phases[ci] + speedFactor * m_speeds[ci] * speed, 2 * std::numbers::pi);
    }

    double maxY = -std::numeric_limits<double>::infinity();
    for (const int sign : {1, -1}) {
        QPainterPath path;
        for (double i = -graphX; i <= graphX; i += m_pixelDepth) {
            const double px = m_width * (i + graphX) / (2 * graphX);
            // Flattens the shape toward the edges: 1 in the middle, 0.0625 at i = 25 or -25.
            const double att = std::pow(attFactor / (attFactor + std::pow(2 * i / graphX, 2)), attFactor);
            const double y = amplitudeFactor * m_heightMax * amplitude * yRelativePos(i) * att;
            const QPointF point(px, m_heightMax / 2 - sign * y);
            // The first i is -graphX, which gives exactly 0 and so opens the path.
            if (px == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
            maxY = std::max(maxY, y);
        }
        path.closeSubpath();
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path, m_color);
    }
    // Starts over only when the peak is tiny and still falling. A line just restarted is tiny too,
    // but it grows, and must not be restarted every frame.
    if (maxY < deadPx && maxY < m_prevMaxY)
        commonInit();
    m_prevMaxY = maxY;
}

// The dots are a child of the cover, so hiding the cover hides them and stops their timer.
VoiceWaveView::VoiceWaveView(QWidget *parent)
    : Box(parent), m_whiteView(new Box(palette::white, 0, this)), m_loading(new LoadingDots(m_whiteView))
{}

void VoiceWaveView::update(double level)
{
    amplitude = std::max(level, idleAmplitude);
    QWidget::update();
}

void VoiceWaveView::clearWave()
{
    // Goes below idleAmplitude, the floor that update() keeps.
    amplitude = 0;
    QWidget::update();
}

void VoiceWaveView::resizeEvent(QResizeEvent *event)
{
    Box::resizeEvent(event);
    m_whiteView->setGeometry(rect());
    m_loading->setGeometry(qRound(screen::width() / 2.4), qRound(height() / 3.0), 50, 50);
    commonInit();
}

void VoiceWaveView::commonInit()
{
    // Each line fixes its width and height when built. At a height of 60 it gets 78, so the wave's
    // centre lies at 39, below the middle. All curves start again from 0.
    m_lines.clear();
    for (const QColor &color : palette::voiceWaveColors)
        m_lines.emplace_back(amplitude, speed, pixelDepth, width(), height() * 1.3, color);
}

void VoiceWaveView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The surface comes first, because hard light blends the wave with the colours already
    // painted.
    paintSurface(painter, event->rect());
    ++m_framesDrawn;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_HardLight);

    // The support line: a band one point high along the wave's centre, fading at both ends.
    const double centre = height() * 1.3 * 0.5;
    QLinearGradient support(0, centre - 0.5, 0, centre + 0.5);
    support.setColorAt(0, palette::clear);
    support.setColorAt(0.1, palette::rgb(0xFFFFFF, 0.5));
    support.setColorAt(1.0, palette::rgb(0xFFFFFF, 0.5));
    support.setColorAt(0.8, palette::clear);
    painter.fillRect(QRectF(0, centre - 0.5, width(), 1), support);

    for (VoiceWaveLine &line : m_lines)
        line.drawLine(painter, amplitude, speed);
}

}  // namespace kivra
