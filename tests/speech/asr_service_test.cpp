/*
 * Runs AsrService against a test speech service and checks both sides: the signals that the client
 * emits and the sessions that the service heard. A recorder of signals keeps them in one ordered
 * log, which most tests compare as a whole, so an extra or misplaced signal fails them. Audio
 * comes either from a recording or from a microphone that the test plays by hand. Time-outs are
 * reached by advancing the clock instead of waiting them out. The last test drives AsrManager
 * alone.
 */
#include "speech/speech_fixture.h"

#include <QFile>
#include <QTcpServer>

namespace kivra::test {
namespace {

/// What the client told the chat screen, in order.
class Events {
public:
    // The connections have no context object, so Qt keeps them until the service is destroyed. The
    // service must therefore not emit once this object is gone.
    explicit Events(AsrService &service)
    {
        // A reply without fixed_content is added as empty text, so the list has one entry for each
        // interim reply.
        QObject::connect(&service, &AsrService::getAsrMessage, [this](const AsrDataModel::ResponeData &reply) {
            log << "interim";
            interim << reply.fixed_content.value_or("");
        });
        // Levels stay out of the log, since their number varies and would upset the exact
        // comparisons.
        QObject::connect(&service, &AsrService::getOnAudioLevel, [this](float level) { levels << level; });
        QObject::connect(&service, &AsrService::asrCompletion, [this](const AsrDataModel::ResponeData &reply) {
            log << "final";
            final = reply;
        });
        QObject::connect(&service, &AsrService::asrStopped, [this] { log << "stop"; });
        QObject::connect(&service, &AsrService::disableMicrophoneButton, [this] { log << "disable"; });
        QObject::connect(&service, &AsrService::websocketTimeout, [this](const WebSocketError &error) {
            log << "write time-out";
            timeouts << error;
        });
        // The text itself is logged, so tests can compare it with the service's notice constants.
        QObject::connect(&service, &AsrService::failToConnect, [this](const QString &message) { log << message; });
        QObject::connect(&service, &AsrService::popMicrophoneAlertView, [this] { log << "pop-up"; });
    }

    QStringList log;
    QStringList interim;
    QList<float> levels;
    std::optional<AsrDataModel::ResponeData> final;
    QList<WebSocketError> timeouts;
};

// Sets up a client that speaks a two-second recording. The members are destroyed in reverse order,
// so the microphone outlives the service that was given a reference to it.
class Speaking : public SpeechFixture {
public:
    Speaking()
    {
        microphone = std::make_unique<WavFileMicrophone>(writeRecording(folder, 2s));
        service = std::make_unique<AsrService>(*microphone);
        events = std::make_unique<Events>(*service);
        service->nameList = "王小明,陳美麗";
        // The space, ampersand, slash and plus are there to show that the id is escaped in the
        // query and left alone elsewhere.
        service->asrSessionId = "5f2c a&b/c+d";
    }

    bool stopped() const { return events->log.contains("stop"); }

