#include "ui/kit/image_view.h"

#include "base/address.h"
#include "base/background.h"
#include "platform/scheduler.h"
#include "ui/kit/image_download.h"

#include <QBuffer>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kivra {

namespace {

/// A rounded rectangle, in device pixels, as far as a pixel lies inside it.
class Outline {
public:
    Outline(const QRectF &rect, double radius, Corners corners) : m_rect(rect), m_radius(radius), m_corners(corners) {}

    /// How much of the pixel with this centre the shape covers, from 0 to 1: its distance inside the edge, plus half a
    /// pixel, which smooths the edge as antialiasing would.
    double coverage(QPointF centre) const
    {
        double inside = std::min({centre.x() - m_rect.left(), m_rect.right() - centre.x(), centre.y() - m_rect.top(),
                                  m_rect.bottom() - centre.y()});
        const bool isLeft = centre.x() < m_rect.left() + m_radius;
        const bool isRight = centre.x() > m_rect.right() - m_radius;
        const bool isTop = centre.y() < m_rect.top() + m_radius;
        const bool isBottom = centre.y() > m_rect.bottom() - m_radius;
        const std::optional<Corner> corner = isTop && isLeft       ? std::optional(Corner::topLeft)
                                             : isTop && isRight    ? std::optional(Corner::topRight)
                                             : isBottom && isLeft  ? std::optional(Corner::bottomLeft)
                                             : isBottom && isRight ? std::optional(Corner::bottomRight)
                                                                   : std::nullopt;
        if (corner && m_corners.testFlag(*corner)) {
            const QPointF middle(isLeft ? m_rect.left() + m_radius : m_rect.right() - m_radius,
                                 isTop ? m_rect.top() + m_radius : m_rect.bottom() - m_radius);
            inside = std::min(inside, m_radius - std::hypot(centre.x() - middle.x(), centre.y() - middle.y()));
        }
        return std::clamp(inside + 0.5, 0.0, 1.0);
    }

private:
    QRectF m_rect;
    double m_radius;
    Corners m_corners;
};

/// A premultiplied pixel with this share of it left.
QRgb scaled(QRgb pixel, double share)
{
    if (share >= 1)
        return pixel;
    const auto part = [share](int channel) { return int(std::lround(channel * share)); };
    return share <= 0 ? 0 : qRgba(part(qRed(pixel)), part(qGreen(pixel)), part(qBlue(pixel)), part(qAlpha(pixel)));
}

/// The frames of a GIF, read in order, and from the start again after the last. It is used by one thread at a time.
class GifFrames {
public:
    struct Frame {
        QImage image;  ///< Null when the GIF could not be read.
        Duration delay{0};
        bool moves = false;  ///< It has more than one frame.
    };

    GifFrames(const QByteArray &gif, QSize shown) : m_gif(gif), m_shown(shown) {}

    Frame next()
    {
        if (!m_reader || !m_reader->canRead())
            rewind();
        Frame frame;
        if (!m_reader->read(&frame.image))
            return {};
        frame.delay = Duration(m_reader->nextImageDelay());
        frame.moves = m_reader->currentImageNumber() > 0 || m_reader->canRead();
        return frame;
    }

private:
    void rewind()
    {
        m_reader.reset();
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->setData(m_gif);
        m_buffer->open(QIODevice::ReadOnly);
        m_reader = std::make_unique<QImageReader>(m_buffer.get(), "gif");
        // The GIF passed Image::decode(), which checked the screen that its frames are drawn on.
        const QSize stated = m_reader->size();
        if (const QSize decoded = Image::decodedSize(stated, m_shown); decoded != stated)
            m_reader->setScaledSize(decoded);
    }

    const QByteArray m_gif;
    const QSize m_shown;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QImageReader> m_reader;
};

}  // namespace

