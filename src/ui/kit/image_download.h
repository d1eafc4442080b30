#pragma once

#include "platform/cache_manager.h"

#include <QObject>
#include <QUrl>

#include <functional>

class QNetworkReply;

namespace kivra {

/// Fetches one image over http or https into the shared cache. Destroying it gives the download up.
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

    void fetch(Attempt attempt);
    void receive(QNetworkReply &reply, Attempt attempt);
    void giveUp(Attempt attempt);

    QUrl m_url;
    Kind m_kind;
    std::function<QSize()> m_shown;
    bool m_isTooLarge = false;  ///< The server sent, or said it would send, more than maximumBytes.
};

}  // namespace kivra
