/*
 * Runs a cpp-httplib TLS server on a thread of its own and answers each request from a table of
 * handlers. A request passes the pre-routing hook, then State::serve(), which rebuilds it as a
 * ReceivedRequest, records it, calls the handler and turns the Reply into a plain, paced, chunked,
 * repeated or cut-off response. State is shared by the server's threads and the callers: a mutex
 * guards the routes, the recorded requests and the stop flag, while the counters are atomic.
 * Stopping wakes every delay before the thread is joined.
 */
#include "bank/tls/https_server.h"

#include <QScopeGuard>

#include <httplib.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace kivra::bank {
namespace {

// The explicit length, here and in text(), keeps zero bytes inside binary bodies.
QByteArray bytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::string text(const QByteArray &bytes)
{
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Splits before decoding, so an encoded separator stays part of its value: "a=1&b&c=x%3Dy" gives
// (a, 1), (b, empty) and (c, x=y).
QList<std::pair<QString, QString>> decodeItems(const QByteArray &encoded)
{
    QList<std::pair<QString, QString>> items;
    // Splitting an empty array would give one empty item instead of none.
    if (encoded.isEmpty())
        return items;
    for (const QByteArray &item : encoded.split('&')) {
        const qsizetype equals = item.indexOf('=');
        const QByteArray name = equals < 0 ? item : item.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : item.mid(equals + 1);
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return items;
}

// cpp-httplib would parse a multipart body into parts and drop its bytes; under this name it keeps them.
constexpr char keptContentType[] = "X-Kivra-Received-Content-Type";

}  // namespace

// A missing header and one with an empty value both come back empty.
QByteArray ReceivedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QList<std::pair<QString, QString>> ReceivedRequest::queryItems() const
{
    return decodeItems(query);
}

QList<std::pair<QString, QString>> ReceivedRequest::formItems() const
{
    // The Content-Type is not looked at, so a body of another kind is split at "&" and "=" just
    // the same.
    return decodeItems(body);
}

struct HttpsServer::State {
    struct Route {
        QByteArray method;
        QByteArray path;
        Handler handler;
    };

    // Guards stopping, routes and received. It is not recursive, so no code that holds it may call
    // pause() or handlerFor().
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    QList<Route> routes;
    QList<ReceivedRequest> received;
    std::atomic<int> connections{0};
    std::atomic<int> requestRecords{0};
    // Goes up once per request in serve() and must come down once: by the scope guard there, or by
    // the callback that runs when a streamed reply ends.
    std::atomic<int> busy{0};

    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;

    /// Waits, unless the server stops first; false when it did.
    bool pause(std::chrono::milliseconds span)
    {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value, so the negation gives true after an undisturbed
        // wait. The predicate is tested first: a zero span returns at once, and after a stop every
        // pause returns false without waiting.
        return !wake.wait_for(lock, span, [this] { return stopping; });
    }

    // Returns a copy, so the handler runs without the lock and may itself call on() or received().
    // The first match wins, and the newest route stands first.
    Handler handlerFor(const ReceivedRequest &request) const
    {
        std::lock_guard lock(mutex);
        for (const Route &route : routes)
            if ((route.method.isEmpty() || route.method == request.method) && route.path == request.path)
                return route.handler;
        return nullptr;
    }

    // OpenSSL calls this for each protocol message on a connection, in both directions. It is
    // static because OpenSSL takes a plain function pointer, and the State comes back through the
    // argument.
    static void observe(int writing, int, int contentType, const void *buffer, size_t length, SSL *connection,
                        void *argument)
    {
        auto *state = static_cast<State *>(argument);
        if (writing || length == 0)
            return;
        const auto first = *static_cast<const unsigned char *>(buffer);
        if (contentType == SSL3_RT_HANDSHAKE && first == SSL3_MT_CLIENT_HELLO)
            ++state->connections;
        // TLS 1.3 hides a record's type inside it; older versions show it in the record's header.
        const bool modern = SSL_version(connection) >= TLS1_3_VERSION;
        // In TLS 1.3 the encrypted end of the handshake also carries the application data type in
        // its outer header. Counting headers there would count records that hold no request.
        const int applicationType = modern ? SSL3_RT_INNER_CONTENT_TYPE : SSL3_RT_HEADER;
        if (contentType == applicationType && first == SSL3_RT_APPLICATION_DATA && SSL_is_init_finished(connection))
            ++state->requestRecords;
    }

    /// The body, its repeated part and its tail, each written as the client takes it.
    void sendRepeated(const Reply &reply, httplib::Response &response)
    {
        // The provider runs after serve() has returned and the Reply is gone, so it shares
        // ownership of the three arrays.
        const auto parts = std::make_shared<std::array<QByteArray, 3>>(
            std::array<QByteArray, 3>{reply.body, reply.repeated, reply.tail});
        const auto count = std::size_t(reply.repeatCount);
        const std::size_t total = reply.body.size() + reply.repeated.size() * count + reply.tail.size();
        response.set_content_provider(
            total, text(reply.contentType),
            [parts, count](size_t offset, size_t length, httplib::DataSink &sink) {
                const auto &[head, repeated, tail] = *parts;
                const std::size_t repeatedEnd = head.size() + repeated.size() * count;
                // Limits one call to 256 KiB; cpp-httplib calls again with a later offset until
                // the declared total is sent.
                constexpr std::size_t mostAtOnce = 256 * 1024;
                const std::size_t wanted = std::min(length, mostAtOnce);
                for (std::size_t written = 0, at = offset; written < wanted;) {
                    const char *data = nullptr;
                    std::size_t available = 0;
                    if (at < std::size_t(head.size())) {
                        data = head.data() + at;
                        available = head.size() - at;
                    } else if (at < repeatedEnd) {
                        // With a head of 1 byte, "ab" repeated 3 times and a tail, repeatedEnd is
                        // 7. Offset 4 gives (4 - 1) % 2 = 1, so writing resumes at "b". An empty
                        // repeated part makes repeatedEnd equal the head's size, so this branch,
                        // and its division by zero, is never reached.
                        const std::size_t within = (at - head.size()) % repeated.size();
                        data = repeated.data() + within;
                        available = std::min<std::size_t>(repeated.size() - within, repeatedEnd - at);
                    } else {
                        data = tail.data() + (at - repeatedEnd);
                        available = tail.size() - (at - repeatedEnd);
                    }
                    const std::size_t piece = std::min(available, wanted - written);
                    // A failed write, as when the client has gone, ends the whole transfer.
                    if (!sink.write(data, piece))
                        return false;
                    written += piece;
                    at += piece;
                }
                return true;
            },
            [this](bool) { --busy; });
    }

    void serve(const httplib::Request &incoming, httplib::Response &response)
    {
        ReceivedRequest request;
        request.method = bytes(incoming.method);
        // The target is the raw request line's, so the path and query stay percent-encoded as the
        // client sent them.
        const QByteArray target = bytes(incoming.target);
        const qsizetype question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        request.query = question < 0 ? QByteArray() : target.mid(question + 1);
        // Gives the Content-Type that the pre-routing hook renamed its own name back, and leaves
        // out the four address entries that cpp-httplib adds to the headers.
        for (const auto &[name, value] : incoming.headers) {
            if (name == keptContentType)
                request.headers.append({"Content-Type", bytes(value)});
            else if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
                request.headers.append({bytes(name), bytes(value)});
        }
        request.body = bytes(incoming.body);
        // Raised before the request is recorded, so whoever sees it in received() can wait for
        // busy() to fall back to 0.
        ++busy;
        // Covers every early return below, and a handler that throws.
        auto done = qScopeGuard([this] { --busy; });
        {
            // The inner block releases the lock before handlerFor(), which takes the same mutex
            // and would otherwise deadlock.
            std::lock_guard lock(mutex);
            received.append(request);
        }

        const Handler handler = handlerFor(request);
        if (!handler) {
            response.status = 404;
            return;
        }
        const Reply reply = handler(request);
        // A stop during the delay answers 503 and drops the handler's reply.
        if (!pause(reply.delay)) {
            response.status = 503;
            return;
        }
        response.status = reply.status;
        for (const auto &[name, value] : reply.headers)
            response.set_header(text(name), text(value));
        if (reply.cutShort) {
            // The declared length is at least 1, so even an empty body leaves something missing.
            // The provider refuses at once, and the connection ends with the promised bytes
            // unsent.
            response.set_content_provider(std::max<std::size_t>(reply.body.size(), 1), text(reply.contentType),
                                          [](size_t, size_t, httplib::DataSink &) { return false; });
            return;
        }
        if (reply.repeatCount > 0) {
            sendRepeated(reply, response);
            // sendRepeated() has passed the decrement to its completion callback; without this,
            // busy would fall twice.
            done.dismiss();
            return;
        }
        // The server compresses what the client accepts, and takes seconds over a reply of megabytes; with its
        // length declared, such a reply goes as it is, as fast as a real bank's would.
        constexpr qsizetype compressedAtMost = 1024 * 1024;
        if (reply.pieceSize <= 0 && reply.pieceDelay.count() == 0 && reply.body.size() <= compressedAtMost) {
            response.set_content(text(reply.body), text(reply.contentType));
            return;
        }

        const auto body = std::make_shared<std::string>(text(reply.body));
        // Without a pieceSize the whole body is one piece, so a pieceDelay alone pauses once
        // before it.
        const std::size_t piece = reply.pieceSize > 0 ? std::size_t(reply.pieceSize) : body->size();
        const auto pauseBefore = reply.pieceDelay;
        done.dismiss();  // The reply is sent after this returns; it is busy until then.
        const auto finished = [this](bool) { --busy; };
        if (reply.declareLength) {
            response.set_content_provider(
                body->size(), text(reply.contentType),
                [this, body, piece, pauseBefore](size_t offset, size_t length, httplib::DataSink &sink) {
                    // A body of 10 bytes with a pieceSize of 4 takes three calls, at offsets 0, 4
                    // and 8, which send 4, 4 and 2 bytes. A stop makes pause() false, which aborts
                    // the transfer.
                    return pause(pauseBefore) && sink.write(body->data() + offset, std::min(piece, length));
                },
                finished);
        } else {
            response.set_chunked_content_provider(
                text(reply.contentType),
                [this, body, piece, pauseBefore](size_t offset, httplib::DataSink &sink) {
                    if (!pause(pauseBefore))
                        return false;
                    if (offset < body->size() &&
                        !sink.write(body->data() + offset, std::min(piece, body->size() - offset)))
                        return false;
                    // No length was declared, so the end must be announced. With 10 bytes in
                    // pieces of 4, the call at offset 8 sends 2 bytes and finishes, since 8 + 4 >=
                    // 10. An empty body writes nothing and finishes on the first call.
                    if (offset + piece >= body->size())
                        sink.done();
                    return true;
                },
                finished);
        }
    }
};

HttpsServer::HttpsServer(const ServedChain &chain) : m_state(std::make_shared<State>())
{
    // A client that goes away while the server writes must not end the whole process.
    std::signal(SIGPIPE, SIG_IGN);

    // The callbacks hold a plain pointer because State owns the server that owns them; a
    // shared_ptr would form a cycle. It stays valid because the destructor joins the thread before
    // State is released.
    State *state = m_state.get();
    // Capturing the chain by reference is enough, as the SSLServer constructor runs this callback
    // before it returns.
    state->server = std::make_unique<httplib::SSLServer>([&chain, state](SSL_CTX &context) {
        bool ready = SSL_CTX_use_certificate(&context, chain.leaf.x509()) == 1 &&
                     SSL_CTX_use_PrivateKey(&context, chain.leaf.privateKey()) == 1;
        // The "add1" call takes a reference of its own, so the Certificate objects keep theirs.
        for (const Certificate &other : chain.others)
            ready = ready && SSL_CTX_add1_chain_cert(&context, other.x509()) == 1;
        SSL_CTX_set_msg_callback(&context, &State::observe);
        SSL_CTX_set_msg_callback_arg(&context, state);
        return ready;
    });
    if (!state->server->is_valid())
        throw std::runtime_error("the HTTPS server could not use its certificates");

    // An idle kept-alive connection occupies a worker thread, so it is let go after one second.
    state->server->set_keep_alive_timeout(1);
    state->server->set_read_timeout(60);
    state->server->set_pre_routing_handler([](const httplib::Request &request, httplib::Response &) {
        // The request object is the server's own, not const; only this handler's signature says so.
        auto &own = const_cast<httplib::Request &>(request);
        own.ranges.clear();  // Handlers answer ranges themselves; cpp-httplib would cut their replies again.
        if (request.is_multipart_form_data()) {
            // The value is copied out before the header is erased. serve() later puts it back
            // under its usual name.
            const std::string type = request.get_header_value("Content-Type");
            own.headers.erase("Content-Type");
            own.headers.emplace(keptContentType, type);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const auto serve = [state](const httplib::Request &request, httplib::Response &response) {
        state->serve(request, response);
    };
    // Every path goes to serve(), so routes can be added while the server runs and unknown paths
    // are still recorded.
    state->server->Get(".*", serve);
    state->server->Post(".*", serve);
    state->server->Put(".*", serve);
    state->server->Patch(".*", serve);
    state->server->Delete(".*", serve);
    state->server->Options(".*", serve);

    // The system picks a free port. Binding before the thread starts means the port is known when
    // the constructor returns, and a failure throws with no thread running.
    state->port = state->server->bind_to_any_port("127.0.0.1");
    if (state->port <= 0)
        throw std::runtime_error("the HTTPS server could not listen on 127.0.0.1");
    state->thread = std::thread([state] { state->server->listen_after_bind(); });
    // Until it runs, stopping it would do nothing, and it would then listen for ever.
    while (!state->server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpsServer::~HttpsServer()
{
    stop();
}

quint16 HttpsServer::port() const
{
    return quint16(m_state->port);
}

QUrl HttpsServer::url(const QString &path, const QString &host) const
{
    return QUrl(QStringLiteral("https://%1:%2%3").arg(host).arg(port()).arg(path));
}

void HttpsServer::on(const QByteArray &method, const QByteArray &path, Handler handler)
{
    std::lock_guard lock(m_state->mutex);
    m_state->routes.prepend({method, path, std::move(handler)});  // The latest registration wins.
}

QList<ReceivedRequest> HttpsServer::received() const
{
    std::lock_guard lock(m_state->mutex);
    // Returns a copy made under the lock, so later requests do not change the caller's list.
    return m_state->received;
}

int HttpsServer::connections() const
{
    return m_state->connections;
}

int HttpsServer::requestRecords() const
{
    return m_state->requestRecords;
}

int HttpsServer::busy() const
{
    return m_state->busy;
}

// Leaves the routes and busy alone: requests still in progress will lower busy later, and a reset
// would take it below zero.
void HttpsServer::clear()
{
    std::lock_guard lock(m_state->mutex);
    m_state->received.clear();
    m_state->connections = 0;
    m_state->requestRecords = 0;
}

void HttpsServer::stop()
{
    {
        std::lock_guard lock(m_state->mutex);
        // Only the first call does the work, so the destructor may follow an explicit stop().
        if (m_state->stopping)
            return;
        m_state->stopping = true;
    }
    // The flag is set under the mutex, so no pause() can miss this wake-up. The lock is already
    // released, because a waiting pause() needs it to return, and the join below waits for those
    // requests.
    m_state->wake.notify_all();
    m_state->server->stop();
    if (m_state->thread.joinable())
        m_state->thread.join();
}

}  // namespace kivra::bank