/// Steps through a GIF. Each frame is decoded on another thread, at the size shown, when the one before has had
/// its time, so that neither the frames' count nor their size costs memory or the GUI thread.
class ImageView::Player : public QObject {
public:
    Player(const QByteArray &gif, QSize shown, QWidget &view)
        : m_view(view), m_frames(std::make_shared<GifFrames>(gif, shown))
    {
        readNextFrame();
    }

    /// Null until the first has been read.
    const QImage &frame() const { return m_frame; }

private:
    void readNextFrame()
    {
        runInBackground(
            this, [frames = m_frames] { return frames->next(); },
            [this](const GifFrames::Frame &frame) {
                if (frame.image.isNull())
                    return;
                m_frame = frame.image;
                m_view.update();
                if (frame.moves)
                    m_timer.start(frame.delay < 20ms ? 100ms : frame.delay, [this] { readNextFrame(); });
            });
    }

    QWidget &m_view;
    std::shared_ptr<GifFrames> m_frames;
    QImage m_frame;
    Timer m_timer;
};

ImageView::ImageView(QWidget *parent) : Box(parent) {}

ImageView::ImageView(const Image &image, QWidget *parent) : Box(parent), m_image(image) {}

ImageView::~ImageView() = default;

void ImageView::setImage(const Image &image)
{
    cancelDownload();
    m_image = image;
    m_cut = {};
    m_cutKey.clear();
    restartPlayer();
    updateGeometry();
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ImageView::downloaded(const QString &link, ContentMode mode, const Image &placeholder)
{
    downloaded(PhotoType::url(link), mode, placeholder);
}

void ImageView::downloaded(const PhotoType &photo, ContentMode mode, const Image &placeholder)
{
    const std::optional<QUrl> url = webAddress(photo.link);
    if (!url) {
        setImage(m_image.isNull() ? placeholder : m_image);
        return;
    }
    setContentMode(mode);
    if (const auto cached = CacheManager::shared().imageCache.value(url->toString());
        cached && (cached->decodedFor.isEmpty() || contentsRect().isEmpty() ||
                   cached->decodedFor.expandedTo(shownPixels()) == cached->decodedFor)) {
        setImage(*cached);
        return;
    }
    setImage(m_image.isNull() && !m_isPlainWhileLoading ? Image::named("placeholder") : m_image);
    m_download = new ImageDownload(
        *url, photo.isGif ? ImageDownload::Kind::gif : ImageDownload::Kind::still, [this] { return shownPixels(); },
        this);
    connect(m_download, &ImageDownload::succeeded, this, [this](const CachedImage &image) {
        setImage(image);
        emit downloadFinished(true);
    });
    connect(m_download, &ImageDownload::failed, this, [this] {
        cancelDownload();
        emit downloadFinished(false);
    });
}

QSize ImageView::sizeHint() const
{
    return m_image.size().grownBy(contentsMargins());
}

void ImageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintSurface(painter, event->rect());
    const QRect frame = imageFrame();
    if (frame.isEmpty())
        return;

    constexpr int largestCachedSide = 2048;
    const bool isPlaying = m_player && !m_player->frame().isNull();  // Else its first frame shows meanwhile.
    const bool isDrawnAsItIs = isPlaying || std::max(frame.width(), frame.height()) > largestCachedSide;
    // The painter's scale: the screen's, or that of a picture that the view is rendered into.
    const double scale = std::max(devicePixelRatioF(), painter.deviceTransform().m11());
    const QPixmap picture =
        isPlaying ? QPixmap::fromImage(m_player->frame())
                  : m_image.pixmap(isDrawnAsItIs ? m_image.size() : frame.size(), isDrawnAsItIs ? 1 : scale);
    if (picture.isNull())
        return;
    if (!isDrawnAsItIs) {
        painter.drawPixmap(frame.intersected(rect()).topLeft(), cutToOutline(picture, frame));
        return;
    }
    // Filling the outline with the picture gives smooth corners, which clipping would not.
    const QSizeF natural = picture.deviceIndependentSize();
    QBrush brush(picture);
    brush.setTransform(QTransform::fromTranslate(frame.x(), frame.y())
                           .scale(frame.width() / natural.width(), frame.height() / natural.height()));
    painter.setClipRect(frame);
    painter.fillPath(outline(), brush);
}

