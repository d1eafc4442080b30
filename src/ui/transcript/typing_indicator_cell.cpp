#include "ui/transcript/typing_indicator_cell.h"

#include <QPainter>
#include <QtMath>

namespace kivra {

namespace {

constexpr Duration cycleDuration = 1200ms;
constexpr double dotDiameter = 8;
constexpr double dotSpacing = 6;
constexpr double rise = 4;

}  // namespace

TypingIndicatorView::TypingIndicatorView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(u"正在輸入"_qs);
}

void TypingIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double total = 3 * dotDiameter + 2 * dotSpacing;
    const QPointF start((width() - total) / 2, (height() - dotDiameter) / 2);
    for (int dot = 0; dot < 3; ++dot) {
        // Each dot has its turn in the first two thirds of the cycle, a third apart from the one before it.
        const double local = std::clamp((m_phase - dot / 4.5) * 1.5, 0.0, 1.0);
        const double lift = std::sin(local * M_PI);
        QColor color = palette::Contents::primary;
        color.setAlphaF(0.35 + 0.65 * lift);
        painter.setBrush(color);
        painter.drawEllipse(
            QRectF(start + QPointF(dot * (dotDiameter + dotSpacing), -rise * lift), QSizeF(dotDiameter, dotDiameter)));
    }
}

void TypingIndicatorView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runCycle();
}

void TypingIndicatorView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_cycle.stop();
}

void TypingIndicatorView::runCycle()
{
    m_cycle.start(
        cycleDuration,
        [this](double progress) {
            m_phase = progress;
            update();
        },
        [this] {
            if (m_phase >= 1 && isVisible())  // Not when it was stopped or replaced.
                defer(this, [this] { runCycle(); });
        },
        QEasingCurve::Linear);
}

TypingIndicatorCell::TypingIndicatorCell(QWidget *parent)
    : BaseChatViewCell(parent), m_indicatorView(new TypingIndicatorView(containerView()))
{}

void TypingIndicatorCell::apply(const BaseMessageAttributes &attributes)
{
    m_indicatorView->setGeometry(QRect(QPoint(), attributes.messageSize.toSize()));
}

}  // namespace kivra
