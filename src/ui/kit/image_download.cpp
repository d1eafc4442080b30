#include "ui/kit/image_download.h"

#include "base/address.h"
#include "base/background.h"
#include "platform/scheduler.h"
#include "ui/kit/image.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace kivra {

namespace {

constexpr Duration patience = 60s;

QNetworkAccessManager &sharedSession()
{
    static QPointer<QNetworkAccessManager> session;
    if (!session)
        session = new QNetworkAccessManager(QCoreApplication::instance());
    return *session;
}

/// Where pictures are decoded. A picture of 4,096 pixels a side takes 64 MB while it is decoded, and a screen of
/// them decoded at once on every core would take the memory, and the processor from the GUI thread, for a second.
QThreadPool &decoders()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return *pool;
}

}  // namespace

ImageDownload::ImageDownload(QUrl url, Kind kind, std::function<QSize()> shown, QObject *parent)
    : QObject(parent), m_url(std::move(url)), m_kind(kind), m_shown(std::move(shown))
{
    if (isWebAddress(m_url))
        fetch(Attempt::first);
    else
        defer(this, [this] { emit failed(); });
}

void ImageDownload::fetch(Attempt attempt)
{
    QNetworkRequest request(m_url);
    request.setTransferTimeout(static_cast<int>(patience.count()));
    QNetworkReply *reply = sharedSession().get(request);  // It follows redirects to http and https only.
    reply->setParent(this);
    // Qt's limit starts again at every byte, so a picture that trickles in would hold its connection for ever.
    after(patience, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    // Nor does a body of any size fill the memory before it is decoded.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (received > maximumBytes || total > maximumBytes) {
            m_isTooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, attempt] {
        reply->deleteLater();
        receive(*reply, attempt);
    });
}

void ImageDownload::receive(QNetworkReply &reply, Attempt attempt)
{
    if (m_isTooLarge) {
        emit failed();  // A second attempt would bring the same again.
        return;
    }
    const bool isAnnounced =
        reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 &&
        (m_kind == Kind::gif || reply.header(QNetworkRequest::ContentTypeHeader).toString().startsWith("image"));
    if (reply.error() != QNetworkReply::NoError || (attempt == Attempt::first && !isAnnounced)) {
        giveUp(attempt);
        return;
    }
    runInBackground(
        this, [bytes = reply.readAll(), shown = m_shown()] { return Image::decode(bytes, shown); },
        [this, attempt](const std::optional<CachedImage> &image) {
            if (!image || (m_kind == Kind::gif && image->animation.isEmpty())) {
                giveUp(attempt);
                return;
            }
            CacheManager::shared().imageCache.insert(*image, m_url.toString());
            emit succeeded(*image);
        },
        &decoders());
}

void ImageDownload::giveUp(Attempt attempt)
{
    if (attempt == Attempt::first)
        fetch(Attempt::second);
    else
        emit failed();
}

}  // namespace kivra