QPixmap ImageView::cutToOutline(const QPixmap &picture, const QRect &frame) const
{
    const QRect shown = frame.intersected(rect());
    if (shown.isEmpty())
        return {};
    const double ratio = picture.devicePixelRatio();
    const QString key = QString("kivra.cut.%1.%2,%3.%4x%5.%6,%7.%8x%9.%10.%11")
                            .arg(picture.cacheKey())
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(width())
                            .arg(height())
                            .arg(cornerRadius())
                            .arg(corners().toInt());
    if (key == m_cutKey)
        return m_cut;

    const QImage source = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(shown.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    const Outline outline(QRectF(QPointF(), QSizeF(size()) * ratio),
                          std::min({2.0 * cornerRadius(), double(width()), double(height())}) / 2 * ratio, corners());
    const QPoint origin = (QPointF(shown.topLeft()) * ratio).toPoint();
    const QPoint offset = (QPointF(shown.topLeft() - frame.topLeft()) * ratio).toPoint();
    for (int y = 0; y < result.height(); ++y) {
        auto *into = reinterpret_cast<QRgb *>(result.scanLine(y));
        const int sourceY = y + offset.y();
        const auto *from = sourceY >= 0 && sourceY < source.height()
                               ? reinterpret_cast<const QRgb *>(source.constScanLine(sourceY))
                               : nullptr;
        for (int x = 0; x < result.width(); ++x) {
            const int sourceX = x + offset.x();
            const QRgb pixel = from && sourceX >= 0 && sourceX < source.width() ? from[sourceX] : 0;
            into[x] = scaled(pixel, outline.coverage(QPointF(origin.x() + x + 0.5, origin.y() + y + 0.5)));
        }
    }
    result.setDevicePixelRatio(ratio);
    m_cutKey = key;
    m_cut = QPixmap::fromImage(std::move(result));
    return m_cut;
}

void ImageView::showEvent(QShowEvent *)
{
    restartPlayer();
}

void ImageView::hideEvent(QHideEvent *)
{
    m_player.reset();
    m_cut = {};
    m_cutKey.clear();
}

void ImageView::cancelDownload()
{
    if (ImageDownload *download = std::exchange(m_download, nullptr)) {
        download->disconnect(this);
        download->deleteLater();
    }
}

void ImageView::restartPlayer()
{
    const bool plays = isVisible() && !m_image.animation().isEmpty();
    m_player = plays ? std::make_unique<Player>(m_image.animation(), shownPixels(), *this) : nullptr;
}

QSize ImageView::shownPixels() const
{
    // Before it is laid out, a view may still become as wide as the widest phone's screen.
    constexpr int widestScreen = 430;
    const QSize points = contentsRect().isEmpty() ? QSize(widestScreen, widestScreen) : contentsRect().size();
    return points * devicePixelRatioF();
}

QRect ImageView::imageFrame() const
{
    const QRect area = contentsRect();
    QSize size = m_image.size();
    if (size.isEmpty())
        return {};
    if (m_contentMode == ContentMode::scaleToFill)
        size = area.size();
    else if (m_contentMode != ContentMode::center)
        size.scale(area.size(),
                   m_contentMode == ContentMode::scaleAspectFit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    return {area.topLeft() + QPoint(area.width() - size.width(), area.height() - size.height()) / 2, size};
}

ImageView *icon(const QString &name, QSize size)
{
    auto *view = new ImageView(Image::named(name));
    view->setFixedSize(size.isValid() ? size : view->sizeHint());
    return view;
}

}  // namespace kivra
