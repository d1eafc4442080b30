/*
 * Works out the shape of a view and paints its fill, border and shadows. The setters store a value
 * and ask for a repaint, and a paint event then runs through paintSurface(), which builds its
 * shapes with roundedPath() or fills the dirty rectangle directly. A shadow belongs to one view
 * but is painted by an ancestor that is a ground, so a change of shadow, place or visibility is
 * sent up to that ancestor. When the ground paints, it walks down its descendants and draws the
 * shadows it finds.
 */
#include "ui/kit/box.h"

#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kivra {

namespace {

/// No shadow reaches further than this.
constexpr QMargins shadowReach{48, 48, 48, 48};

/// The corners' width: no more than the shorter side, so that a capsule's ends are half circles.
double cornerDiameter(const QRectF &rect, double radius)
{
    // With the capsule radius of 10000, a view 40 wide and 20 high gets min(20000, 40, 20) = 20, a
    // half circle of radius 10 at either end.
    return std::min({2 * radius, rect.width(), rect.height()});
}

/// How much of the pixel with this centre lies inside roundedPath(rect, radius, corners), from 0 to 1: its distance
/// inside the edge plus half a pixel, which smooths the edge as antialiasing does.
double coverage(QPointF centre, const QRectF &rect, double radius, Corners corners)
{
    // The distance to the nearest straight edge, negative outside. A centre half a pixel in counts
    // as fully covered, and one right on the edge as half covered.
    double inside = std::min(
        {centre.x() - rect.left(), rect.right() - centre.x(), centre.y() - rect.top(), rect.bottom() - centre.y()});
    // The radius must already be at most half the shorter side, as cutToOutline() ensures. A
    // larger one would make the left and right zones overlap and pick the wrong corner.
    const bool isLeft = centre.x()<rect.left() + radius, isRight = centre.x()> rect.right() - radius;
    const bool isTop = centre.y()<rect.top() + radius, isBottom = centre.y()> rect.bottom() - radius;
    const Corner corner =
        isTop ? (isLeft ? Corner::topLeft : Corner::topRight) : (isLeft ? Corner::bottomLeft : Corner::bottomRight);
    // Away from the corner zones the value of `corner` means nothing, so both directions are
    // tested before it is used. A corner that is not rounded keeps its straight edges.
    if ((isLeft || isRight) && (isTop || isBottom) && corners.testFlag(corner)) {
        const QPointF middle(isLeft ? rect.left() + radius : rect.right() - radius,
                             isTop ? rect.top() + radius : rect.bottom() - radius);
        // With radius 8, the pixel centred at (0.5, 0.5) is about 10.6 from the middle of the arc,
        // so it lies 2.6 outside and gets no coverage.
        inside = std::min(inside, radius - std::hypot(centre.x() - middle.x(), centre.y() - middle.y()));
    }
    return std::clamp(inside + 0.5, 0.0, 1.0);
}

/// A premultiplied pixel with this share of it left.
QRgb scaled(QRgb pixel, double share)
{
    if (share >= 1)
        return pixel;
    const auto part = [share](int channel) { return int(std::lround(channel * share)); };
    // Colour and alpha shrink together because the pixel is premultiplied: a colour channel must
    // not exceed its alpha.
    return share <= 0 ? 0 : qRgba(part(qRed(pixel)), part(qGreen(pixel)), part(qBlue(pixel)), part(qAlpha(pixel)));
}

}  // namespace

void fillRect(QPainter &painter, const QRect &rect, const QColor &color)
{
    constexpr int band = 64;
    if (color.alpha() == 255) {
        painter.fillRect(rect, color);  // A plain copy, which Qt does here.
        return;
    }
    // QRect::bottom() is the last row inside, hence the + 1. A fill of 200 rows goes out as 64,
    // 64, 64 and 8, and an empty rectangle runs no band.
    for (int top = rect.top(); top <= rect.bottom(); top += band)
        painter.fillRect(QRect(rect.left(), top, rect.width(), std::min(band, rect.bottom() + 1 - top)), color);
}

