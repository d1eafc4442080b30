/*
 * Paints a scratch card and gives it out as a still PNG or as a looping GIF. The still shows the
 * card covered; for the animation, scratchAnimation() paints one picture of the prize and one of
 * the coat, and scratchFrame() uncovers the first through the second along a zigzag path.
 * animatedGif() then builds one palette for all the frames, turns each pixel into an index and
 * passes the result to gif::animation(). The helpers paint over one another, so the order of their
 * calls decides what stays visible.
 */
#include "bank/prize_artwork.h"

#include "bank/gif/gif_writer.h"

#include <QBuffer>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kivra::bank {

namespace {

// Every picture here has this size. animatedGif() loops to these numbers and not to each image's
// own, so a frame of another size would not fit.
constexpr int width = 260;
constexpr int height = 180;

// The colours of the chat's own artwork.
constexpr QRgb mint = 0xFFE8F0E8;
constexpr QRgb green = 0xFF34BC6A;
constexpr QRgb deepGreen = 0xFF1E7A47;
constexpr QRgb gold = 0xFFE9C46A;
constexpr QRgb paleGold = 0xFFF2D68E;
constexpr QRgb red = 0xFFEC464A;
constexpr QRgb white = 0xFFFFFFFF;

constexpr int scratchFrames = 24;
constexpr int frameHundredths = 10;
constexpr int holdHundredths = 600;  ///< The prize stays in sight until the draw reports, and after.

// Leaves 18 pixels at the sides and 14 above and below, with its centre at (130, 90). The shapes
// are placed from this rectangle, so moving it moves them too.
const QRectF ticket(18, 14, 224, 152);

void sparkle(QPainter &painter, QPointF centre, double size, QColor colour)
{
    // Each curve between two tips takes the centre as its control point, which pulls the sides
    // inwards and makes a four-pointed star.
    QPainterPath star;
    star.moveTo(centre + QPointF(0, -size));
    star.quadTo(centre, centre + QPointF(size, 0));
    star.quadTo(centre, centre + QPointF(0, size));
    star.quadTo(centre, centre + QPointF(-size, 0));
    star.quadTo(centre, centre + QPointF(0, -size));
    painter.fillPath(star, colour);
}

/// A wrapped box with a bow, its bottom centre at the point.
void giftBox(QPainter &painter, QPointF base, double size)
{
    const double w = size;
    const double h = size * 0.78;
    const QRectF box(base.x() - w / 2, base.y() - h, w, h);
    const QRectF lid(box.left() - w * 0.08, box.top() - h * 0.26, w * 1.16, h * 0.3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(green));
    // Painted from back to front: the box, the shade below the lid, the lid over the box's upper
    // edge, then the ribbon and the bow across both.
    painter.drawRoundedRect(box, 4, 4);
    painter.setBrush(QColor(deepGreen));
    painter.drawRect(QRectF(box.left(), box.top(), w, h * 0.1));
    painter.setBrush(QColor(green).lighter(112));
    painter.drawRoundedRect(lid, 4, 4);
    painter.setBrush(QColor(red));
    painter.drawRect(QRectF(base.x() - w * 0.08, lid.top(), w * 0.16, box.bottom() - lid.top()));
    QPainterPath bow;
    const QPointF knot(base.x(), lid.top());
    // Two loops that both start and end at the knot, mirrored left and right; they take the red
    // brush of the ribbon.
    bow.moveTo(knot);
    bow.cubicTo(knot + QPointF(-w * 0.5, -h * 0.55), knot + QPointF(-w * 0.55, h * 0.05), knot);
    bow.cubicTo(knot + QPointF(w * 0.5, -h * 0.55), knot + QPointF(w * 0.55, h * 0.05), knot);
    painter.drawPath(bow);
}

/// A gold coin seen from the front, with its rim and a shine.
void coin(QPainter &painter, QPointF centre, double radius)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC9, 0x9A, 0x3B));
    // A darker disc a little lower comes first, and the edge of it that the gold leaves bare is
    // the coin's thickness.
    painter.drawEllipse(centre + QPointF(0, radius * 0.12), radius, radius);
    painter.setBrush(QColor(gold));
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(QColor(paleGold));
    painter.drawEllipse(centre, radius * 0.72, radius * 0.72);
    painter.setPen(QPen(QColor(0xC9, 0x9A, 0x3B), radius * 0.16, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(0, -radius * 0.4), centre + QPointF(0, radius * 0.4));
    painter.drawLine(centre + QPointF(-radius * 0.28, -radius * 0.12), centre + QPointF(radius * 0.28, -radius * 0.12));
    painter.drawLine(centre + QPointF(-radius * 0.28, radius * 0.14), centre + QPointF(radius * 0.28, radius * 0.14));
    // The shine is an arc on the upper left: Qt counts in sixteenths of a degree, anticlockwise
    // from three o'clock, so it runs from 100 to 150 degrees. The pen stays set afterwards, and
    // later outlines need their own.
    painter.setPen(QPen(QColor(white), radius * 0.12, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(centre.x() - radius * 0.55, centre.y() - radius * 0.55, radius * 1.1, radius * 1.1),
                    100 * 16, 50 * 16);
}

QImage canvas()
{
    // This format lets paletteFor() and animatedGif() read the lines as QRgb. A new QImage holds
    // undefined pixels, so the fill is needed for the corners that the ticket leaves bare.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(white);
    return image;
}

/// The ground that every picture stands on: the ticket's mint face with its notched sides.
void ticketFace(QPainter &painter)
{
    QPainterPath face;
    face.addRoundedRect(ticket, 16, 16);
    QPainterPath notches;
    notches.addEllipse(QPointF(ticket.left(), ticket.center().y()), 11, 11);
    notches.addEllipse(QPointF(ticket.right(), ticket.center().y()), 11, 11);
    painter.fillPath(face.subtracted(notches), QColor(mint));
}

/// What the card hides: a prize of coins and a gift, in a burst of light.
void prize(QPainter &painter)
{
    ticketFace(painter);
    const QPointF centre = ticket.center() + QPointF(0, 4);
    painter.setPen(Qt::NoPen);
    for (int ray = 0; ray < 12; ++ray) {
        // Twelve beams, 30 degrees apart and 0.24 radians wide. They are cut to the ticket less 6
        // pixels, as an upright beam of 120 would run past the edge, which is 80 above the centre.
        const double angle = ray * std::numbers::pi / 6;
        QPainterPath beam;
        beam.moveTo(centre);
        beam.lineTo(centre + QPointF(std::cos(angle - 0.12), std::sin(angle - 0.12)) * 120);
        beam.lineTo(centre + QPointF(std::cos(angle + 0.12), std::sin(angle + 0.12)) * 120);
        beam.closeSubpath();
        painter.fillPath(beam.intersected([] {
            QPainterPath inside;
            inside.addRoundedRect(ticket.adjusted(6, 6, -6, -6), 12, 12);
            return inside;
        }()),
                         QColor(paleGold).lighter(108));
    }
    painter.setBrush(QColor(white));
    painter.drawEllipse(centre, 48, 48);
    giftBox(painter, centre + QPointF(-14, 34), 52);
    coin(painter, centre + QPointF(30, 18), 17);
    coin(painter, centre + QPointF(42, -4), 13);
    sparkle(painter, centre + QPointF(-70, -38), 8, gold);
    sparkle(painter, centre + QPointF(74, -44), 6, gold);
    sparkle(painter, centre + QPointF(66, 44), 5, red);
    sparkle(painter, centre + QPointF(-64, 46), 5, green);
}

/// The coat over the prize: green with gold stars and the hint of where to scratch.
void coat(QPainter &painter)
{
    QPainterPath face;
    face.addRoundedRect(ticket.adjusted(12, 12, -12, -12), 12, 12);
    painter.fillPath(face, QColor(green));
    painter.save();
    // The grid of stars is larger than the coat: the ninth column starts at x = 246, while the
    // coat ends at 230. The clip cuts those off, and restore() lifts it again for whatever is
    // drawn next, such as the sparkles outside the coat.
    painter.setClipPath(face);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 9; ++column) {
            // Odd rows shift by 13, half of the step of 26, so the stars are staggered.
            const QPointF at(ticket.left() + 20 + column * 26 + (row % 2) * 13, ticket.top() + 24 + row * 24);
            sparkle(painter, at, row % 2 == column % 3 ? 5 : 3, QColor(deepGreen));
        }
    }
    painter.restore();
    painter.setPen(QPen(QColor(paleGold), 3, Qt::DashLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ticket.adjusted(22, 22, -22, -22), 8, 8);
}

