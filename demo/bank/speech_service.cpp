/*
 * Runs a TLS WebSocket server on a thread of its own and answers audio by the number of bytes
 * received, never by their content. Each accepted socket takes at most one queued fault and
 * appends one session record, and its signal handlers then carry it from start message to interim
 * results to the final sentence. Those handlers run on the service thread, while callers read
 * records and queue faults from theirs, so both sides meet under one mutex. The constructor
 * returns only once the port is known, and the destructor must end a stall before it can take the
 * server down.
 */
#include "bank/speech_service.h"

#include <QJsonDocument>
#include <QSslKey>
#include <QThread>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace kivra::bank {

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace

struct SpeechService::State {
    // Set before the thread starts and not changed afterwards, so it is read without the mutex.
    Options options;
    QThread thread;
    QObject *anchor = nullptr;  ///< Lives on the thread, and holds the server and its sockets.
    QWebSocketServer *server = nullptr;
    quint16 port = 0;

    // Guards the fields below it. It is not recursive, so nothing that runs while it is held may
    // lock it again.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    QList<SpeechFault> faults;
    QList<SpeechSession> sessions;
    int open = 0;

    void accept(QWebSocket *socket);
    void stall(std::chrono::milliseconds span);
};

void SpeechService::State::accept(QWebSocket *socket)
{
    std::optional<SpeechFault> fault;
    qsizetype index = 0;
    {
        const std::lock_guard lock(mutex);
        if (!faults.isEmpty())
            fault = faults.takeFirst();
        SpeechSession session;
        const QUrl url = socket->requestUrl();
        session.query = url.query(QUrl::FullyEncoded).toUtf8();
        session.sessionId = QUrlQuery(url).queryItemValue("sessionId", QUrl::FullyDecoded);
        session.origin = socket->origin();
        session.extensionsOffer = socket->request().rawHeader("Sec-WebSocket-Extensions");
        // Sessions are only ever appended, so the index stays good for the life of the service,
        // where a reference could dangle once the list grows.
        index = sessions.size();
        sessions << session;
        ++open;
    }
    // The change runs with the mutex held, so it must not call reply or record itself.
    const auto record = [this, index](const std::function<void(SpeechSession &)> &change) {
        const std::lock_guard lock(mutex);
        change(sessions[index]);
    };
    const auto reply = [socket, record](const QByteArray &text) {
        socket->sendTextMessage(QString::fromUtf8(text));
        record([](SpeechSession &session) { ++session.replies; });
    };
    const auto garble = [fault, reply] {
        if (fault && fault->kind == SpeechFault::Kind::malformedFrames) {
            reply("not a reply");
            reply("[1, 2, 3]");
            reply(R"({"content": 5, "type": "server_ready"})");
        }
    };
    // The handlers capture by copy and outlive this call, so what they share and modify is held
    // through pointers.
    auto stage = std::make_shared<int>(0);  // 0 before the start message, 1 listening, 2 done.
    auto stalled = std::make_shared<bool>(false);

    QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [=](const QString &text) {
        if (*stage != 0)
            return;
        record([&](SpeechSession &session) { session.start = QJsonDocument::fromJson(text.toUtf8()).object(); });
        if (fault && fault->kind == SpeechFault::Kind::closeAtStart) {
            socket->close(QWebSocketProtocol::CloseCodeGoingAway);
            return;
        }
        // The stage stays 0, so the audio that follows is recorded but draws no answer.
        if (fault && fault->kind == SpeechFault::Kind::neverReady)
            return;
        *stage = 1;
        garble();
        reply(compact({{"content", "ok"}, {"type", "server_ready"}}));
    });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket, [=, this](const QByteArray &audio) {
        qsizetype heard = 0;
        record([&](SpeechSession &session) {
            session.audio += audio;
            ++session.frames;
            session.frameSizes << static_cast<int>(audio.size());
            heard = session.audio.size();
        });
        // The frame is already recorded and the mutex released, which matters because stall locks
        // it too. Blocking here holds up the whole service thread, and with it every other
        // session.
        if (fault && fault->kind == SpeechFault::Kind::stallReading && !*stalled) {
            *stalled = true;
            stall(fault->stall);
        }
        if (*stage != 1)
            return;
        // The totals before and after this frame show whether it crossed a multiple of
        // interimBytes, which must not be zero. With 9600, going from 6400 to 9600 gives 1 > 0 and
        // sends an interim result; a single frame of 20000 crosses two multiples but still sends
        // one. The final check comes first, so a frame that reaches finalBytes brings no interim
        // result.
        const qsizetype before = heard - audio.size();
        if (heard >= options.finalBytes) {
            *stage = 2;
            const bool huge = fault && fault->kind == SpeechFault::Kind::hugeFinal;
            QJsonObject done{{"signal", "end"},
                             {"type", "speech_end"},
                             {"content", huge ? QString(fault->count, u'說') : options.sentence},
                             {"confidence", "0.92"},
                             {"alternatives", options.alternatives}};
            reply(compact(done));
        } else if (heard / options.interimBytes > before / options.interimBytes) {
            // The share of the sentence matches the share of the audio: 8 characters at 9600 of
            // 48000 bytes give 1.6, cut to 1, and at 19200 they give 3. The minimum of 1 below
            // keeps a short sentence from yielding an empty result.
            const auto shown = static_cast<qsizetype>(options.sentence.size() * heard / options.finalBytes);
            const QString partial = options.sentence.left(std::max<qsizetype>(1, shown));
            garble();
            const auto interim = [&](const QString &text) {
                reply(
                    compact({{"content", text}, {"fixed_content", text}, {"type", "asr_result"}, {"is_fake", false}}));
            };
            // Within this branch, a total that was still below interimBytes means that this is the
            // first crossing.
            const bool isFirst = before < options.interimBytes;
            if (isFirst && fault && fault->kind == SpeechFault::Kind::floodInterims) {
                for (qsizetype index = 0; index < fault->count; ++index)
                    interim(partial + QString::number(index));
            } else if (isFirst && fault && fault->kind == SpeechFault::Kind::hugeInterim) {
                interim(QString(fault->count, u'說'));
            } else {
                interim(partial);
            }
            if (fault && fault->kind == SpeechFault::Kind::dropMidSentence) {
                *stage = 2;
                socket->flush();  // The interim result leaves; the closing handshake never does.
                socket->abort();
            }
        }
    });
    QObject::connect(socket, &QWebSocket::disconnected, socket, [socket, record, this] {
        const int code = socket->closeCode();
        // The record is marked closed before the open count drops, so whoever sees openSessions()
        // reach zero also finds the close codes in sessions().
        record([&](SpeechSession &session) {
            session.closed = true;
            session.closeCode = code;
        });
        {
            const std::lock_guard lock(mutex);
            --open;
        }
        // The socket is still emitting this signal, so its deletion waits for the event loop.
        socket->deleteLater();
    });
}

