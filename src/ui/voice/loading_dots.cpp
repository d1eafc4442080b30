/*
 * Paints three dots whose size and opacity follow one shared phase counter. A timer that runs from
 * show to hide advances the counter and asks for a repaint; painting only reads it.
 */
#include "ui/voice/loading_dots.h"

#include "ui/kit/palette.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace kivra {

namespace {

// Twelve steps of 120 ms make a full turn in 1.44 s.
constexpr int phases = 12;

}  // namespace

LoadingDots::LoadingDots(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LoadingDots::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.startRepeating(step, [this] {
        m_phase = (m_phase + 1) % phases;
        update();
    });
}

void LoadingDots::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void LoadingDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double gap = width() / 3.0;
    for (int dot = 0; dot < 3; ++dot) {
        // Each dot swells a third of a turn after the one before it.
        const double turn = 2 * std::numbers::pi * (m_phase / double(phases) - dot / 3.0);
        // Runs from 0 to 1: at phase 3 the first dot's sine is 1, so it is opaque and its radius
        // is 0.32 of the gap.
        const double swell = 0.5 + 0.5 * std::sin(turn);
        QColor color = palette::Contents::primary;
        color.setAlphaF(0.35 + 0.65 * swell);
        painter.setBrush(color);
        const double radius = gap * (0.22 + 0.1 * swell);
        painter.drawEllipse(QPointF(gap * (dot + 0.5), height() / 2.0), radius, radius);
    }
}

}  // namespace kivra
