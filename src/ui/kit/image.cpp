/*
 * Turns resource names and fetched bytes into pictures, and pictures into pixmaps at the size and
 * scale asked for. Bitmaps and GIFs are decoded up front through decode(), while an SVG is kept as
 * a path and read when it is measured or drawn; an empty vector path sends the methods to their
 * bitmap branch. Drawing goes through pixmap(), which keys Qt's pixmap cache on identity(), so
 * whatever changes the pixels must show in that key. The tables of loaded images and SVG sizes are
 * shared by the whole process and have no lock.
 */
#include "ui/kit/image.h"

#include "base/console.h"
#include "ui/kit/gif_frames.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace kivra {

namespace {

/// Each image's name and its path among the resources, as the build found them.
const QHash<QString, QString> &catalogue()
{
    static const QHash<QString, QString> paths{
#include "image_catalogue.inc"
    };
    return paths;
}

/// Its size in points stays what the picture states, as layouts read it.
void keepStatedSize(QImage &decoded, QSize stated)
{
    if (decoded.size() != stated)
        decoded.setDevicePixelRatio(double(std::max(stated.width(), stated.height())) /
                                    std::max(decoded.width(), decoded.height()));
}

/// Its first frame, at the size shown. Every frame is drawn on the screen that the GIF's own header states, so it is
/// that screen that counts, however small the first frame says it is.
std::optional<CachedImage> decodeGif(const QByteArray &bytes, QSize shown)
{
    GifFrames frames(bytes, shown);
    const QSize stated = frames.screen();
    if (!stated.isValid())
        return std::nullopt;
    QImage still = frames.next().image;
    if (still.isNull())
        return std::nullopt;
    keepStatedSize(still, stated);
    return CachedImage{still, bytes, still.size() != stated ? shown : QSize()};
}

}  // namespace

Image Image::named(const QString &name)
{
    static QHash<QString, Image> loaded;
    // Checked before the table is touched: loaded[name] inserts an entry, so unknown names would
    // otherwise pile up in it.
    if (!exists(name)) {
        if (!name.isEmpty())
            console::log("No image is named " + name.left(80));
        return {};
    }
    Image &image = loaded[name];
    // An entry stays null when its bitmap could not be opened or decoded, so the next call tries
    // again. An SVG counts as loaded by its path alone.
    if (image.isNull()) {
        image.m_name = name;
        if (QFile file(catalogue().value(name)); file.fileName().endsWith(".svg")) {
            image.m_vectorPath = file.fileName();  // Read when it is first drawn or measured.
        } else if (file.open(QIODevice::ReadOnly)) {
            image.m_bitmap = decode(file.readAll()).value_or(CachedImage());
        }
    }
    return image;
}

bool Image::exists(const QString &name)
{
    return catalogue().contains(name);
}

QSize Image::decodedSize(QSize stated, QSize shown)
{
    if (shown.isEmpty() || stated.isEmpty())
        return stated;
    // The larger ratio wins, so that both sides are covered: 4000 × 3000 shown at 400 × 400 gives
    // max(0.1, 0.133) and is decoded at 533 × 400.
    const double scale = std::max(double(shown.width()) / stated.width(), double(shown.height()) / stated.height());
    return scale >= 1 ? stated : (QSizeF(stated) * scale).toSize().expandedTo({1, 1});
}

std::optional<CachedImage> Image::decode(const QByteArray &bytes, QSize shown)
{
    // Bitmaps only: an SVG from outside could draw local files into itself.
    static const QByteArrayList formats{"png", "jpeg", "gif", "bmp", "webp"};
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Found from the bytes, as the reader is given no file name or format. Unrecognised content
    // yields an empty format, which the list does not hold.
    const QByteArray format = reader.format();
    if (!formats.contains(format))
        return std::nullopt;
    // GIFs leave before the side check below: GifFrames::screen() is invalid for a screen beyond
    // the limit, and decodeGif() stops at that.
    if (format == "gif")
        return decodeGif(bytes, shown);
    // The size that the header states, before a pixel is read.
    const QSize stated = reader.size();
    if (!stated.isValid() || stated.width() > largestSide || stated.height() > largestSide)
        return std::nullopt;
    // A picture of 4,096 pixels a side takes 64 MB decoded, while a row shows it with a hundredth of that.
    const QSize decoded = decodedSize(stated, shown);
    if (decoded != stated)
        reader.setScaledSize(decoded);
    QImage still = reader.read();
    if (still.isNull())
        return std::nullopt;
    keepStatedSize(still, stated);
    // The size shown is recorded only when the picture was shrunk for it; ImageView takes an empty
    // one as fit for any size.
    return CachedImage{still, QByteArray(), decoded != stated ? shown : QSize()};
}

