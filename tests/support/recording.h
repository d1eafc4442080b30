/// Recordings that stand in for the customer's voice.
#pragma once

#include "platform/microphone.h"
#include "support/fixture.h"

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

/// Writes a rising tone of that length as "question.wav" in the folder, and gives the file's path.
QString writeRecording(const QTemporaryDir &folder, Duration length);

}  // namespace kivra::test
