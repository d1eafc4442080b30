#include "ui/kit/image_download.h"

#include "base/address.h"
#include "base/background.h"
#include "base/console.h"
#include "net/reachable_address.h"
#include "platform/scheduler.h"
#include "ui/kit/image.h"

#include <QHostInfo>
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
    fetchFrom(m_url, attempt, 0);
}

void ImageDownload::fetchFrom(const QUrl &url, Attempt attempt, int redirects)
{
    if (isBanksOwnAddress(url)) {
        request(url, url, attempt, redirects);  // Whatever its host's name stands for.
        return;
    }
    if (const QHostAddress literal(url.host()); !literal.isNull()) {
        if (isPublicAddress(literal))
            request(url, url, attempt, redirects);
        else
            refuse();
        return;
    }
    // Resolved here and reached by the address found, so that the name cannot stand for another one by the time the
    // connection is made.
    QHostInfo::lookupHost(url.host(), this, [this, url, attempt, redirects](const QHostInfo &found) {
        const QList<QHostAddress> addresses = found.addresses();
        const auto reachable = std::ranges::find_if(addresses, isPublicAddress);
        if (reachable == addresses.end()) {
            if (found.error() == QHostInfo::NoError)
                refuse();
            else
                giveUp(attempt);  // A name that did not resolve now may resolve at the second attempt.
            return;
        }
        QUrl reached = url;
        reached.setHost(reachable->toString());
        request(url, reached, attempt, redirects);
    });
}

void ImageDownload::request(const QUrl &url, const QUrl &reached, Attempt attempt, int redirects)
{
    QNetworkRequest request(reached);
    if (reached.host() != url.host()) {
        // What a request to the name itself would say, and the name that the server's certificate must bear.
        QByteArray host = QUrl::toAce(url.host());
        if (url.port() != -1)
            host += ':' + QByteArray::number(url.port());
        request.setRawHeader("Host", host);
        request.setPeerVerifyName(url.host());
    }
    // Each redirect is checked as the picture's own address is.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(patience.count()));
    QNetworkReply *reply = sharedSession().get(request);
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
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, attempt, redirects] {
        reply->deleteLater();
        receive(*reply, url, attempt, redirects);
    });
}

void ImageDownload::receive(QNetworkReply &reply, const QUrl &url, Attempt attempt, int redirects)
{
    if (m_isTooLarge) {
        emit failed();  // A second attempt would bring the same again.
        return;
    }
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (const QUrl target = reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        status / 100 == 3 && !target.isEmpty() && reply.error() == QNetworkReply::NoError) {
        // Over http and https only, and never from https back to http.
        const QUrl next = url.resolved(target);
        const bool isSafe = isWebAddress(next) && !(url.scheme() == "https" && next.scheme() == "http");
        if (isSafe && redirects < mostRedirects)
            fetchFrom(next, attempt, redirects + 1);
        else
            giveUp(attempt);
        return;
    }
    const bool isAnnounced =
        status == 200 &&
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

void ImageDownload::refuse()
{
    console::log("A picture at a local or private address is not fetched");
    defer(this, [this] { emit failed(); });
}

void ImageDownload::giveUp(Attempt attempt)
{
    if (attempt == Attempt::first)
        fetch(Attempt::second);
    else
        emit failed();
}

}  // namespace kivra
