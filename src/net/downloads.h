#pragma once

#include "net/network_error.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace kivra {

class Exchange;

/// What a caller's model of a file offers. Only the address is read; the rest is carried for the caller.
struct DownloadModelProtocol {
    struct IndexPath {
        qsizetype section = 0;
        qsizetype row = 0;
    };

    QUrl url;
    IndexPath indexPath;
    bool downloaded = false;
};

/// Hears how downloads go. Pausing and cancelling are not reported.
class DownloadDelegate {
public:
    virtual ~DownloadDelegate() = default;

    virtual void didReceiveData(const QUrl &url, qint64 totalBytes, std::optional<qint64> expectedBytes) = 0;
    virtual void didFinishDownloading(const QUrl &url, const Result<QByteArray> &file) = 0;
};

/// One tracked download.
struct Download {
    struct ResumeData {
        QByteArray received;
        QByteArray validator;  ///< Names the version of the file that these bytes belong to.
    };

    std::shared_ptr<DownloadModelProtocol> model;
    QPointer<Exchange> task;
    bool isDownloading = false;
    std::optional<ResumeData> resumeData;
    float progress = 0;  ///< From 0 to 1, once the size is known.
    QString totalSize;   ///< For display, such as "1.2 MB".
};

struct DownloadAction {
    enum Kind { pause, cancel, resume };

    Kind kind;
    std::shared_ptr<DownloadModelProtocol> model;
};

/// A router's downloads, by address. An action on an address that is not tracked does nothing.
class Downloads final : public QObject {
public:
    /// Replaces the entry for that address, if any; its transfer goes on untracked.
    void start(std::shared_ptr<DownloadModelProtocol> model, std::weak_ptr<DownloadDelegate> delegate);

    void pauseDownload(const QUrl &url);
    void cancelDownload(const QUrl &url);

    /// Reports to the delegate of the latest start. A running download is left alone.
    void resumeDownload(const QUrl &url);

    const QHash<QUrl, Download> &active() const { return m_active; }

private:
    void downloadTask(const QUrl &url, Download &download);
    Download *trackedBy(const QUrl &url, const Exchange *task);
    void noteProgress(const QUrl &url, const Exchange *task, qint64 totalBytes, std::optional<qint64> expectedBytes);

    QHash<QUrl, Download> m_active;
    std::weak_ptr<DownloadDelegate> m_delegate;
};

}  // namespace kivra
