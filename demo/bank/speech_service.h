#pragma once

// The stand-in for the speech-recognition service, on a WebSocket at 127.0.0.1 with TLS. It recognises nothing: it
// answers every session with the same sentence, revealed a little more with each stretch of audio, and ends it once
// it has heard enough. It shares nothing with the library, so that it judges the library's frames from outside.
//
//     SpeechService speech(bank.leaf());        // the bank's certificate, so the bank's root is trusted for both
//     voiceApiUrl = speech.url();              // wss://127.0.0.1:<port>/asr
//     speech.failNext({.kind = SpeechFault::Kind::dropMidSentence});
//     ... a session ...
//     speech.sessions()[0].audio;              // every byte of audio, in the order of arrival
//
// The service runs on a thread of its own; all members may be called from any thread.

#include "bank/tls/certificate_authority.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

namespace kivra::bank {

/// What goes wrong with the next session.
struct SpeechFault {
    enum class Kind {
        closeAtStart,     ///< Closes the connection on the start message, before any answer.
        neverReady,       ///< Takes the start message and says nothing, ever.
        dropMidSentence,  ///< Cuts the connection, without a closing handshake, after the first interim result.
        malformedFrames,  ///< Sends frames that are no replies before and between the real ones.
        stallReading,     ///< Stops reading for a while once the audio begins, so that the client cannot write.
        floodInterims,    ///< Sends `count` interim results at once in place of the first, and goes on as usual.
        hugeInterim,      ///< Sends an interim result of `count` characters in place of the first.
        hugeFinal,        ///< Ends the session with a sentence of `count` characters.
    };

    Kind kind = Kind::closeAtStart;
    std::chrono::milliseconds stall{10'000};  ///< For stallReading.
    qsizetype count = 0;                      ///< For floodInterims, hugeInterim and hugeFinal.
};

/// What the service saw of one session.
struct SpeechSession {
    QString sessionId;           ///< The query's "sessionId", percent-decoded once.
    QByteArray query;            ///< Exactly as sent.
    QString origin;              ///< The handshake's Origin.
    QByteArray extensionsOffer;  ///< The handshake's Sec-WebSocket-Extensions; empty when none was offered.
    QJsonObject start;           ///< The start message.
    QByteArray audio;            ///< Every binary frame, joined in the order of arrival.
    int frames = 0;
    QList<int> frameSizes;
    int replies = 0;  ///< Text frames sent, malformed ones included.
    bool closed = false;
    int closeCode = -1;  ///< As the socket reports it once closed.
};

class SpeechService {
public:
    struct Options {
        QString sentence = QStringLiteral("我想查詢帳戶餘額");
        QJsonArray alternatives = {
            QJsonObject{
                {"confidence", 0.92}, {"content", "我想查詢帳戶餘額"}, {"content_with_tag", "我想查詢帳戶餘額"}},
            QJsonObject{
                {"confidence", 0.41}, {"content", "我想查詢帳號餘額"}, {"content_with_tag", "我想查詢帳號餘額"}},
        };
        int interimBytes = 9'600;  ///< 0.3 s of audio between interim results.
        int finalBytes = 48'000;   ///< 1.5 s of audio, and the sentence is complete.
    };

    explicit SpeechService(const Certificate &leaf);
    SpeechService(const Certificate &leaf, Options options);
    ~SpeechService();
    SpeechService(const SpeechService &) = delete;
    SpeechService &operator=(const SpeechService &) = delete;

    /// `wss://127.0.0.1:<port>/asr`.
    QUrl url() const;

    void failNext(const SpeechFault &fault);
    QList<SpeechSession> sessions() const;
    /// Sessions whose connection is still open.
    int openSessions() const;

    const Options &options() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace kivra::bank