/// The path that the coin scratches along: left and right, downwards, as a hand does.
QPointF scratchPoint(double along)
{
    constexpr int strokes = 5;
    const double stroke = std::clamp(along, 0.0, 1.0) * strokes;
    // At the very end `stroke` is 5, which would start a sixth stroke; the limit keeps it at the
    // end of the fifth.
    const int index = std::min(static_cast<int>(stroke), strokes - 1);
    const double within = stroke - index;
    const QRectF area = ticket.adjusted(30, 26, -30, -26);
    // Even strokes run to the right and odd ones back, so each starts where the last one ended. At
    // 0.3 the second stroke is half done: x is 130 and y is 70.
    const double x = index % 2 == 0 ? area.left() + within * area.width() : area.right() - within * area.width();
    const double y = area.top() + (index + within) / strokes * area.height();
    return {x, y};
}

QImage scratchFrame(const QImage &revealed, const QImage &coated, double scratched)
{
    QImage frame = coated;
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath scratches;
    // The whole path has 120 segments, 24 a stroke, and a shorter one has its share, so the
    // spacing stays about the same from frame to frame.
    const int steps = std::max(1, static_cast<int>(scratched * 120));
    scratches.moveTo(scratchPoint(0));
    for (int step = 1; step <= steps; ++step)
        scratches.lineTo(scratchPoint(scratched * step / steps));
    QPainterPathStroker stroker;
    stroker.setWidth(44);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Only the area under a round brush 44 wide lets the prize through. Each stroke drops by 20,
    // so neighbouring strokes overlap.
    painter.setClipPath(stroker.createStroke(scratches));
    painter.drawImage(0, 0, revealed);
    // The coin lies partly over the coat still in place, so the clip has to go before it is drawn.
    painter.setClipping(false);
    if (scratched < 1)
        coin(painter, scratchPoint(scratched) + QPointF(10, -10), 16);
    return frame;
}

