/*
 * Runs a voice input over a WebSocket, from opening the connection to the final sentence.
 * connectSocket() opens the socket and its signals drive the rest: the start message goes out on
 * connection, the ready reply opens the microphone, and recorded frames are then forwarded as
 * binary messages. A lost connection and both time-outs meet in onDisconnected(), which counts a
 * failure unless m_onclose marks the end as expected. asrStop() is the common way out and may run
 * twice in a session, so m_isActive lets asrStopped() go out once.
 */
#include "speech/asr_service.h"

#include "base/console.h"
#include "settings/settings.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QWebSocket>

namespace kivra {

namespace {

/// What a frame from a client takes on the wire beyond its payload: the header, the length and the mask.
qsizetype frameOverhead(qsizetype payloadSize)
{
    constexpr qsizetype header = 2;
    constexpr qsizetype mask = 4;
    // The WebSocket length field grows with the payload: 100 bytes cost 2 + 0 + 4 = 6 more, 3200
    // cost 8 and 70000 cost 14.
    const qsizetype length = payloadSize < 126 ? 0 : payloadSize <= 0xFFFF ? 2 : 8;
    return header + length + mask;
}

bool isSpeechAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == "wss" || url.scheme() == "ws") && !url.host().isEmpty();
}

QString originOf(const QUrl &url)
{
    QString origin = url.scheme() + "://" + url.host(QUrl::FullyEncoded);
    if (url.port() != -1)
        origin += ":" + QString::number(url.port());
    return origin;
}

}  // namespace

AsrService::AsrService(Microphone &microphone, QObject *parent) : QObject(parent), m_asr(microphone)
{
    connect(&m_asr, &AsrManager::onAudioData, this, &AsrService::onAudioData);
    connect(&m_asr, &AsrManager::onAudioLevel, this, &AsrService::onAudioLevel);
    connect(&m_asr, &AsrManager::onError, this, [] { console::log("AsrService onError"); });
}

AsrService::~AsrService()
{
    detachSocket();
}

void AsrService::connectSocket()
{
    // The earlier connection goes without a word, and what it expected of its close does not carry over.
    detachSocket();
    m_onclose = false;
    ++m_session;
    // Set before the address is checked, so that asrStop() still announces the end of a session
    // whose address is refused.
    m_isActive = true;

    const QString address = SDKObjects().voiceApiUrl + "?sessionId=" + QUrl::toPercentEncoding(asrSessionId);
    const QUrl url(address, QUrl::StrictMode);
    if (!isSpeechAddress(url)) {
        asrStop();
        return;
    }
    m_socket = new QWebSocket(originOf(url), QWebSocketProtocol::VersionLatest, this);
    m_socket->setMaxAllowedIncomingFrameSize(maximumReplyBytes);
    m_socket->setMaxAllowedIncomingMessageSize(maximumReplyBytes);
    m_socket->setReadBufferSize(readChunkBytes);
    connect(m_socket, &QWebSocket::connected, this, [this] {
        m_connectTimer.stop();
        sendFirstMsgToSocket();
    });
    connect(m_socket, &QWebSocket::disconnected, this, [this] {
        if (m_socket && m_socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
            m_onclose = false;  // Ended on a reply too large to read: the customer hears that recognition failed.
        onDisconnected(m_socketError);
    });
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError error) {
                m_socketError = WebSocketError{WebSocketError::Kind::socket, m_socket->errorString(), error};
            });
    connect(m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
        // Once the service has answered, a later disconnection is no failure, except on an
        // oversized reply. Set before the frame is handled, as handling it may close the
        // connection.
        m_onclose = true;
        covertString(text);
    });
    connect(m_socket, &QWebSocket::bytesWritten, this, &AsrService::written);
    m_connectTimer.start(requestTimeout, [this] {
        onDisconnected(WebSocketError{WebSocketError::Kind::connectTimeout,
                                      QStringLiteral("The connection did not open in time"),
                                      QAbstractSocket::SocketTimeoutError});
    });
    m_socket->open(QNetworkRequest(url));
}

void AsrService::asrStopOnclose()
{
    // The close is reported later, through onDisconnected(), which reads this mark and clears it.
    m_onclose = true;
    asrStop();
}

void AsrService::asrStop()
{
    m_connectTimer.stop();
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->close(QWebSocketProtocol::CloseCodeNormal);  // Its close arrives as onDisconnected().
    } else if (m_socket) {
        detachSocket();  // Not open yet: nothing to close but the attempt.
        // A detached socket reports no close that would use up the mark, so it is cleared here.
        m_onclose = false;
    }
    m_asr.stop();
    // onDisconnected() calls asrStop() again after a normal close; the exchange makes that second
    // call silent.
    if (std::exchange(m_isActive, false))
        emit asrStopped();
}

void AsrService::sendFirstMsgToSocket()
{
    const QByteArray text = QJsonDocument(getParameter("start")).toJson(QJsonDocument::Indented);
    if (!m_socket || text.isEmpty())
        return;
    m_socket->sendTextMessage(QString::fromUtf8(text));
    handedOver(text.size());
}

QJsonObject AsrService::getParameter(const QString &signal) const
{
    const QString key = deployment().speechKey;
    return {
        {"partial_result", "enable"},
        {"appkey", key},
        {"contact_list", nameList},
        {"Accept-Encoding", "gzip"},
        {"output_format", "lite"},
        {"Content-Type", "audio/x-wav;codec=pcm;bit=16;rate=16000"},
        {"silence_detection", "enable"},
        {"start_silence", "3000"},
        {"signal", signal},
        {"msg_id", asrSessionId},
        {"end_silence", 2000},
        {"sdk_version", 41000},
        {"source", key},
    };
}

