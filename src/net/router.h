#pragma once

#include "base/background.h"
#include "net/downloads.h"
#include "net/http_request.h"
#include "net/streams_handler.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace kivra {

class Exchange;

/// The error that an HTTP status stands for; nothing for 200 to 299.
std::optional<NetworkError> handleNetworkResponse(int status);

/// All of a Router that does not depend on its request and response types.
class RouterBase : public QObject {
public:
    static constexpr Duration timeout = 40s;  ///< For the whole request, from its start to its last byte.
    /// The largest reply, once decoded. The bank's largest rightful one is a message that carries a statement of a
    /// few pages in base64; past this, a reply of gigabytes (or a little gzip that unpacks to them) would be held
    /// whole. It fails as a reply that was cut off does.
    static constexpr qint64 maximumReplySize = 8 * 1024 * 1024;

    /// Cancels the latest request, whose completion then gets an error without a kind.
    void cancel();

    void download(std::shared_ptr<DownloadModelProtocol> model, std::weak_ptr<DownloadDelegate> sessionDelegate);
    void downloadOn(const DownloadAction &action);
    const QHash<QUrl, Download> &activeDownloads() const { return m_downloads.active(); }

    /// Uploads the bytes; without any, prepares a test payload for the delegate. A null delegate keeps the last one.
    void upload(const std::optional<QByteArray> &data, const std::shared_ptr<StreamHandlerDelegate> &streamDelegate);
    StreamsHandler &uploader();

protected:
    /// The completion gets the body of a successful reply, which is never empty.
    void send(const RequestDeclaration &declaration, QObject *receiver,
              std::function<void(const Result<QByteArray> &)> completion);

private:
    QPointer<Exchange> m_task;
    Downloads m_downloads;
    std::unique_ptr<StreamsHandler> m_uploader;
};

/// The HTTP client for one pair of request and response types. Requests may overlap.
///
/// A completion runs once, on the GUI thread, and only while both the router and the receiver live. It runs before the
/// call returns only when the request cannot be built. The request itself ends with its receiver alone: name `qApp`
/// for one that must reach the service even if the chat closes first.
template <RequestProtocol RequestT, ResponseProtocol ResponseT>
class Router final : public RouterBase {
public:
    using URLParameters = typename RequestT::URLParameters;
    using BodyParameters = typename RequestT::BodyParameters;
    using Output = typename ResponseT::Response;
    using Completion = std::function<void(const Result<Output> &)>;

    void get(const std::optional<URLParameters> &urlParameters, QObject *receiver, Completion completion = {})
    {
        request(urlParameters, std::nullopt, receiver, std::move(completion));
    }

    void post(const BodyParameters &bodyParameters, QObject *receiver, Completion completion = {})
    {
        request(std::nullopt, bodyParameters, receiver, std::move(completion));
    }

    void request(const std::optional<URLParameters> &urlParameters, const std::optional<BodyParameters> &bodyParameters,
                 QObject *receiver, Completion completion = {})
    {
        send({RequestT::baseURL(), RequestT::path(), RequestT::httpMethod, RequestT::httpHeaders(),
              RequestT::task(urlParameters, bodyParameters)},
             receiver,
             [router = QPointer<RouterBase>(this), receiver = QPointer<QObject>(receiver),
              completion = std::move(completion)](const Result<QByteArray> &body) {
                 if (body && body->size() > decodedApartAbove) {
                     runInBackground(
                         receiver, [bytes = *body] { return parse(bytes); },
                         [router, completion](const Result<Output> &result) {
                             if (router && completion)
                                 completion(result);
                         });
                     return;
                 }
                 const Result<Output> result = body ? parse(*body) : body.error();
                 if (completion)
                     completion(result);
             });
    }

private:
    /// Decoding is pure work, and a reply of megabytes takes the GUI thread a tenth of a second or more: a reply
    /// larger than this is decoded on another thread. The bank's usual replies are far smaller, and keep their order.
    static constexpr qsizetype decodedApartAbove = 256 * 1024;

    static Result<Output> parse(const QByteArray &body)
    {
        try {
            return ResponseT::parse(body);
        } catch (const json::Error &error) {
            return NetworkError{error.message(), NetworkErrorKind::parseError};
        }
    }
};

}  // namespace kivra
