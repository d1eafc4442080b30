/// What a person would call broken in a picture of a window: texts that run into each other, out of the view that
/// holds them or over artwork, and sheets, cards or pages that show nothing.
#pragma once

#include <QImage>
#include <QRectF>
#include <QStringList>

class QWidget;

namespace kivra::test {

/// One text or picture as it was painted, in the coordinates of the window's picture.
struct PaintedItem {
    enum class Kind { text, artwork, opaqueFill };
    Kind kind = Kind::text;
    QString text;                ///< For text: what was drawn. For artwork: the name of the image, when it has one.
    QRectF area;                 ///< Where it landed, cut to what its view lets show.
    QRectF whole;                ///< Where it would land if nothing cut it.
    QRectF clip;                 ///< What the painter let through, when it clipped; null when it did not.
    double baseline = 0;         ///< For text.
    bool isRightToLeft = false;  ///< For text: its glyphs were set from right to left, its last character leftmost.
    QList<QRectF> freeRoom;      ///< For named artwork: the places that it leaves free for text.
    const QWidget *view = nullptr;
    const QWidget *overlay = nullptr;  ///< The overlay that holds it, as a banner over the chat, if one does.
    int order = 0;                     ///< Paint order: later items cover earlier ones.
};

/// Everything that the visible views below the root paint, by asking each to paint itself alone.
QList<PaintedItem> paintedItems(QWidget *root);

/// Each line of text that the visible views below the root draw, as it reads on the screen from left to right,
/// without spaces and the marks that draw nothing: what a person would copy down from the picture.
QStringList drawnLines(QWidget *root);

/// What is wrong with the picture of the root, one line per fault; empty when nothing is.
QStringList pictureFaults(QWidget *root, const QImage &picture);

}  // namespace kivra::test
