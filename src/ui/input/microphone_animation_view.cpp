/*
 * Paints a microphone button in which rings and pulse follow from a single progress value. Playing
 * runs an animation whose steps store that value and ask for a repaint; painting only reads it. At
 * rest the value is 0, which hides the rings and gives the glyph its plain size, so the same code
 * draws the still picture.
 */
#include "ui/input/microphone_animation_view.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace kivra {

namespace {

constexpr QSizeF glyphSize{28, 28};
constexpr int titleSpacing = 8;
constexpr auto voiceTitle = "語音輸入";
constexpr int ringCount = 2;
constexpr int ringsPerPlay = 2;

/// The microphone, in a 28-point square.
void paintMicrophone(QPainter &painter, QPointF centre, double scale)
{
    painter.save();
    painter.translate(centre);
    painter.scale(scale, scale);
    // Puts the origin at the glyph's corner, so the shapes below use coordinates from 0 to 28.
    // Coming after the scaling, it makes the glyph grow about its centre.
    painter.translate(-glyphSize.width() / 2, -glyphSize.height() / 2);
    const QColor green = palette::Contents::primary;
    painter.setPen(QPen(green, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(green);
    painter.drawRoundedRect(QRectF(10.5, 4, 7, 12.5), 3.5, 3.5);
    painter.setBrush(Qt::NoBrush);
    QPainterPath stand;
    stand.moveTo(7, 13.5);
    stand.arcTo(QRectF(7, 6.5, 14, 14), 180, 180);
    stand.moveTo(14, 20.5);
    stand.lineTo(14, 24);
    stand.moveTo(10.5, 24);
    stand.lineTo(17.5, 24);
    painter.drawPath(stand);
    painter.restore();
}

}  // namespace

MicrophoneAnimationView::MicrophoneAnimationView(QWidget *parent) : Button({}, parent)
{
    setAccessibleName(voiceTitle);
}

void MicrophoneAnimationView::play(std::function<void(bool finished)> completion)
{
    ++m_playCount;
    const auto step = [this](double progress) {
        m_progress = progress;
        update();
    };
    m_animation.start(
        playDuration, step,
        [this, completion = std::move(completion)] {
            // Reads the flag and lowers it in one go. Flag and progress are reset before the
            // caller's completion runs, so a completion that calls play() again does not have its
            // new state overwritten.
            const bool finished = !std::exchange(m_isStopping, false);
            m_progress = 0;
            update();
            if (completion)
                completion(finished);
        },
        QEasingCurve::Linear);
}

void MicrophoneAnimationView::stop()
{
    if (!m_animation.isRunning())
        return;
    // The flag must be up before the animation stops, because a completion that runs within that
    // call reads it. Lowering it afterwards keeps a later play from counting as stopped.
    m_isStopping = true;
    m_animation.stop();
    m_isStopping = false;
}

void MicrophoneAnimationView::paintEvent(QPaintEvent *event)
{
    Button::paintEvent(event);  // The press shade and the focus ring.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const int textWidth = title().size().width();
    const double contentWidth = glyphSize.width() + titleSpacing + textWidth;
    // Glyph, gap and title are centred as one. At a width of 200 with a title of 64, the content
    // is 100 wide and starts at 50, so the glyph's centre is at 64.
    const QPointF centre((width() - contentWidth) / 2 + glyphSize.width() / 2, height() / 2.0);

    // Each ring grows out of the microphone and fades; the second follows half a play behind.
    for (int ring = 0; ring < ringCount; ++ring) {
        // At progress 0.3 the phases are 0.6 and 0.1, which gives radii of 18 and 13 and opacities
        // of 0.14 and 0.315.
        const double phase = std::fmod(m_progress * ringsPerPlay + 1.0 * ring / ringCount, 1.0);
        // At rest the second ring's phase is 0.5, so the phase alone would not hide it.
        if (m_progress <= 0 || phase <= 0)
            continue;
        QColor color = palette::Contents::primary;
        color.setAlphaF(0.35 * (1 - phase));
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        const double radius = 12 + 10 * phase;
        painter.drawEllipse(centre, radius, radius);
    }
    // Two full swings a play, between 0.92 and 1.08. The sine is 0 at both ends, so the glyph does
    // not jump when a play starts or ends.
    const double pulse = 1 + 0.08 * std::sin(m_progress * 2 * std::numbers::pi * ringsPerPlay);
    paintMicrophone(painter, centre, pulse);
    title().draw(painter, QRectF(centre.x() + glyphSize.width() / 2 + titleSpacing, 0, textWidth + 1, height()),
                 Qt::AlignLeft | Qt::AlignVCenter);
}

const TextBlock &MicrophoneAnimationView::title() const
{
    if (!m_title)
        m_title.emplace(AttributedText{{voiceTitle, fonts::bodyM(), palette::Text::primary, Qt::AlignLeft, 1}},
                        TextLimits{.lines = 1});
    return *m_title;
}

}  // namespace kivra
