#pragma once

#include "bank/speech_service.h"
#include "platform/microphone.h"
#include "settings/settings.h"
#include "speech/asr_service.h"
#include "support/bank_fixture.h"
#include "support/recording.h"

#include <QSignalSpy>

namespace kivra::test {

/// A microphone that the test plays by hand.
class HandMicrophone final : public Microphone {
public:
    MicrophoneAccess access() const override { return accessNow; }
    void requestAccess() override { ++requests; }
    bool start() override
    {
        ++starts;
        m_isOpen = startSucceeds;
        return m_isOpen;
    }
    void stop() override
    {
        ++stops;
        m_isOpen = false;
    }
    bool isOpen() const override { return m_isOpen; }

    /// Answers a request for access, as the customer would.
    void answer(bool granted)
    {
        accessNow = granted ? MicrophoneAccess::granted : MicrophoneAccess::denied;
        emit accessAnswered(granted);
    }

    void play(const QByteArray &samples)
    {
        QList<QByteArray> frames;
        for (qsizetype offset = 0; offset < samples.size(); offset += speechAudio::frameBytes)
            frames << samples.mid(offset, speechAudio::frameBytes);
        deliver(frames);
    }

    MicrophoneAccess accessNow = MicrophoneAccess::granted;
    bool startSucceeds = true;
    int starts = 0;
    int stops = 0;
    int requests = 0;

private:
    bool m_isOpen = false;
};

/// The stand-in bank with its speech service on the bank's own certificate, which the library trusts.
class SpeechFixture : public BankFixture {
public:
    SpeechFixture()
    {
        setVoiceApiUrl(speech.url().toString());
        deployment().speechKey = "qz.lorvem.bnt.wyx";
    }

    void setVoiceApiUrl(const QString &address)
    {
        storeSettings({.flowApiUrl = bank.flowApiUrl().toString(),
                       .sslCertPath = "kivra",
                       .voiceApiUrl = address,
                       .loginToken = "token-1"});
    }

    /// Lets the WAV microphone's time pass in steps, while the sockets run in real time, until the condition holds.
    [[nodiscard]] bool playUntil(const std::function<bool()> &condition, Duration patience = 20s)
    {
        return waitUntil(
            [&] {
                advance(20ms);
                return condition();
            },
            patience);
    }

    bank::SpeechService speech{bank.leaf()};
};

}  // namespace kivra::test