/// Up to 256 colours that stand for all those of the frames, each the mean of a bucket of alike colours.
QList<QRgb> paletteFor(const QList<QImage> &frames)
{
    struct Bucket {
        qint64 count = 0, r = 0, g = 0, b = 0;
    };
    QHash<int, Bucket> buckets;
    const auto key = [](QRgb colour) {
        // Keeps the top five bits of each channel, so colours that differ only in the lower three
        // share a bucket: 0x34BC6A and 0x37BF6F both give 6893.
        return (qRed(colour) >> 3) << 10 | (qGreen(colour) >> 3) << 5 | qBlue(colour) >> 3;
    };
    for (const QImage &frame : frames) {
        for (int y = 0; y < frame.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                Bucket &bucket = buckets[key(line[x])];
                ++bucket.count;
                bucket.r += qRed(line[x]);
                bucket.g += qGreen(line[x]);
                bucket.b += qBlue(line[x]);
            }
        }
    }
    QList<Bucket> ranked = buckets.values();
    // The buckets with the most pixels come first, so when there are more than 256 the rarest
    // colours are dropped and later drawn in their nearest neighbour.
    std::ranges::sort(ranked, std::greater{}, &Bucket::count);
    QList<QRgb> palette;
    for (const Bucket &bucket : ranked.mid(0, 256)) {
        palette << qRgb(static_cast<int>(bucket.r / bucket.count), static_cast<int>(bucket.g / bucket.count),
                        static_cast<int>(bucket.b / bucket.count));
    }
    return palette;
}