void AsrService::covertString(const QString &text)
{
    AsrDataModel::ResponeData reply;
    try {
        const QJsonValue value = json::parse(text.toUtf8());
        if (!value.isObject())
            return;
        reply = json::decode<AsrDataModel::ResponeData>(value);
    } catch (const json::Error &) {
        return;  // Not a reply of the service: the session goes on.
    }

    if (reply.content == "ok" && reply.type == "server_ready") {
        startRecording();
    } else if (reply.signal == "end" || reply.type == "speech_end") {
        // Stopping comes before reporting, so asrStopped() precedes asrCompletion(). An over-long
        // sentence is counted as a failure by hand below, since the close that follows a reply is
        // already marked as expected.
        asrStop();
        if (reply.content && reply.content->size() > maximumSentenceLength) {
            console::log(u"The speech service heard a sentence too long to be the customer's; it is not sent."_qs);
            countFailure();
        } else if (reply.content && !reply.content->isEmpty()) {
            emit asrCompletion(reply);
        }
    } else if (!reply.content || !reply.content->isEmpty()) {
        // A reply without `content` passes, as it may carry only `fixed_content`; one whose
        // `content` is present but empty is dropped.
        emit getAsrMessage(reply);
    }
}

void AsrService::startRecording()
{
    Microphone &microphone = m_asr.microphone();
    switch (microphone.access()) {
    case MicrophoneAccess::granted:
        m_asr.start();
        return;
    case MicrophoneAccess::notDetermined: {
        // The handler drops its own connection at the first answer; the handle is shared because
        // it is filled in only after the lambda has copied the pointer. If session 1 asked and
        // session 2 is running, 1 != 2 and the answer is ignored.
        auto answered = std::make_shared<QMetaObject::Connection>();
        *answered = connect(&microphone, &Microphone::accessAnswered, this,
                            [this, answered, session = m_session](bool granted) {
                                disconnect(*answered);
                                // An answer that comes after its session has ended opens nothing.
                                if (session != m_session || !m_isActive)
                                    return;
                                if (granted) {
                                    m_asr.start();
                                } else {
                                    emit popMicrophoneAlertView();
                                    asrStop();
                                }
                            });
        // Asked only after connecting, so that an answer given at once is not missed.
        microphone.requestAccess();
        return;
    }
    case MicrophoneAccess::denied:
    case MicrophoneAccess::absent:
        emit popMicrophoneAlertView();
        asrStop();
        return;
    }
}

void AsrService::onAudioData(const QByteArray &frame)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_socket->sendBinaryMessage(frame);
    handedOver(frame.size());
}

void AsrService::onAudioLevel(float level)
{
    after(levelDelay, this, [this, level] { emit getOnAudioLevel(level); });
}

void AsrService::onDisconnected(const std::optional<WebSocketError> &error)
{
    // Detaching first leaves asrStop() no socket to close again. The mark serves one ending only,
    // so it is cleared once read.
    detachSocket();
    if (m_onclose)
        m_onclose = false;
    else
        countFailure();
    asrStop();
    if (error && error->kind == WebSocketError::Kind::writeTimeout)
        emit websocketTimeout(*error);
}

void AsrService::countFailure()
{
    // The count spans sessions and no method resets it: the first failure moves it from 0 to 1,
    // and each later one takes the other branch.
    if (m_retryCount < 1) {
        emit failToConnect(tryLaterNotice);
        ++m_retryCount;
    } else {
        emit failToConnect(useKeyboardNotice);
        emit disableMicrophoneButton();
    }
}

void AsrService::detachSocket()
{
    m_connectTimer.stop();
    m_writeTimer.stop();
    m_bytesHandedOver = 0;
    m_bytesWritten = 0;
    m_socketError.reset();
    if (QWebSocket *socket = m_socket.data()) {
        // The order matters: with the pointer cleared and the signals cut, abort() cannot lead
        // back into onDisconnected(). deleteLater() is needed because this may run inside one of
        // the socket's own signals.
        m_socket = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void AsrService::handedOver(qsizetype payloadSize)
{
    // Counted with the overhead, to be compared with the bytes the socket reports: a frame of 3200
    // adds 3208. A running timer is left alone, or a steady stream of frames would keep putting
    // the time-out off.
    m_bytesHandedOver += payloadSize + frameOverhead(payloadSize);
    if (!m_writeTimer.isActive())
        startWriteTimer();
}

void AsrService::written(qint64 bytes)
{
    m_bytesWritten += bytes;
    // With 3208 handed over, a report of 2000 restarts the timer and a further 1208 clears both
    // counts. Bytes reported while nothing is waiting are cleared here too.
    if (m_bytesWritten >= m_bytesHandedOver) {
        m_bytesHandedOver = 0;
        m_bytesWritten = 0;
        m_writeTimer.stop();
    } else {
        startWriteTimer();  // Progress: the frames still waiting get the full time again.
    }
}

void AsrService::startWriteTimer()
{
    // The service's log files this failure under code 0 and this very message.
    m_writeTimer.start(writeTimeout, [this] {
        onDisconnected(WebSocketError{WebSocketError::Kind::writeTimeout,
                                      QStringLiteral("Timed out waiting for the socket to be ready for a write"), 0});
    });
}

}  // namespace kivra
