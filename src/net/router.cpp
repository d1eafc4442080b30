/*
 * Takes a request from its declaration to its completion: send() builds it, starts an Exchange
 * and, when that finishes, has resultOf() reduce it to a body or an error. Requests may overlap,
 * but m_task points to the latest one alone, so cancel() leaves earlier ones running. Downloads
 * and uploads go through helpers that the router owns.
 */
#include "net/router.h"

#include "net/exchange.h"
#include "net/network_logger.h"

namespace kivra {

namespace {

// The order decides which error is told. The status is judged before the body, so an empty 404 is
// an authenticationError, while an empty 204 is noData.
Result<QByteArray> resultOf(const Exchange &exchange)
{
    if (!exchange.status()) {
        NetworkLogger::logFailure(exchange.url(), exchange.transportError());
        return NetworkError{"Failed to convert response to HTTPURLResponse and error: \n" + exchange.transportError()};
    }
    NetworkLogger::log(exchange.url(), exchange.body());
    if (const std::optional<NetworkError> error = handleNetworkResponse(*exchange.status())) {
        console::log(error->description());
        return *error;
    }
    if (exchange.body().isEmpty())
        return NetworkError{{}, NetworkErrorKind::noData};
    return exchange.body();
}

Result<HTTPRequest> tryToBuild(const RequestDeclaration &declaration)
{
    try {
        return buildRequest(declaration);
    } catch (const NetworkError &error) {
        // The description is kept, but whatever kind the error had becomes encodingFailed.
        console::log(error.description());
        return NetworkError{error.description(), NetworkErrorKind::encodingFailed};
    }
}

}  // namespace

// For example, 404 and 500 give authenticationError and 503 gives badRequest; 302 and 400 lie in
// no range and end as failed.
std::optional<NetworkError> handleNetworkResponse(int status)
{
    if (status >= 200 && status <= 299)
        return std::nullopt;
    if (status >= 401 && status <= 500)
        return NetworkError{{}, NetworkErrorKind::authenticationError};
    if (status >= 501 && status <= 599)
        return NetworkError{{}, NetworkErrorKind::badRequest};
    return NetworkError{{}, status == 600 ? NetworkErrorKind::outdated : NetworkErrorKind::failed};
}

void RouterBase::send(const RequestDeclaration &declaration, QObject *receiver,
                      std::function<void(const Result<QByteArray> &)> completion)
{
    const Result<HTTPRequest> request = tryToBuild(declaration);
    // Nothing was started, so m_task still points to the previous request, and the completion runs
    // before send() returns.
    if (!request)
        return completion(request.error());

    NetworkLogger::log(*request);
    Exchange *exchange = Exchange::start(*request,
                                         {.pins = CertificatePins::fromSettings(),
                                          .deadline = timeout,
                                          .maximumBody = maximumReplySize,
                                          .carriesCredentials = true},
                                         receiver);
    m_task = exchange;
    // The receiver is the context, so its end drops the connection. The router can go first while
    // the exchange runs on, hence the QPointer: the completion is then skipped.
    connect(exchange, &Exchange::finished, receiver,
            [exchange, router = QPointer(this), completion = std::move(completion)] {
                if (router)
                    completion(resultOf(*exchange));
                else
                    console::log("When Router nil here must just return.");
            });
}

void RouterBase::cancel()
{
    if (m_task)
        m_task->cancel();
    else
        console::log("taskNil");
}

void RouterBase::download(std::shared_ptr<DownloadModelProtocol> model, std::weak_ptr<DownloadDelegate> sessionDelegate)
{
    m_downloads.start(std::move(model), std::move(sessionDelegate));
}

void RouterBase::downloadOn(const DownloadAction &action)
{
    switch (action.kind) {
    case DownloadAction::pause:
        return m_downloads.pauseDownload(action.model->url);
    case DownloadAction::cancel:
        return m_downloads.cancelDownload(action.model->url);
    case DownloadAction::resume:
        return m_downloads.resumeDownload(action.model->url);
    }
}

void RouterBase::upload(const std::optional<QByteArray> &data,
                        const std::shared_ptr<StreamHandlerDelegate> &streamDelegate)
{
    constexpr int testPayloadSize = 1'000'000;
    if (streamDelegate)
        uploader().delegate = streamDelegate;
    // Absent and empty differ: an empty array is uploaded as it is, and only a missing one asks
    // for the test payload, which is made but not sent.
    if (!data)
        return uploader().testUploadBigData(testPayloadSize);
    uploader().data = *data;
    uploader().uploadData();
}

StreamsHandler &RouterBase::uploader()
{
    // Made on first use and then kept, so the delegate and data of one upload are still there for
    // the next.
    if (!m_uploader)
        m_uploader = std::make_unique<StreamsHandler>();
    return *m_uploader;
}

}  // namespace kivra
