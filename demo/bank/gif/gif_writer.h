#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>

namespace kivra::bank::gif {

/// One picture of an animation: the palette index of each pixel, row by row, and how long it shows.
struct Frame {
    QByteArray indices;
    int hundredths = 10;  ///< Of a second.
};

/// An animated GIF that loops for ever: each frame covers the whole screen and takes its colours from one table of
/// up to 256, which is filled up with black to a power of two.
QByteArray animation(QSize size, const QList<QRgb> &palette, const QList<Frame> &frames);

}  // namespace kivra::bank::gif
