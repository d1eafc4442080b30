#include "net/downloads.h"

#include "net/exchange.h"
#include "net/router.h"

#include <QLocale>

namespace kivra {

namespace {

/// Without progress. A large file may rightly take longer than this in all, and its owner can pause or cancel it.
constexpr Duration downloadTimeout = 60s;
constexpr int partialContent = 206;

using ResumeData = Download::ResumeData;

HTTPRequest requestFor(const QUrl &url, const std::optional<ResumeData> &resumeData)
{
    HTTPRequest request{.url = url, .headers = {{"Accept-Encoding", "identity"}}};  // Ranges count encoded bytes.
    if (resumeData) {
        request.setHeader("Range", QString("bytes=%1-").arg(resumeData->received.size()));
        request.setHeader("If-Range", QString::fromLatin1(resumeData->validator));
    }
    return request;
}

/// What comes before the task's body. A server that cannot resume, or whose file has changed, sends all of it again.
QByteArray headOf(const Exchange &task, const std::optional<ResumeData> &resumeData)
{
    return resumeData && task.status() == partialContent ? resumeData->received : QByteArray();
}

std::optional<qint64> expectedSize(const Exchange &task, qint64 headSize)
{
    bool isNumber = false;
    const qint64 length = task.responseHeader("Content-Length").toLongLong(&isNumber);
    if (!isNumber || length <= 0 || length > std::numeric_limits<qint64>::max() - headSize)
        return std::nullopt;
    return headSize + length;
}

/// Nothing when the server gave no way to tell whether the file is still the same later.
std::optional<ResumeData> resumeDataOf(const Exchange &task, const std::optional<ResumeData> &previous)
{
    if (!task.status())
        return previous;
    const QByteArray tag = task.responseHeader("ETag");
    const QByteArray validator = tag.isEmpty() ? task.responseHeader("Last-Modified") : tag;
    if (validator.isEmpty() || handleNetworkResponse(*task.status()))
        return std::nullopt;
    return ResumeData{headOf(task, previous) + task.body(), validator};
}

Result<QByteArray> fileOf(const Exchange &task, const std::optional<ResumeData> &resumeData)
{
    if (!task.status() || !task.transportError().isEmpty())
        return NetworkError{task.transportError()};
    if (const std::optional<NetworkError> error = handleNetworkResponse(*task.status()))
        return *error;
    const QByteArray head = headOf(task, resumeData);
    if (task.status() == partialContent &&
        !task.responseHeader("Content-Range").startsWith("bytes " + QByteArray::number(head.size()) + '-'))
        return NetworkError{"The server resumed at another place.", NetworkErrorKind::failed};
    return head + task.body();
}

}  // namespace

void Downloads::start(std::shared_ptr<DownloadModelProtocol> model, std::weak_ptr<DownloadDelegate> delegate)
{
    const QUrl url = model->url;
    m_delegate = std::move(delegate);
    downloadTask(url, *m_active.insert(url, {.model = std::move(model)}));
}

void Downloads::pauseDownload(const QUrl &url)
{
    const auto download = m_active.find(url);
    if (download == m_active.end() || !download->isDownloading)
        return;
    download->resumeData = resumeDataOf(*download->task, download->resumeData);
    download->task->abandon();
    download->isDownloading = false;
}

void Downloads::cancelDownload(const QUrl &url)
{
    if (const Download download = m_active.take(url); download.task)
        download.task->abandon();
}

void Downloads::resumeDownload(const QUrl &url)
{
    if (const auto download = m_active.find(url); download != m_active.end() && !download->isDownloading)
        downloadTask(url, *download);
}

void Downloads::downloadTask(const QUrl &url, Download &download)
{
    const std::optional<ResumeData> resumeData = download.resumeData;
    Exchange *task = Exchange::start(requestFor(url, resumeData),
                                     {.stallTimeout = downloadTimeout, .followsOtherOrigins = true}, this);
    download.task = task;
    download.isDownloading = true;

    connect(task, &Exchange::bodyReceived, this, [this, url, task, resumeData, delegate = m_delegate] {
        const qint64 headSize = headOf(*task, resumeData).size();
        const qint64 total = headSize + task->body().size();
        const std::optional<qint64> expected = expectedSize(*task, headSize);
        noteProgress(url, task, total, expected);
        if (const auto listener = delegate.lock())
            listener->didReceiveData(url, total, expected);
    });
    connect(task, &Exchange::finished, this, [this, url, task, resumeData, delegate = m_delegate] {
        if (Download *finished = trackedBy(url, task))
            finished->isDownloading = false;
        if (const auto listener = delegate.lock())
            listener->didFinishDownloading(url, fileOf(*task, resumeData));
    });
}

Download *Downloads::trackedBy(const QUrl &url, const Exchange *task)
{
    const auto download = m_active.find(url);
    return download != m_active.end() && download->task == task ? &*download : nullptr;
}

void Downloads::noteProgress(const QUrl &url, const Exchange *task, qint64 totalBytes,
                             std::optional<qint64> expectedBytes)
{
    if (Download *download = trackedBy(url, task); download && expectedBytes) {
        download->progress = static_cast<float>(totalBytes) / static_cast<float>(*expectedBytes);
        download->totalSize = QLocale::c().formattedDataSize(*expectedBytes, 1, QLocale::DataSizeSIFormat);
    }
}

}  // namespace kivra
