#pragma once

#include "net/certificate_pins.h"
#include "net/http_request.h"
#include "platform/scheduler.h"

#include <QObject>

class QNetworkReply;
class QNetworkRequest;

namespace kivra {

/// One HTTP request in flight, on a connection of its own. It is a child of the application and deletes itself, with
/// its thread and its socket, when it has finished or its receiver has died.
class Exchange final : public QObject {
    Q_OBJECT

public:
    struct Options {
        std::optional<CertificatePins> pins;
        std::optional<Duration> deadline;      ///< The longest the whole request may take, from its start.
        std::optional<Duration> stallTimeout;  ///< The longest time without progress.
        /// The largest body, counted as it is decoded: one past it ends the request without a response.
        std::optional<qint64> maximumBody;
        bool followsOtherOrigins = false;
        /// It carries the customer's credentials, so over plain http it goes to a loopback address only.
        bool carriesCredentials = false;
    };

    /// No signal is emitted before this returns.
    static Exchange *start(const HTTPRequest &request, Options options, QObject *receiver);

    /// Loads the TLS library on a worker thread, once, so that a first request made soon after does not load it on
    /// the UI thread. A request made before it is done waits for it there.
    static void prepareTls();

    /// Ends it without a response. `finished()` follows on the next turn of the event loop.
    void cancel();

    /// Ends it without a signal.
    void abandon();

    const QUrl &url() const { return m_url; }

    /// Absent until the response begins, and after a cancellation or a time-out.
    std::optional<int> status() const { return m_status; }
    QByteArray responseHeader(const QByteArray &name) const;

    /// As much as has arrived.
    const QByteArray &body() const { return m_body; }

    /// Why the transfer broke off; empty if it did not. An error status alone is no such reason.
    const QString &transportError() const { return m_transportError; }

signals:
    void bodySent(qint64 totalBytes);
    void bodyReceived();
    void finished();

private:
    Exchange(const HTTPRequest &request, Options options);

    QNetworkRequest networkRequest(const HTTPRequest &request) const;
    void send(const HTTPRequest &request);
    void watchReply();
    void checkConnection();
    void readReply();
    void noteProgress();
    void timeOut();
    void finishReply();
    void fail(const QString &reason);
    void stop();
    void finish();

    QUrl m_url;
    const Options m_options;
    const bool m_isRepeatable;
    bool m_wasSent = false;
    bool m_isStopped = false;
    QNetworkReply *m_reply = nullptr;
    Timer m_deadline;
    Timer m_stall;
    std::optional<int> m_status;
    QByteArray m_body;
    QString m_transportError;
};

}  // namespace kivra
