#include "ui/kit/image_view.h"

#include "base/address.h"
#include "platform/scheduler.h"
#include "ui/kit/image_download.h"

#include <QBuffer>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

namespace kivra {

/// Steps through a GIF, one decoded frame at a time.
class ImageView::Player {
public:
    Player(const QByteArray &gif, QWidget &view) : m_view(view)
    {
        // The GIF passed Image::decode(), which checked the screen that its frames are drawn on. They are read one at a
        // time as they are shown, so that their count costs no memory.
        m_buffer.setData(gif);
        m_buffer.open(QIODevice::ReadOnly);
        showNextFrame();
    }

    const QImage &frame() const { return m_frame; }

private:
    void showNextFrame()
    {
        if (!m_reader.canRead()) {
            m_buffer.seek(0);
            m_reader.setDevice(&m_buffer);
        }
        if (!m_reader.read(&m_frame))
            return;
        m_view.update();
        const Duration delay(m_reader.nextImageDelay());
        if (m_reader.currentImageNumber() > 0 || m_reader.canRead())
            m_timer.start(delay < 20ms ? 100ms : delay, [this] { showNextFrame(); });
    }

    QWidget &m_view;
    QBuffer m_buffer;
    QImageReader m_reader{&m_buffer, "gif"};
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
    if (const auto cached = CacheManager::shared().imageCache.value(url->toString())) {
        setImage(*cached);
        return;
    }
    setImage(m_image.isNull() && !m_isPlainWhileLoading ? Image::named("placeholder") : m_image);
    m_download = new ImageDownload(*url, photo.isGif ? ImageDownload::Kind::gif : ImageDownload::Kind::still, this);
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

    // Filling the outline with the picture gives smooth corners, which clipping would not.
    constexpr int largestCachedSide = 2048;
    const bool isDrawnAsItIs = m_player || std::max(frame.width(), frame.height()) > largestCachedSide;
    QPixmap picture = m_player ? QPixmap::fromImage(m_player->frame())
                               : m_image.pixmap(isDrawnAsItIs ? m_image.size() : frame.size(),
                                                isDrawnAsItIs ? 1 : devicePixelRatio());
    if (picture.isNull())
        return;
    const QSizeF natural = picture.deviceIndependentSize();
    QBrush brush(picture);
    brush.setTransform(QTransform::fromTranslate(frame.x(), frame.y())
                           .scale(frame.width() / natural.width(), frame.height() / natural.height()));
    painter.setClipRect(frame);
    painter.fillPath(outline(), brush);
}

void ImageView::showEvent(QShowEvent *)
{
    restartPlayer();
}

void ImageView::hideEvent(QHideEvent *)
{
    m_player.reset();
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
    m_player = plays ? std::make_unique<Player>(m_image.animation(), *this) : nullptr;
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