/// An animated GIF that loops, each frame shown for its own time, in hundredths of a second.
QByteArray animatedGif(const QList<QImage> &frames, const QList<int> &delays)
{
    const QList<QRgb> palette = paletteFor(frames);
    // Remembers the answer for each colour, so the search through the palette runs once for a
    // colour and not once for each pixel.
    QHash<QRgb, uchar> nearest;
    const auto indexOf = [&](QRgb colour) {
        const auto known = nearest.constFind(colour);
        if (known != nearest.cend())
            return *known;
        const auto distance = [&](QRgb other) {
            const int r = qRed(colour) - qRed(other);
            const int g = qGreen(colour) - qGreen(other);
            const int b = qBlue(colour) - qBlue(other);
            // A weighted squared distance: a difference in green counts most and one in blue
            // least, roughly as the eye sees them.
            return 3 * r * r + 4 * g * g + 2 * b * b;
        };
        const auto best = std::ranges::min_element(palette, {}, distance);
        // Fits one byte because paletteFor() returns at most 256 colours.
        const auto index = static_cast<uchar>(best - palette.begin());
        nearest.insert(colour, index);
        return index;
    };
    QList<gif::Frame> indexed;
    for (qsizetype at = 0; at < frames.size(); ++at) {
        const QImage &frame = frames[at];
        QByteArray indices;
        indices.reserve(qsizetype{width} * height);
        for (int y = 0; y < height; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = 0; x < width; ++x)
                indices.append(static_cast<char>(indexOf(line[x] | 0xFF000000)));
        }
        // The other fields keep their defaults, so each frame covers the whole screen and needs
        // nothing of the one before. A missing delay becomes frameHundredths.
        indexed.append({indices, delays.value(at, frameHundredths)});
    }
    return gif::animation({width, height}, palette, indexed);
}

QImage revealedPicture(const QString &prizeName)
{
    QImage image = canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    prize(painter);
    if (!prizeName.isEmpty()) {
        // What was won, on a ribbon across the foot of the ticket.
        const QRectF ribbon(ticket.left() + 30, ticket.bottom() - 33, ticket.width() - 60, 26);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(white));
        painter.drawRoundedRect(ribbon, 13, 13);
        QFont font("Noto Sans CJK TC");
        font.setPixelSize(15);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(QColor(green));
        painter.drawText(ribbon, Qt::AlignCenter, prizeName);
    }
    return image;
}

}  // namespace

QByteArray prizePicture()
{
    QImage image = canvas();
    {
        // The block ends the painter before the image is encoded, as a QImage should not be read
        // while it is still being painted on.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        ticketFace(painter);
        coat(painter);
        coin(painter, ticket.center() + QPointF(70, 36), 20);
        sparkle(painter, ticket.topLeft() + QPointF(10, 8), 8, gold);
        sparkle(painter, ticket.bottomRight() + QPointF(-8, -6), 6, gold);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray scratchAnimation(const QString &prizeName)
{
    const QImage revealed = revealedPicture(prizeName);
    QImage coated = canvas();
    {
        QPainter painter(&coated);
        painter.setRenderHint(QPainter::Antialiasing);
        ticketFace(painter);
        coat(painter);
    }
    QList<QImage> frames;
    QList<int> delays;
    // Both ends count, so there are 25 frames from 0 to 1, or 2.5 seconds. With the 6 seconds of
    // the last picture, one round takes 8.5.
    for (int frame = 0; frame <= scratchFrames; ++frame) {
        frames << scratchFrame(revealed, coated, static_cast<double>(frame) / scratchFrames);
        delays << frameHundredths;
    }
    // The finished scratch still leaves scraps of the coat, for instance at its upper right
    // corner, so the clean prize picture follows as a frame of its own.
    frames << revealed;
    delays << holdHundredths;
    return animatedGif(frames, delays);
}

}  // namespace kivra::bank
