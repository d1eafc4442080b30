#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QRgb>
#include <QSize>

namespace kivra::bank::gif {

/// One picture of an animation: the palette index of each pixel, row by row, and how long it shows.
struct Frame {
    QByteArray indices;
    int hundredths = 10;   ///< Of a second.
    QRect area;            ///< Where it lies on the screen, which it may pass; the whole screen when empty.
    int transparent = -1;  ///< The index that leaves what lies below showing, if any.
    int disposal = 0;      ///< What becomes of it before the next: 2 clears its area, 3 puts back what it covered.
    bool interlaced = false;
    QList<QRgb> palette;  ///< Its own colours, in place of the screen's.
};

/// An animated GIF that loops for ever: each frame takes its colours from one table of up to 256, or its own, which
/// is filled up with black to a power of two.
QByteArray animation(QSize size, const QList<QRgb> &palette, const QList<Frame> &frames);

/// What a hostile server sends: an animation on a screen of `screen` whose first frame is one pixel, and whose `frames`
/// - 1 others are `side` pixels a side, each of one colour in its own place, all asking to be shown as fast as can be.
/// A few kilobytes on the line, however large the screen.
QByteArray fromOnePixel(QSize screen, int frames, int side);

}  // namespace kivra::bank::gif
