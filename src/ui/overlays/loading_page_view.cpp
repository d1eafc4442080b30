/*
 * Draws a progress bar and lays it out under an animated picture, centred on the page. The bar's
 * state is one share from 0 to 1, which is set directly or moved step by step by a single
 * animation, and each change asks for a repaint.
 */
#include "ui/overlays/loading_page_view.h"

#include "ui/kit/image_view.h"
#include "ui/kit/stack.h"

#include <QPainter>

namespace kivra {

namespace {

constexpr int barHeight = 6;
constexpr int barWidth = 200;
constexpr Duration stepDuration = 250ms;

}  // namespace

ProgressView::ProgressView(QWidget *parent) : Box(palette::white, 3, parent)
{
    setFixedHeight(barHeight);
    setAccessibleName("載入進度");
}

void ProgressView::setProgress(double progress, bool animated)
{
    if (animated) {
        animateTo(progress, stepDuration);
        return;
    }
    // A move still running would overwrite the new value at its next step.
    m_move.stop();
    m_progress = std::clamp(progress, 0.0, 1.0);
    update();
}

void ProgressView::animateTo(double progress, Duration duration)
{
    // Starts from what is drawn now, so a move that replaces another goes on without a jump. From
    // 0.2 to 0.8, half way through gives 0.2 + 0.6 * 0.5 = 0.5.
    const double from = m_progress;
    const double to = std::clamp(progress, 0.0, 1.0);
    m_move.start(duration, [this, from, to](double share) {
        m_progress = from + (to - from) * share;
        update();
    });
}

void ProgressView::paintEvent(QPaintEvent *event)
{
    Box::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clipping to the rounded outline keeps the square corners of the fill inside the bar. At
    // 0.25, a bar 200 wide is filled for 50.
    painter.setClipPath(outline());
    painter.fillRect(QRectF(0, 0, width() * m_progress, height()), palette::Contents::primary);
}

LoadingPageView::LoadingPageView(QWidget *parent)
    : KeptOverlay(parent), m_loadingImageView(new ImageView), m_progress(new ProgressView)
{
    setBackgroundColor(palette::Contents::window);
    m_loadingImageView->loadGif("kivra_loading");
    m_loadingImageView->setAccessibleName("載入中");
    m_progress->setFixedWidth(barWidth);
    setLayout(column(
        {stretch(), {m_loadingImageView, 0, Qt::AlignHCenter}, gap(24), {m_progress, 0, Qt::AlignHCenter}, stretch()}));
}

}  // namespace kivra
