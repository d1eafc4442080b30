#include "ui/kit/image_view.h"

#include "base/address.h"
#include "base/background.h"
#include "platform/scheduler.h"
#include "ui/kit/image_download.h"

#include <QBuffer>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

namespace kivra {

namespace {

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
    m_cut.reset();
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
    if (!isPlaying && std::max(frame.width(), frame.height()) <= largestCachedSide) {
        // The painter's scale: the screen's, or that of a picture that the view is rendered into.
        const double scale = std::max(devicePixelRatioF(), painter.deviceTransform().m11());
        painter.drawPixmap(frame.intersected(rect()).topLeft(), cutPicture(frame, scale));
        return;
    }
    const QPixmap picture = isPlaying ? QPixmap::fromImage(m_player->frame()) : m_image.pixmap(m_image.size(), 1);
    if (picture.isNull())
        return;
    // Filling the outline with the picture gives smooth corners, which clipping would not.
    const QSizeF natural = picture.deviceIndependentSize();
    QBrush brush(picture);
    brush.setTransform(QTransform::fromTranslate(frame.x(), frame.y())
                           .scale(frame.width() / natural.width(), frame.height() / natural.height()));
    painter.setClipRect(frame);
    painter.fillPath(outline(), brush);
}

QPixmap ImageView::cutPicture(const QRect &frame, double scale) const
{
    Cut::From wanted{m_image.identity(), frame, scale, size(), outline()};
    if (!m_cut || m_cut->from != wanted) {
        const QPixmap picture = m_image.pixmap(frame.size(), scale);
        m_cut = Cut{std::move(wanted), QPixmap::fromImage(cutToOutline(picture.toImage(), frame))};
    }
    return m_cut->picture;
}

void ImageView::showEvent(QShowEvent *)
{
    restartPlayer();
}

void ImageView::hideEvent(QHideEvent *)
{
    m_player.reset();
    m_cut.reset();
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