QSize Image::size() const
{
    if (m_vectorPath.isEmpty())
        return m_bitmap.still.deviceIndependentSize().toSize();
    static QHash<QString, QSize> sizes;
    const auto found = sizes.constFind(m_vectorPath);
    return found != sizes.cend() ? *found : *sizes.insert(m_vectorPath, QSvgRenderer(m_vectorPath).defaultSize());
}

QList<QRectF> Image::freeRoom() const
{
    QList<QRectF> rooms;
    if (m_vectorPath.isEmpty())
        return rooms;
    QFile file(m_vectorPath);
    if (!file.open(QIODevice::ReadOnly))
        return rooms;
    const QByteArray source = file.readAll();
    QSvgRenderer renderer(source);
    const QRectF box = renderer.viewBoxF();
    // The shares below are divided by the box's sides, which must not be zero.
    if (box.isEmpty())
        return rooms;
    static const QByteArray marker = R"(id="text-room)";
    for (qsizetype at = source.indexOf(marker); at >= 0; at = source.indexOf(marker, at + 1)) {
        // Skips the four characters id=" so that the name runs up to the closing quote, as in
        // text-room-2.
        const qsizetype start = at + 4;
        const QString id = QString::fromUtf8(source.mid(start, source.indexOf('"', start) - start));
        // The bounds leave out the transforms of the element's parents, which
        // transformForElement() supplies.
        const QRectF room = renderer.transformForElement(id).mapRect(renderer.boundsOnElement(id));
        // In a view box of 200 × 100 at the origin, a room of 100 × 50 at (20, 10) becomes (0.1,
        // 0.1, 0.5, 0.5).
        rooms << QRectF((room.x() - box.x()) / box.width(), (room.y() - box.y()) / box.height(),
                        room.width() / box.width(), room.height() / box.height());
    }
    return rooms;
}

Image Image::tinted(const QColor &color) const
{
    Image copy = *this;
    copy.m_tint = color;
    return copy;
}

QString Image::identity() const
{
    return QString("%1.%2.%3").arg(m_vectorPath).arg(m_bitmap.still.cacheKey()).arg(m_tint ? m_tint->rgba() : 0);
}

QPixmap Image::pixmap(QSize size, double devicePixelRatio) const
{
    const QSize pixels = size * devicePixelRatio;
    if (isNull() || pixels.isEmpty())
        return {};
    // The ratio is in the key beside the pixels: 24 × 24 at 2 and 48 × 48 at 1 have equal pixels
    // but differ in size once drawn.
    const QString key = QString("kivra.image.%1.%2x%3.%4")
                            .arg(identity())
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(devicePixelRatio);
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;

    result = QPixmap(pixels);
    // A new pixmap's pixels are undefined, and the tint below relies on the alpha around the shape
    // being zero.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    if (m_vectorPath.isEmpty())
        painter.drawImage(result.rect(),
                          m_bitmap.still.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        QSvgRenderer(m_vectorPath).render(&painter, result.rect());
    if (m_tint) {
        // SourceIn keeps the alpha already painted and replaces the colour, so soft edges survive
        // the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(result.rect(), *m_tint);
    }
    painter.end();
    // Set only after painting, so that the painter above works in whole pixels rather than points.
    result.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, result);
    return result;
}

void Image::draw(QPainter &painter, const QRect &target) const
{
    painter.drawPixmap(target.topLeft(), pixmap(target.size(), painter.device()->devicePixelRatio()));
}

QImage resizeImage(const QImage &image, int newWidth)
{
    // A width of zero or less gives a null image.
    return image.isNull() ? image : image.scaledToWidth(newWidth, Qt::SmoothTransformation);
}

}  // namespace kivra
