/*
 * Uploads a payload in two steps: uploadData() fixes the request, and after a delay
 * beginWriteData() starts the exchange and follows its signals. The public fields are shared by
 * all uploads of one handler. The delegate is held weakly and locked at each use, so its owner
 * must keep it alive; once it is gone, uploads go on without reporting to it.
 */
#include "net/streams_handler.h"

#include "base/background.h"
#include "net/exchange.h"
#include "net/router.h"
#include "settings/settings.h"

#include <QFutureWatcher>
#include <QPromise>

namespace kivra {

namespace {

QByteArray numberedLines(int lastNumber)
{
    QByteArray lines;
    for (qint64 number = 0; number <= lastNumber; ++number)
        lines.append("A big data with very more count: ").append(QByteArray::number(number)).append(", \n");
    return lines;
}

QString errorOf(const Exchange &task)
{
    // A transport error comes before the status, so a reply that broke off after a 200 is not
    // logged as "none".
    if (!task.status() || !task.transportError().isEmpty())
        return task.transportError();
    const std::optional<NetworkError> refusal = handleNetworkResponse(*task.status());
    return refusal ? refusal->description() : "none";
}

}  // namespace

StreamsHandler::StreamsHandler(std::optional<QUrl> destination) : m_destination(std::move(destination)) {}

QUrl StreamsHandler::destinationURL() const
{
    return m_destination.value_or(QUrl(deployment().uploadAddress));
}

void StreamsHandler::testUploadBigData(int size)
{
    // A QPromise cannot be copied; sharing it lets the lambda that captures it be copied.
    const auto promise = std::make_shared<QPromise<QByteArray>>();
    auto *watcher = new QFutureWatcher<QByteArray>(this);
    // Connected before setFuture(), so that the end of the work cannot be missed. Until then
    // `data` keeps its former payload; it is replaced before the delegate hears of it, which may
    // therefore call uploadData() at once.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        data = watcher->result();
        watcher->deleteLater();
        if (const auto listener = delegate.lock())
            listener->prepareDataEnd(data);
    });
    watcher->setFuture(promise->future());
    promise->start();
    backgroundThreads().start([promise, size] {
        promise->addResult(numberedLines(size));
        promise->finish();
    });
}

void StreamsHandler::uploadData()
{
    HTTPRequest request{destinationURL(), HTTPMethod::post, {{"Content-Type", "application/octet-stream"}}, data};
    // Headers are settled before the delay. A delegate or cacheModel set while it runs changes who
    // hears of the progress, not what is sent.
    request.configureHeaders(headers());
    after(writeDelay, this, [this, request] { beginWriteData(request); });
}

HTTPHeaders StreamsHandler::headers() const
{
    if (const auto listener = delegate.lock(); listener && cacheModel)
        return listener->needHeaders(*cacheModel);
    return {{"fileName", "BigData_"}, {"path", ""}};
}

void StreamsHandler::beginWriteData(const HTTPRequest &request)
{
    const qint64 dataCount = request.body->size();
    // No time limit: a large payload on a slow line may rightly take as long as it needs.
    const Exchange *task = Exchange::start(request, {}, this);
    console::log(QString("Size display: \nbytesWritten: %1, \n dataCount: %1").arg(dataCount));
    connect(task, &Exchange::bodySent, this, [this, task, dataCount, reported = qint64(0)](qint64 total) mutable {
        // The signal carries running totals: 100 and then 250 give 100 and 150 fresh bytes, and a
        // second 250 is dropped. A total of 0 is dropped too, which for an empty payload avoids
        // the division by dataCount.
        if (const qint64 fresh = total - std::exchange(reported, total); fresh != 0)
            reportProgress(task->url(), fresh, total, dataCount);
    });
    connect(task, &Exchange::finished, this, [task] { console::log("Completion with error: " + errorOf(*task)); });
}

void StreamsHandler::reportProgress(const QUrl &destination, qint64 bytesSent, qint64 totalBytesSent, qint64 dataCount)
{
    const auto total = static_cast<double>(totalBytesSent);
    // With 250 of 1000 bytes sent, the delegate gets 250 and 25 percent.
    if (const auto listener = delegate.lock())
        listener->sending(total, total / static_cast<double>(dataCount) * 100, destination, cacheModel.get());
    if (totalBytesSent == dataCount) {
        console::log(QString("didSendBodyData: \nbytesSent: %1, \n totalBytesSent: %2, totalBytesExpectedToSend: %2")
                         .arg(bytesSent)
                         .arg(dataCount));
    }
}

}  // namespace kivra
