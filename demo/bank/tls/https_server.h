#pragma once

// An HTTPS server on 127.0.0.1 for tests and the stand-in bank. It serves a chosen chain, answers through handlers
// that are registered by method and path, and records every request that it receives. It parses requests on its own
// (through cpp-httplib and Qt's percent-decoding), never through the library's encoders, so it can catch their faults.
//
//     HttpsServer server({leaf, intermediate});
//     server.on("POST", "/chat", [](const ReceivedRequest &request) {
//         return Reply{.body = R"({"ok":true})"};
//     });
//     ... request server.url("/chat") ...
//     server.received();          // every request, in the order of arrival
//     server.requestRecords();    // 0 when not one byte of a request arrived
//
// The server runs on its own threads; all members may be called from any thread. Handlers run on the server's
// threads. A request without a handler gets 404. The destructor stops the server, cutting short any delay.
// A "Range" header reaches the handler untouched: a handler that serves ranges sets the status and Content-Range.

#include "bank/tls/certificate_authority.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace kivra::bank {

using Header = std::pair<QByteArray, QByteArray>;

/// A request as it arrived.
struct ReceivedRequest {
    QByteArray method;
    QByteArray path;   ///< Without the query, still percent-encoded.
    QByteArray query;  ///< After "?", exactly as sent.
    QList<Header> headers;
    QByteArray body;  ///< Exactly as sent, multipart bodies included; chunked bodies joined.

    /// The first header of that name, whatever its case.
    QByteArray header(const QByteArray &name) const;

    /// The query's items, each name and value percent-decoded once ("+" stays "+").
    QList<std::pair<QString, QString>> queryItems() const;

    /// The body read as a form, decoded like the query.
    QList<std::pair<QString, QString>> formItems() const;
};

/// What a handler answers.
struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<Header> headers;
    std::chrono::milliseconds delay{0};       ///< Before anything of the reply is sent.
    qsizetype pieceSize = 0;                  ///< When set, the body is sent in pieces of this size...
    std::chrono::milliseconds pieceDelay{0};  ///< ...with this pause before each piece.
    bool declareLength = true;                ///< Content-Length when true, chunked encoding when false.
    bool cutShort = false;                    ///< The connection closes after the headers, before any of the body.
    /// When set, `repeated` follows the body that many times, and `tail` after it, with their length declared: a
    /// body of gigabytes that the server never holds.
    QByteArray repeated;
    qint64 repeatCount = 0;
    QByteArray tail;
};

/// The chain that the server presents: its own certificate first, then any others, in that order.
struct ServedChain {
    Certificate leaf;
    QList<Certificate> others;
};

class HttpsServer {
public:
    using Handler = std::function<Reply(const ReceivedRequest &request)>;

    explicit HttpsServer(const ServedChain &chain);
    ~HttpsServer();
    HttpsServer(const HttpsServer &) = delete;
    HttpsServer &operator=(const HttpsServer &) = delete;

    quint16 port() const;

    /// `https://127.0.0.1:<port><path>`; the host may be named otherwise, e.g. "localhost".
    QUrl url(const QString &path = QStringLiteral("/"), const QString &host = QStringLiteral("127.0.0.1")) const;

    /// Answers requests of that method (or any, when empty) and path (exact, without the query).
    void on(const QByteArray &method, const QByteArray &path, Handler handler);

    /// Every request received so far.
    QList<ReceivedRequest> received() const;

    /// TLS handshakes that clients began.
    int connections() const;

    /// Records of application data that arrived from clients: a request's bytes, before any parsing.
    int requestRecords() const;

    /// Requests whose handler is still running or whose reply is still being sent.
    int busy() const;

    /// Forgets what was received and counted.
    void clear();

    /// Stops serving; waits for the server's threads. The destructor calls it.
    void stop();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace kivra::bank