QPainterPath roundedPath(const QRectF &rect, double radius, Corners corners)
{
    const double diameter = cornerDiameter(rect, radius);
    const auto side = [&](Corner corner) { return corners.testFlag(corner) ? diameter : 0.0; };
    const double topLeft = side(Corner::topLeft), topRight = side(Corner::topRight);
    const double bottomLeft = side(Corner::bottomLeft), bottomRight = side(Corner::bottomRight);

    // The path runs clockwise from the left edge, just below the top left corner. Qt measures
    // angles anticlockwise from three o'clock, so the sweeps are negative. A square corner has an
    // arc box of size zero, and the straight lines simply meet there.
    QPainterPath path(QPointF(rect.left(), rect.top() + topLeft / 2));
    path.arcTo(rect.left(), rect.top(), topLeft, topLeft, 180, -90);
    path.lineTo(rect.right() - topRight / 2, rect.top());
    path.arcTo(rect.right() - topRight, rect.top(), topRight, topRight, 90, -90);
    path.lineTo(rect.right(), rect.bottom() - bottomRight / 2);
    path.arcTo(rect.right() - bottomRight, rect.bottom() - bottomRight, bottomRight, bottomRight, 0, -90);
    path.lineTo(rect.left() + bottomLeft / 2, rect.bottom());
    path.arcTo(rect.left(), rect.bottom() - bottomLeft, bottomLeft, bottomLeft, 270, -90);
    path.closeSubpath();
    return path;
}

void Surface::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    updateCover();
    m_widget.update();
}

void Surface::setBorder(const QColor &color, double width)
{
    m_borderColor = color;
    m_borderWidth = width;
    m_widget.update();
}

void Surface::round(Corners corners, int cornerRadius)
{
    m_corners = corners;
    m_cornerRadius = cornerRadius;
    updateCover();
    m_widget.update();
}

void Surface::coversWhenFilled()
{
    m_coversWhenFilled = true;
    updateCover();
}

void Surface::updateCover()
{
    // The attribute promises Qt that the view paints all of its pixels. A translucent fill or a
    // round corner would break that promise and leave stale pixels showing, so both the colour and
    // the radius setter come through here.
    if (m_coversWhenFilled)
        m_widget.setAttribute(Qt::WA_OpaquePaintEvent, m_backgroundColor.alpha() == 255 && m_cornerRadius == 0);
}

void Surface::setShadow(const std::optional<Shadow> &shadow)
{
    m_shadow = shadow;
    // The whole ground is repainted, since the old shadow may have reached further than the new
    // one, or there may be no new one to measure.
    updateGround();
}

QPainterPath Surface::outline(double inset) const
{
    const QRectF frame = QRectF(m_widget.rect()).adjusted(inset, inset, -inset, -inset);
    // The radius shrinks with the frame, so that the inner line stays parallel to the edge: radius
    // 8 at inset 0.5 becomes 7.5. It stops at 0 when the inset is larger than the radius.
    return roundedPath(frame, std::max(m_cornerRadius - inset, 0.0), m_corners);
}

QImage Surface::cutToOutline(const QImage &picture, const QRect &frame) const
{
    // The result covers this part alone, so it has to be drawn at the top left of this
    // intersection, which differs from that of `frame` when the picture sticks out of the view.
    const QRect shown = frame.intersected(m_widget.rect());
    if (shown.isEmpty() || picture.isNull())
        return {};
    const double ratio = picture.devicePixelRatio();
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRectF bounds(QPointF(), QSizeF(m_widget.size()) * ratio);  // The outline, in the picture's pixels.
    // coverage() does not limit the radius itself, so a capsule's is brought down to half the
    // shorter side before it is scaled.
    const double radius = cornerDiameter(QRectF(m_widget.rect()), m_cornerRadius) / 2 * ratio;
    // `origin` places the result within the view and `offset` within the picture. For a frame at x
    // = -10 and a ratio of 2, the origin is 0 and the offset is 20.
    const QPoint origin = (QPointF(shown.topLeft()) * ratio).toPoint();
    const QPoint offset = (QPointF(shown.topLeft() - frame.topLeft()) * ratio).toPoint();
    QImage result(shown.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < result.height(); ++y) {
        auto *into = reinterpret_cast<QRgb *>(result.scanLine(y));
        const int sourceY = y + offset.y();
        // Rounding, or a picture smaller than its frame, can lead past the source. Such pixels
        // become transparent instead of being read out of bounds.
        const auto *from = sourceY >= 0 && sourceY < source.height()
                               ? reinterpret_cast<const QRgb *>(source.constScanLine(sourceY))
                               : nullptr;
        for (int x = 0; x < result.width(); ++x) {
            const int sourceX = x + offset.x();
            const QRgb pixel = from && sourceX >= 0 && sourceX < source.width() ? from[sourceX] : 0;
            const QPointF centre(origin.x() + x + 0.5, origin.y() + y + 0.5);
            into[x] = scaled(pixel, coverage(centre, bounds, radius, m_corners));
        }
    }
    result.setDevicePixelRatio(ratio);
    return result;
}

