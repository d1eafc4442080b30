#pragma once

#include "net/downloads.h"
#include "net/http_request.h"
#include "platform/scheduler.h"

namespace kivra {

/// Hears how an upload goes.
class StreamHandlerDelegate {
public:
    virtual ~StreamHandlerDelegate() = default;

    /// The model may be null.
    virtual void sending(double currentSize, double percent, const QUrl &destination,
                         const DownloadModelProtocol *model) = 0;
    virtual HTTPHeaders needHeaders(const DownloadModelProtocol &model) = 0;
    virtual void prepareDataEnd(const QByteArray &data) = 0;
};

/// Streams a payload as the body of a POST, without a time limit. Uploads end with the handler.
class StreamsHandler final : public QObject {
public:
    static constexpr Duration writeDelay = 1s;

    /// Without a destination, uploads go to the deployment's upload address.
    explicit StreamsHandler(std::optional<QUrl> destination = std::nullopt);

    /// Makes a payload of `size + 1` numbered lines off the GUI thread, stores it in `data` and tells the delegate.
    void testUploadBigData(int size);

    /// Sends what `data` holds now, after `writeDelay`.
    void uploadData();

    QUrl destinationURL() const;

    std::weak_ptr<StreamHandlerDelegate> delegate;
    QByteArray data;
    std::shared_ptr<DownloadModelProtocol> cacheModel;  ///< With one, the delegate chooses the headers.

private:
    HTTPHeaders headers() const;
    void beginWriteData(const HTTPRequest &request);
    void reportProgress(const QUrl &destination, qint64 bytesSent, qint64 totalBytesSent, qint64 dataCount);

    std::optional<QUrl> m_destination;
};

}  // namespace kivra