void SpeechService::State::stall(std::chrono::milliseconds span)
{
    // The wait releases the mutex, so other threads can still read sessions and queue faults; it
    // ends early once stopping is set.
    std::unique_lock lock(mutex);
    wake.wait_for(lock, span, [this] { return stopping; });
}

SpeechService::SpeechService(const Certificate &leaf) : SpeechService(leaf, Options{}) {}

SpeechService::SpeechService(const Certificate &leaf, Options options) : m_state(std::make_shared<State>())
{
    m_state->options = std::move(options);
    m_state->thread.setObjectName("speech service");
    m_state->thread.start();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(leaf.pem(), QSsl::Pem));
    tls.setPrivateKey(QSslKey(leaf.privateKeyPem(), QSsl::Ec, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    State *state = m_state.get();
    auto *anchor = new QObject;
    anchor->moveToThread(&state->thread);
    state->anchor = anchor;
    // The server must be created on the thread of its parent, the anchor. The blocking call also
    // makes the port visible to url() without a lock.
    QMetaObject::invokeMethod(
        anchor,
        [state, tls, anchor] {
            state->server = new QWebSocketServer("kivra-speech", QWebSocketServer::SecureMode, anchor);
            state->server->setSslConfiguration(tls);
            QObject::connect(state->server, &QWebSocketServer::newConnection, state->server, [state] {
                while (QWebSocket *socket = state->server->nextPendingConnection())
                    state->accept(socket);
            });
            state->server->listen(QHostAddress::LocalHost);
            state->port = state->server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

SpeechService::~SpeechService()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    // A stalled handler keeps the event loop from running, so without this wake-up the blocking
    // call below would wait out the whole stall.
    m_state->wake.notify_all();
    // The server goes with its parent, on the thread they live on, and while that thread's event
    // loop still runs.
    QMetaObject::invokeMethod(
        m_state->anchor, [state = m_state.get()] { delete state->anchor; }, Qt::BlockingQueuedConnection);
    m_state->thread.quit();
    m_state->thread.wait();
}

QUrl SpeechService::url() const
{
    return QUrl(QStringLiteral("wss://127.0.0.1:%1/asr").arg(m_state->port));
}

void SpeechService::failNext(const SpeechFault &fault)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->faults << fault;
}

QList<SpeechSession> SpeechService::sessions() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->sessions;
}

int SpeechService::openSessions() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->open;
}

const SpeechService::Options &SpeechService::options() const
{
    return m_state->options;
}

}  // namespace kivra::bank