void Surface::paintSurface(QPainter &painter, const QRect &dirty, const std::optional<QColor> &fill) const
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QColor color = fill.value_or(m_backgroundColor);
    // A round fill needs the whole outline, while a square one needs no more than the dirty part.
    if (color.alpha() > 0 && m_cornerRadius > 0)
        painter.fillPath(outline(), color);
    else if (color.alpha() > 0)
        fillRect(painter, dirty, color);
    // A stroke lies half on either side of its path. Moving the path in by half the width keeps
    // the border inside the view: a width of 2 covers 0 to 2 from the edge.
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0)
        painter.strokePath(outline(m_borderWidth / 2), QPen(m_borderColor, m_borderWidth));
    // Shadows come last, over this view's own fill. Qt paints child widgets after their parent, so
    // the views that cast them still end up on top.
    if (isGround())
        paintShadowsIn(m_widget, {}, painter, dirty);
}

void Surface::paintShadowsIn(const QWidget &container, QPoint origin, QPainter &painter, const QRect &dirty)
{
    for (QObject *object : container.children()) {
        const auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isHidden())
            continue;
        // `origin` is the container's top left in the ground's coordinates. A child at (5, 5) in a
        // container at (10, 20) is therefore at (15, 25).
        const QRect frame = child->geometry().translated(origin);
        // This skips the child with everything inside it, so nothing deeper is searched. A child
        // wholly outside its container cannot be seen and casts nothing.
        if (!(frame + shadowReach).intersects(dirty) || !child->geometry().intersects(container.rect()))
            continue;
        const auto *surface = dynamic_cast<const Surface *>(child);
        if (surface && surface->m_shadow) {
            // A view that fades in or out casts as faint a shadow: its shadow never shows before the view does.
            const auto *fade = qobject_cast<const QGraphicsOpacityEffect *>(child->graphicsEffect());
            const double opacity = fade && fade->isEnabled() ? fade->opacity() : 1.0;
            painter.save();
            painter.setOpacity(painter.opacity() * opacity);
            paintShadow(painter, frame, surface->m_cornerRadius, *surface->m_shadow,
                        surface->m_backgroundColor.alpha() == 255 && opacity >= 1);
            painter.restore();
        }
        // A nested ground paints the shadows of its own descendants, and going into it here would
        // draw them twice.
        if (!surface || !surface->isGround())
            paintShadowsIn(*child, frame.topLeft(), painter, dirty);
    }
}

QRect Surface::frameWithShadow() const
{
    return m_shadow ? m_widget.geometry() + m_shadow->reach() : m_widget.geometry();
}

void Surface::updateShadow() const
{
    if (!m_shadow)
        return;
    // The search starts at the parent, because a view's shadow falls outside the view itself. If
    // no ancestor is a ground, nothing is repainted.
    for (QWidget *ancestor = m_widget.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (const auto *surface = dynamic_cast<const Surface *>(ancestor); surface && surface->isGround()) {
            // The frame is in the parent's coordinates, so it is moved by the parent's position
            // within the ground, which is (0, 0) when the parent is the ground.
            ancestor->update(frameWithShadow().translated(m_widget.parentWidget()->mapTo(ancestor, QPoint())));
            return;
        }
    }
}

void Surface::updateGround() const
{
    for (QWidget *ancestor = m_widget.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (const auto *surface = dynamic_cast<const Surface *>(ancestor); surface && surface->isGround()) {
            // The view's former place is not known here, so the whole ground is repainted to clear
            // the shadow it left there.
            ancestor->update();
            return;
        }
    }
}

void Surface::noteEvent(const QEvent &event) const
{
    const QEvent::Type type = event.type();
    if (m_shadow && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide))
        updateGround();
}

// The delegated constructor calls coversWhenFilled() first, so these setters already update the
// opaque attribute.
Box::Box(const QColor &backgroundColor, int cornerRadius, QWidget *parent) : Box(parent)
{
    setBackgroundColor(backgroundColor);
    setCornerRadius(cornerRadius);
}

void Box::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintSurface(painter, event->rect());
}

Box *separator(const QColor &color, int thickness)
{
    auto *line = new Box(color);
    line->setFixedHeight(thickness);
    return line;
}

void DashedLine::makeDashedBorderLine(bool isSolid)
{
    m_isSolid = isSolid;
    update();
}

void DashedLine::paintEvent(QPaintEvent *)
{
    // Flat caps keep the dashes at exactly 4 pixels with gaps of 2; square caps would lengthen
    // each dash into its gaps.
    QPen pen(m_isSolid ? palette::Annotation::solidLine : palette::Annotation::dashLine, 1, Qt::SolidLine, Qt::FlatCap);
    if (!m_isSolid)
        pen.setDashPattern({4, 2});
    const int row = m_isSolid ? height() - 1 : height() / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    // The half pixel puts the line on the centre of its row, so that antialiasing does not smear
    // it over two. At a height of 10, the solid line fills row 9 and the dashed one row 5.
    painter.drawLine(QLineF(0, row + 0.5, width(), row + 0.5));
}

}  // namespace kivra