    std::unique_ptr<WavFileMicrophone> microphone;
    std::unique_ptr<AsrService> service;
    std::unique_ptr<Events> events;
};

TEST_F(Speaking, TheServiceHearsTheRecordingInOrderAndTheFinalSentenceComesWithItsAlternatives)
{
    service->connectSocket();
    ASSERT_TRUE(playUntil([&] { return stopped(); }));

    EXPECT_THAT(events->interim, Not(IsEmpty()));
    EXPECT_EQ(events->interim.value(0), "我");
    ASSERT_TRUE(events->final);
    EXPECT_EQ(events->final->content, "我想查詢帳戶餘額");
    ASSERT_TRUE(events->final->alternatives);
    ASSERT_THAT(*events->final->alternatives, SizeIs(2));
    EXPECT_EQ(events->final->alternatives->at(1).content, "我想查詢帳號餘額");
    EXPECT_EQ(events->final->alternatives->at(0).confidence, 0.92);
    // With the final sentence as the last entry, the stop must have been logged before it.
    EXPECT_EQ(events->log.last(), "final");
    EXPECT_FALSE(events->log.contains("stop") && events->log.indexOf("stop") > events->log.indexOf("final"));
    EXPECT_FALSE(microphone->isOpen());

    const bank::SpeechSession heard = speech.sessions().value(0);
    EXPECT_EQ(heard.sessionId, "5f2c a&b/c+d");
    // A raw ampersand would end the parameter, and a raw plus is often read as a space, so both
    // must arrive percent-encoded.
    EXPECT_EQ(heard.query, "sessionId=5f2c%20a%26b%2Fc%2Bd");
    EXPECT_EQ(heard.origin, speech.url().toString(QUrl::RemovePath));
    EXPECT_TRUE(heard.extensionsOffer.isEmpty());
    EXPECT_GE(heard.audio.size(), speech.options().finalBytes);
    // What arrived must equal the beginning of the recording byte for byte, which rules out lost,
    // repeated or reordered frames. The tail may be missing, because the session ends before the
    // recording does.
    EXPECT_EQ(heard.audio, microphone->samples().first(heard.audio.size()));
    EXPECT_THAT(heard.frameSizes, testing::Each(speechAudio::frameBytes));

    EXPECT_EQ(heard.start.value("appkey"), "qz.lorvem.bnt.wyx");
    EXPECT_EQ(heard.start.value("source"), "qz.lorvem.bnt.wyx");
    EXPECT_EQ(heard.start.value("contact_list"), "王小明,陳美麗");
    EXPECT_EQ(heard.start.value("msg_id"), "5f2c a&b/c+d");
    EXPECT_EQ(heard.start.value("signal"), "start");
    // The two silences differ in type: start_silence is expected as text and end_silence as a
    // number.
    EXPECT_EQ(heard.start.value("start_silence"), "3000");
    EXPECT_EQ(heard.start.value("end_silence"), 2000);
    EXPECT_EQ(heard.start.value("sdk_version"), 41000);
    EXPECT_EQ(heard.start.value("Content-Type"), "audio/x-wav;codec=pcm;bit=16;rate=16000");
    // The count catches a key that is added or dropped, including those not compared by value
    // above.
    EXPECT_THAT(heard.start.keys(), SizeIs(13));

    // The levels of what was played arrive half a second after each measurement.
    EXPECT_THAT(events->levels, Not(IsEmpty()));
    // A sine with a peak of 12,000 has an effective value of 12,000 / √2. Against 32,768 that is
    // about 0.259, or -11.7 dB.
    EXPECT_NEAR(events->levels.value(10), 20 * std::log10(12'000 / 32768.0 / std::sqrt(2)), 1);
    // The client reports its stop before the service has necessarily seen the close, so this needs
    // a wait of its own. Code 1000 is the normal closure of a WebSocket.
    ASSERT_TRUE(waitUntil([&] { return speech.sessions().value(0).closed; }));
    EXPECT_EQ(speech.sessions().value(0).closeCode, 1000);
}

TEST_F(Speaking, FramesThatAreNoRepliesAreIgnored)
{
    speech.failNext({.kind = bank::SpeechFault::Kind::malformedFrames});
    service->connectSocket();
    ASSERT_TRUE(playUntil([&] { return stopped(); }));
    ASSERT_TRUE(events->final);
    EXPECT_EQ(events->final->content, "我想查詢帳戶餘額");
    EXPECT_GT(speech.sessions().value(0).replies, 6);
}

TEST_F(Speaking, AConnectionThatFailsBeforeAnyAnswerIsNoticedTwiceOverThenVoiceIsTurnedOff)
{
    QTcpServer silent;  // Takes the connection and never answers the handshake.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Listens only to obtain a port number and then closes, so that a connection to that port is
    // refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QString("wss://127.0.0.1:%1/asr").arg(closed.serverPort());
    closed.close();
    // The certificate comes from an authority that the client does not trust, so no session may
    // ever reach this service.
    bank::CertificateAuthority stranger("Kivra Unknown Root");
    bank::SpeechService untrusted(stranger.issueLeaf());

    const struct {
        const char *what;
        QString address;
        std::optional<bank::SpeechFault> fault;
        Duration wait;
    } failures[] = {
        {"refused", refused, {}, 0s},
        {"connect time-out",
         QString("wss://127.0.0.1:%1/asr").arg(silent.serverPort()),
         {},
         AsrService::requestTimeout},
        {"untrusted certificate", untrusted.url().toString(), {}, 0s},
        {"closed at the start", speech.url().toString(), bank::SpeechFault{}, 0s},
    };
    // All rounds use the same service, so its retry count carries over. The first failure raises
    // it to 1 and asks to try later; each further one finds it at 1, points to the keyboard and
    // disables the button, and the count stays at 1.
    int round = 0;
    for (const auto &[what, address, fault, wait] : failures) {
        events->log.clear();
        setVoiceApiUrl(address);
        // The fault has to be set before the client connects, as it applies to the next session.
        if (fault)
            speech.failNext(*fault);
        service->connectSocket();
        // A server that stays silent must cause nothing by itself; only the advanced clock may end
        // the attempt.
        if (wait > 0s) {
            pumpFor(300ms);
            EXPECT_THAT(events->log, IsEmpty()) << what;
            advance(wait);
        }
        ASSERT_TRUE(waitUntil([&] { return stopped(); })) << what;
        if (round++ == 0)
            EXPECT_THAT(events->log, ElementsAre(AsrService::tryLaterNotice, "stop")) << what;
        else
            EXPECT_THAT(events->log, ElementsAre(AsrService::useKeyboardNotice, "disable", "stop")) << what;
        EXPECT_EQ(service->retryCount(), 1) << what;
        EXPECT_FALSE(microphone->isOpen()) << what;
    }
    EXPECT_THAT(untrusted.sessions(), IsEmpty());
}

TEST_F(Speaking, ADropInMidSentenceEndsTheSessionQuietly)
{
    speech.failNext({.kind = bank::SpeechFault::Kind::dropMidSentence});
    service->connectSocket();
    ASSERT_TRUE(playUntil([&] { return stopped(); }));
    // Unlike a failure before any answer, a drop after an interim reply brings no notice and does
    // not count as a retry.
    EXPECT_THAT(events->log, ElementsAre("interim", "stop"));
    EXPECT_EQ(service->retryCount(), 0);
    EXPECT_FALSE(microphone->isOpen());
}

TEST_F(Speaking, TheCustomerStopsWithoutANotice)
{
    service->connectSocket();
    ASSERT_TRUE(playUntil([&] { return !events->interim.isEmpty(); }));
    service->asrStopOnclose();
    // Checked without a wait: the microphone must be released within the call itself.
    EXPECT_FALSE(microphone->isOpen());
    ASSERT_TRUE(waitUntil([&] { return speech.sessions().value(0).closed; }));
    // Gives a late notice or a second stop the time to show up before the log is compared.
    pumpFor(100ms);
    EXPECT_THAT(events->log, ElementsAre("interim", "stop"));
    EXPECT_EQ(speech.sessions().value(0).closeCode, 1000);
    EXPECT_EQ(service->retryCount(), 0);
}

TEST_F(Speaking, AnAddressThatIsNoSpeechServiceStopsAtOnceWithoutANotice)
{
    // No address, a scheme that is not wss, and an address without a host.
    for (const QString &address : {QString(), QString("https://127.0.0.1/asr"), QString("wss://")}) {
        events->log.clear();
        setVoiceApiUrl(address);
        service->connectSocket();
        // There is no wait before this check, so the stop must be emitted during connectSocket.
        EXPECT_THAT(events->log, ElementsAre("stop")) << address;
    }
    EXPECT_EQ(service->retryCount(), 0);
}

TEST_F(Speaking, ANewConnectionClosesTheOldOneAndExpectsNothingOfItsClose)
{
    speech.failNext({.kind = bank::SpeechFault::Kind::neverReady});
    service->connectSocket();
    // Once the start message has arrived, the old connection is certainly open and has something
    // to close.
    ASSERT_TRUE(waitUntil([&] { return !speech.sessions().isEmpty() && !speech.sessions()[0].start.isEmpty(); }));
    service->asrStopOnclose();  // The customer stops; the close that this asks for never comes before...
    setVoiceApiUrl("wss://127.0.0.1:1/asr");
    service->connectSocket();  // ...the next session, which fails and must say so.
    // If the close expected from the first session were still pending, the failure of the second
    // would pass for it and the notice would be missing.
    ASSERT_TRUE(waitUntil([&] { return events->log.contains(AsrService::tryLaterNotice); }));
    // The replaced connection must also end on the service's side, not merely be forgotten by the
    // client.
    ASSERT_TRUE(waitUntil([&] { return speech.openSessions() == 0; }));
}

TEST_F(Speaking, AFrameThatCannotBeWrittenInTimeEndsTheSessionAndIsReported)
{
    HandMicrophone hand;
    AsrService client(hand);
    Events heard(client);
    speech.failNext({.kind = bank::SpeechFault::Kind::stallReading, .stall = 30s});
    client.connectSocket();
    ASSERT_TRUE(waitUntil([&] { return hand.isOpen(); }));

    // More than the system's buffers hold, while the service does not read.
    hand.play(QByteArray(speechAudio::frameBytes, 'a'));
    pumpFor(300ms);
    hand.play(QByteArray(40'000'000, 'b'));
    pumpFor(1s);
    // A second of real time is not enough to report anything; the time-out comes from the clock
    // advanced below.
    EXPECT_THAT(heard.log, IsEmpty());
    advance(AsrService::writeTimeout);
    ASSERT_THAT(heard.log, ElementsAre("stop", "write time-out"));  // The ready reply came: no notice.
    EXPECT_EQ(heard.timeouts.value(0).kind, WebSocketError::Kind::writeTimeout);
    EXPECT_EQ(heard.timeouts.value(0).code, 0);
    EXPECT_FALSE(hand.isOpen());
}

TEST_F(Speaking, AFrameThatIsWrittenInTimeIsNoTimeOut)
{
    HandMicrophone hand;
    AsrService client(hand);
    Events heard(client);
    client.connectSocket();
    ASSERT_TRUE(waitUntil([&] { return hand.isOpen(); }));
    hand.play(QByteArray(speechAudio::frameBytes * 20, 'a'));
    // Waits for all twenty frames to arrive, so that no write is still under way when the clock
    // moves.
    ASSERT_TRUE(waitUntil([&] { return speech.sessions().value(0).frames == 20; }));
    pumpFor(100ms);
    // Twice the limit passes, so a timer left running after a finished write would fire and appear
    // in the log.
    advance(AsrService::writeTimeout * 2);
    EXPECT_THAT(heard.log, IsEmpty());
}

TEST_F(Speaking, WithoutAMicrophoneOrItsPermissionThePopUpShowsAndTheSessionEnds)
{
    for (const MicrophoneAccess access : {MicrophoneAccess::absent, MicrophoneAccess::denied}) {
        HandMicrophone hand;
        hand.accessNow = access;
        AsrService client(hand);
        Events heard(client);
        client.connectSocket();
        ASSERT_TRUE(waitUntil([&] { return heard.log.contains("stop"); }));
        EXPECT_THAT(heard.log, ElementsAre("pop-up", "stop"));
        // Without access the microphone must not even be tried.
        EXPECT_EQ(hand.starts, 0);
    }
}

TEST_F(Speaking, APermissionAnsweredAfterTheSessionEndedOpensNothing)
{
    HandMicrophone hand;
    // While the access is undetermined the client has to ask, and the answer comes only when the
    // test gives it.
    hand.accessNow = MicrophoneAccess::notDetermined;
    AsrService client(hand);
    Events heard(client);
    client.connectSocket();
    ASSERT_TRUE(waitUntil([&] { return hand.requests == 1; }));
    client.asrStopOnclose();
    // The yes belongs to a session that has already ended, so it must not start a recording that
    // nobody would stop.
    hand.answer(true);
    EXPECT_EQ(hand.starts, 0);
    EXPECT_FALSE(hand.isOpen());

    // Asked again in a new session, a yes opens it, and a no shows the pop-up.
    hand.accessNow = MicrophoneAccess::notDetermined;
    client.connectSocket();
    ASSERT_TRUE(waitUntil([&] { return hand.requests == 2; }));
    hand.answer(true);
    EXPECT_TRUE(hand.isOpen());
    client.asrStopOnclose();
    // Set back before each new session, so that the client asks again and the request count rises.
    hand.accessNow = MicrophoneAccess::notDetermined;
    heard.log.clear();
    client.connectSocket();
    ASSERT_TRUE(waitUntil([&] { return hand.requests == 3; }));
    hand.answer(false);
    EXPECT_THAT(heard.log, ElementsAre("pop-up", "stop"));
}

TEST(Recorder, AStartThatFailsReleasesTheMicrophoneAndEmptyFramesAreNotSent)
{
    HandMicrophone hand;
    AsrManager recorder(hand);
    QSignalSpy audio(&recorder, &AsrManager::onAudioData);
    hand.startSucceeds = false;
    EXPECT_FALSE(recorder.start());
    EXPECT_FALSE(recorder.isRunning());
    // The failed start must still stop the microphone once, so that a half-opened device is not
    // held.
    EXPECT_EQ(hand.stops, 1);

    hand.startSucceeds = true;
    EXPECT_TRUE(recorder.start());
    EXPECT_TRUE(recorder.start());
    // Three calls to start leave the count at 2, since starting a recorder that already runs
    // succeeds without opening the microphone again.
    EXPECT_EQ(hand.starts, 2);
    // 640 bytes are two frames of 320, hence two signals.
    hand.play(QByteArray(640, 'x'));
    EXPECT_EQ(audio.size(), 2);
    EXPECT_TRUE(recorder.stop());
    hand.play(QByteArray(320, 'x'));
    EXPECT_EQ(audio.size(), 2);
    // Stopping a recorder that is already stopped succeeds too.
    EXPECT_TRUE(recorder.stop());
}

}  // namespace
}  // namespace kivra::test
