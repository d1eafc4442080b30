#pragma once

#include "platform/cache_manager.h"

#include <QObject>
#include <QUrl>

#include <functional>

class QNetworkReply;

namespace kivra {

/// Fetches one image over http or https into the shared cache. Destroying it gives the download up.
///
/// A bank's reply could otherwise make every customer's machine call the services of its own network, so a picture
/// is fetched from a public address only, unless it is at the host and port of one of the bank's own services: its
/// host's name is resolved first, and the request goes to the address that was checked, redirects included. A
/// picture anywhere else is not fetched, nor asked for again.
class ImageDownload : public QObject {
    Q_OBJECT

public:
    enum class Kind { still, gif };

    /// The most that a picture may take on the line: a photo that fills the largest phone's screen is a few MB, and
    /// an animation that a chat shows less. A larger body is given up as it comes, and the picture is not shown.
    static constexpr qint64 maximumBytes = 8 * 1024 * 1024;

    /// `shown` tells, once the picture has arrived, the pixels that it is shown with: it is decoded no larger.
    ImageDownload(QUrl url, Kind kind, std::function<QSize()> shown, QObject *parent = nullptr);

signals:
    void succeeded(const kivra::CachedImage &image);
    void failed();

private:
    /// The second attempt takes whatever decodes, whatever the server says of it.
    enum class Attempt { first, second };

    /// The most redirects that a picture may take, as many as any real picture server needs.
    static constexpr int mostRedirects = 5;

    void fetch(Attempt attempt);
    /// Fetches `url`, the picture's address or one that it was redirected to, once its host has been checked.
    void fetchFrom(const QUrl &url, Attempt attempt, int redirects);
    void request(const QUrl &url, const QUrl &reached, Attempt attempt, int redirects);
    void receive(QNetworkReply &reply, const QUrl &url, Attempt attempt, int redirects);
    void giveUp(Attempt attempt);
    /// Never fetched: the address is not one that pictures may come from.
    void refuse();

    QUrl m_url;
    Kind m_kind;
    std::function<QSize()> m_shown;
    bool m_isTooLarge = false;  ///< The server sent, or said it would send, more than maximumBytes.
};

}  // namespace kivra
