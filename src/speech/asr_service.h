#pragma once

#include "platform/scheduler.h"
#include "speech/asr_data_model.h"
#include "speech/asr_manager.h"

#include <QAbstractSocket>
#include <QJsonObject>
#include <QPointer>
#include <QWebSocket>

namespace kivra {

/// Why a speech connection ended against the customer's will.
struct WebSocketError {
    enum class Kind { socket, connectTimeout, writeTimeout };

    Kind kind = Kind::socket;
    QString message;
    int code = 0;  ///< The socket's error number; 0 for a write time-out, which is ours.
};

/// The client of the speech-recognition service. One voice input is one WebSocket session: connect, send the start
/// message, wait until the service is ready, then record and stream every frame of audio, while the service answers
/// with interim results and one final result. Everything runs on the GUI thread.
///
/// The connection offers no per-message compression: Qt's WebSocket has none, and the service may decline it anyway.
/// Its certificate is checked by the usual trust rules; the `voiceCertPath` setting plays no part.
class AsrService : public QObject {
    Q_OBJECT

public:
    static constexpr Duration requestTimeout = 3s;  ///< For the connection to open.
    static constexpr Duration writeTimeout = 3s;    ///< For a frame to leave, once handed over.
    static constexpr Duration levelDelay = 500ms;

    /// The longest sentence taken as the customer's: some two minutes of speech, where the service ends a sentence
    /// after two seconds of silence. A longer final result is not what the customer said: it is not sent, and the
    /// customer hears that recognition failed, as when the service cannot be reached.
    static constexpr qsizetype maximumSentenceLength = 500;
    /// The largest reply of the service: a sentence and a few alternatives, each within the sentence's length, take a
    /// few kilobytes. A larger frame ends the session before it is read.
    static constexpr qint64 maximumReplyBytes = 64 * 1024;
    /// The most that one turn of the event loop reads from the service: a flood of replies is taken a part at a time,
    /// so that the window answers in between, however fast the service writes or however slow the machine.
    static constexpr qint64 readChunkBytes = 16 * 1024;

    static constexpr char tryLaterNotice[] = "很抱歉，目前語音辦識異常，請稍後再試。";
    static constexpr char useKeyboardNotice[] = "很抱歉，目前語音辦識異常，請改用鍵盤輸入文字吧！";

    explicit AsrService(Microphone &microphone, QObject *parent = nullptr);
    ~AsrService() override;

    /// The customer's account names, sent as `contact_list`.
    QString nameList;
    /// The chat session id, sent in the address and as `msg_id`.
    QString asrSessionId;

    /// Opens a new session, after closing any earlier connection.
    void connectSocket();

    /// The customer ends the session: no failure is counted.
    void asrStopOnclose();

    /// Ends the session: closes the connection normally, releases the microphone, and says so.
    void asrStop();

    /// Handles one text frame of the service.
    void covertString(const QString &text);

    /// The start message, with that signal.
    QJsonObject getParameter(const QString &signal) const;

    int retryCount() const { return m_retryCount; }
    bool onclose() const { return m_onclose; }
    AsrManager &asr() { return m_asr; }
    QWebSocket *socket() const { return m_socket; }

signals:
    /// An interim result.
    void getAsrMessage(const AsrDataModel::ResponeData &obj);
    /// The recorder's average level in decibels, half a second after it was measured.
    void getOnAudioLevel(float level);
    /// The final result; its content is not empty.
    void asrCompletion(const AsrDataModel::ResponeData &obj);
    /// The session is over: bring the input bar back.
    void asrStopped();
    /// Voice input is no longer to be offered.
    void disableMicrophoneButton();
    /// A frame could not be written in time.
    void websocketTimeout(const WebSocketError &wsError);
    /// Show this to the customer.
    void failToConnect(const QString &message);
    /// The microphone may not be used, or there is none.
    void popMicrophoneAlertView();

private:
    void sendFirstMsgToSocket();
    void onAudioData(const QByteArray &frame);
    void onAudioLevel(float level);
    void startRecording();
    void onDisconnected(const std::optional<WebSocketError> &error);
    /// Tells the customer that recognition failed: to try later the first time, to type from then on.
    void countFailure();
    void detachSocket();
    void handedOver(qsizetype payloadSize);
    void written(qint64 bytes);
    void startWriteTimer();

    AsrManager m_asr;
    QPointer<QWebSocket> m_socket;
    std::optional<WebSocketError> m_socketError;
    int m_retryCount = 0;
    bool m_onclose = false;
    bool m_isActive = false;  ///< From connectSocket() to the first asrStop() of that session.
    quint64 m_session = 0;    ///< Counts connections, so that a late answer knows that its session has gone.
    Timer m_connectTimer;
    Timer m_writeTimer;
    qint64 m_bytesHandedOver = 0;  ///< Since the socket last caught up.
    qint64 m_bytesWritten = 0;
};

}  // namespace kivra

Q_DECLARE_METATYPE(kivra::WebSocketError)
