#pragma once

#include "bank/speech_service.h"
#include "platform/microphone.h"
#include "settings/settings.h"
#include "speech/asr_service.h"
#include "support/bank_fixture.h"

#include <QSignalSpy>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace kivra::test {

/// Speech audio that changes with every sample, so that a frame out of order or lost shows: a rising tone.
inline QByteArray sweep(Duration length)
{
    const qsizetype count = speechAudio::sampleRate * length.count() / 1000;
    QByteArray samples(count * 2, '\0');
    for (qsizetype i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / speechAudio::sampleRate;
        const auto value = static_cast<qint16>(12'000 * std::sin(2 * std::numbers::pi * (300 + 400 * t) * t));
        qToLittleEndian(value, samples.data() + 2 * i);
    }
    return samples;
}

/// A PCM WAV file of 16-bit samples.
inline QByteArray wavFile(const QByteArray &samples, int rate = speechAudio::sampleRate, int channels = 1)
{
    QByteArray file;
    const auto put32 = [&](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        file.append(bytes, 4);
    };
    const auto put16 = [&](quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        file.append(bytes, 2);
    };
    file += "RIFF";
    put32(static_cast<quint32>(36 + samples.size()));
    file += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(static_cast<quint16>(channels));
    put32(static_cast<quint32>(rate));
    put32(static_cast<quint32>(rate * channels * 2));
    put16(static_cast<quint16>(channels * 2));
    put16(16);
    file += "data";
    put32(static_cast<quint32>(samples.size()));
    return file + samples;
}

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
