#include "ui/kit/shadow.h"

#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kivra {

namespace {

/// A Gaussian blur has faded to nothing at twice its radius.
int spreadOf(const Shadow &shadow)
{
    return 2 * shadow.radius + 1;
}

/// The shadow of the smallest rounded square whose middle row and column can be stretched.
QPixmap shadowTile(int corner, int cornerRadius, const Shadow &shadow)
{
    const QString key =
        QString("kivra.shadow.%1.%2.%3.%4").arg(corner).arg(cornerRadius).arg(shadow.radius).arg(shadow.color.rgba());
    QPixmap tile;
    if (QPixmapCache::find(key, &tile))
        return tile;

    const double deviation = std::max(shadow.radius * 0.8, 0.3);
    const double straight = corner + 0.5 - spreadOf(shadow) - cornerRadius;
    // The tile is symmetric about its middle row and column: one quarter is worked out, and mirrored.
    const int side = 2 * corner + 1;
    QImage image(side, side, QImage::Format_ARGB32);
    const QRgb color = shadow.color.rgb();
    const int alpha = shadow.color.alpha();
    for (int y = 0; y <= corner; ++y) {
        auto *top = reinterpret_cast<QRgb *>(image.scanLine(y));
        auto *bottom = reinterpret_cast<QRgb *>(image.scanLine(side - 1 - y));
        for (int x = 0; x <= corner; ++x) {
            const double dx = (corner - x) - straight;
            const double dy = (corner - y) - straight;
            const double distance =
                std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0) - cornerRadius;
            const double cover = std::erfc(distance / (deviation * std::numbers::sqrt2)) / 2;
            const QRgb pixel = (color & RGB_MASK) | (static_cast<QRgb>(qRound(alpha * cover)) << 24);
            top[x] = top[side - 1 - x] = bottom[x] = bottom[side - 1 - x] = pixel;
        }
    }
    tile = QPixmap::fromImage(image);
    QPixmapCache::insert(key, tile);
    return tile;
}

}  // namespace

QMargins Shadow::reach() const
{
    const int spread = spreadOf(*this);
    return {spread - offset.x(), spread - offset.y(), spread + offset.x(), spread + offset.y()};
}

void paintShadow(QPainter &painter, const QRect &caster, int cornerRadius, const Shadow &shadow, bool casterIsOpaque)
{
    const int half = std::min(caster.width(), caster.height()) / 2;
    if (half <= 0)
        return;
    const int radius = std::min(cornerRadius, half);
    const int inset = std::min(radius + shadow.radius, half);
    const int corner = spreadOf(shadow) + inset;
    const QPixmap tile = shadowTile(corner, radius, shadow);

    // The nine pieces of the tile: corners as they are, its middle row and column stretched. A stretched row of one
    // pixel needs no smoothing.
    const QRect target = caster + shadow.reach();
    const int middleWidth = target.width() - 2 * corner, middleHeight = target.height() - 2 * corner;
    const int left = target.left(), top = target.top();
    const int right = target.right() - corner + 1, bottom = target.bottom() - corner + 1;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QRect(left, top, corner, corner), tile, QRect(0, 0, corner, corner));
    painter.drawPixmap(QRect(right, top, corner, corner), tile, QRect(corner + 1, 0, corner, corner));
    painter.drawPixmap(QRect(left, bottom, corner, corner), tile, QRect(0, corner + 1, corner, corner));
    painter.drawPixmap(QRect(right, bottom, corner, corner), tile, QRect(corner + 1, corner + 1, corner, corner));
    if (middleWidth > 0) {
        painter.drawPixmap(QRect(left + corner, top, middleWidth, corner), tile, QRect(corner, 0, 1, corner));
        painter.drawPixmap(QRect(left + corner, bottom, middleWidth, corner), tile,
                           QRect(corner, corner + 1, 1, corner));
    }
    if (middleHeight > 0) {
        painter.drawPixmap(QRect(left, top + corner, corner, middleHeight), tile, QRect(0, corner, corner, 1));
        painter.drawPixmap(QRect(right, top + corner, corner, middleHeight), tile,
                           QRect(corner + 1, corner, corner, 1));
    }
    // The middle lies under the caster unless the offset carries it past a rounded corner.
    const bool middleIsHidden =
        casterIsOpaque && inset >= radius + std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y()));
    if (middleWidth > 0 && middleHeight > 0 && !middleIsHidden)
        painter.drawPixmap(QRect(left + corner, top + corner, middleWidth, middleHeight), tile,
                           QRect(corner, corner, 1, 1));
    painter.restore();
}

}  // namespace kivra
