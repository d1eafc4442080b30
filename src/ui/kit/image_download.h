#pragma once

#include "platform/cache_manager.h"

#include <QObject>
#include <QUrl>

class QNetworkReply;

namespace kivra {

/// Fetches one image over http or https into the shared cache. Destroying it gives the download up.
class ImageDownload : public QObject {
    Q_OBJECT

public:
    enum class Kind { still, gif };

    ImageDownload(QUrl url, Kind kind, QObject *parent = nullptr);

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
};

}  // namespace kivra
