#pragma once

#include "platform/cache_manager.h"

#include <QImage>
#include <QPixmap>

#include <optional>

namespace kivra {

/// A picture: vector artwork, a bitmap or an animated GIF. Cheap to copy; null by default.
class Image {
public:
    Image() = default;
    Image(const QImage &bitmap) : m_bitmap{bitmap, {}} {}
    Image(CachedImage decoded) : m_bitmap(std::move(decoded)) {}

    /// Looks a name up among the files below `resources/images`, without folder or extension. The name is never made
    /// into a path, so it may come from the server. An unknown name gives a null image and a console line.
    static Image named(const QString &name);
    static bool exists(const QString &name);

    /// The largest picture that decode() takes, in pixels on either side. The largest phone's screen is 1290 × 2796
    /// pixels; a picture of more than this shows nothing more there, and its pixels would take more than 64 MB.
    static constexpr int largestSide = 4096;

    /// Decodes a PNG, JPEG or GIF that is no larger than `largestSide` either way; nothing for a larger one, which is
    /// refused before its pixels are read. A picture larger than it needs to be to cover `shown` pixels is decoded
    /// at that smaller size, and keeps its own size in points. It may be called on any thread.
    static std::optional<CachedImage> decode(const QByteArray &bytes, QSize shown = {});

    /// The size in pixels that a picture of `stated` pixels is decoded at to cover `shown`: never larger.
    static QSize decodedSize(QSize stated, QSize shown);

    bool isNull() const { return m_vectorPath.isEmpty() && m_bitmap.still.isNull(); }

    /// Empty unless it came from named().
    const QString &name() const { return m_name; }

    /// In points.
    QSize size() const;

    /// The places that vector artwork leaves free for text laid over it, as shares of its size: its elements whose
    /// id begins with "text-room". Empty for a bitmap, and for artwork that nothing is meant to be written on.
    QList<QRectF> freeRoom() const;

    /// The GIF, when the image moves.
    const QByteArray &animation() const { return m_bitmap.animation; }

    /// The same shape in one colour.
    Image tinted(const QColor &color) const;

    /// What tells this picture from another, however many copies of it there are: its artwork, pixels and tint.
    QString identity() const;

    /// Drawn afresh for that size and scale factor, so that it is sharp; then served from a cache.
    QPixmap pixmap(QSize size, double devicePixelRatio) const;

    /// Stretches the image over the rectangle.
    void draw(QPainter &painter, const QRect &target) const;

private:
    QString m_name;
    QString m_vectorPath;
    CachedImage m_bitmap;
    std::optional<QColor> m_tint;
};

/// The image at another width, in proportion.
QImage resizeImage(const QImage &image, int newWidth);

}  // namespace kivra
