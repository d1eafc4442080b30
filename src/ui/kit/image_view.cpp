#include "ui/kit/image_view.h"

#include "base/address.h"
#include "base/background.h"
#include "platform/scheduler.h"
#include "ui/kit/gif_frames.h"
#include "ui/kit/image_download.h"

#include <QPaintEvent>
#include <QPainter>

#include <ctime>

namespace kivra {

namespace {

/// The processor time that this thread has spent: what decoding costs, however busy the machine is.
Duration threadTime()
{
    timespec spent{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return std::chrono::duration_cast<Duration>(std::chrono::seconds(spent.tv_sec) +
                                                std::chrono::nanoseconds(spent.tv_nsec));
}

}  // namespace

/// Steps through a GIF. Each frame is decoded on another thread, at the size shown, once the one before has had its
/// time and been drawn, so that neither the frames' count nor their size costs memory or the GUI thread, and an
/// animation that is not on the screen costs nothing.
class ImageView::Player : public QObject {
public:
    /// Browsers show a frame shorter than this for a tenth of a second: GIFs made to play as fast as they can.
    static constexpr Duration shortestDelay = 20ms;
    static constexpr Duration delayOfTheTooShort = 100ms;
    /// An animation whose frames take long to decode waits this many times as long, so that it keeps at most a fifth
    /// of one processor.
    static constexpr int restPerWork = 4;

    Player(const QByteArray &gif, QSize shown, QWidget &view)
        : m_view(view), m_frames(std::make_shared<GifFrames>(gif, shown))
    {
        readNextFrame();
    }

    /// Null until the first has been read.
    const QImage &frame() const { return m_frame; }

    /// The view has drawn the frame: the next may follow once its time has come.
    void drawn()
    {
        if (std::exchange(m_isDue, false))
            readNextFrame();
    }

private:
    struct Decoded {
        GifFrames::Frame frame;
        Duration work{0};
    };

    void readNextFrame()
    {
        runInBackground(
            this,
            [frames = m_frames] {
                const Duration before = threadTime();
                GifFrames::Frame frame = frames->next();
                return Decoded{std::move(frame), threadTime() - before};
            },
            [this](const Decoded &decoded) {
                const GifFrames::Frame &frame = decoded.frame;
                if (frame.image.isNull())
                    return;
                m_frame = frame.image;
                m_view.update();
                if (!frame.moves)
                    return;
                const Duration delay = frame.delay < shortestDelay ? delayOfTheTooShort : frame.delay;
                m_timer.start(std::max(delay, restPerWork * decoded.work), [this] {
                    // A view that is not on the screen is not drawn, and so decodes no more until it is again.
                    m_isDue = true;
                    m_view.update();
                });
            });
    }

    QWidget &m_view;
    std::shared_ptr<GifFrames> m_frames;
    QImage m_frame;
    Timer m_timer;
    bool m_isDue = false;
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
    if (isPlaying)
        m_player->drawn();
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
