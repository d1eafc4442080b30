#pragma once

#include "platform/scheduler.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>

#include <memory>
#include <optional>

class QAudioSource;
class QIODevice;

namespace kivra {

/// Whether the chat may record.
enum class MicrophoneAccess {
    granted,
    notDetermined,  ///< The system would ask the customer first.
    denied,
    absent,  ///< There is no microphone to ask about.
};

/// Audio as the speech service takes it: signed 16-bit little-endian mono samples at 16 kHz, in frames of 10 ms.
namespace speechAudio {

inline constexpr int sampleRate = 16'000;
inline constexpr int frameBytes = 320;
inline constexpr Duration frameDuration = 10ms;

QAudioFormat format();

/// The average level of some samples in decibels: 0 is full scale, and silence is -160.
float level(QByteArrayView samples);

}  // namespace speechAudio

/// Turns what a device records, in whatever format it records, into frames of speech audio. A device that cannot
/// record 16 kHz mono is read as it is, then mixed down to one channel and resampled here.
class SpeechAudioStream {
public:
    explicit SpeechAudioStream(const QAudioFormat &source);

    /// The whole frames that these bytes complete. What is left over waits for the next bytes; no bytes is no end.
    QList<QByteArray> push(QByteArrayView bytes);

    /// At the end of the source: the converted samples that make no whole frame.
    QByteArray finish();

private:
    void add(double sample);
    void emitSample(double sample);

    QAudioFormat m_source;
    bool m_isPassThrough = false;
    QByteArray m_partialInput;  ///< The start of a source frame that has not fully arrived.
    QByteArray m_output;        ///< Converted samples that do not yet make a whole frame.
    qint64 m_sourceIndex = 0;
    qint64 m_outputIndex = 0;
    double m_sum = 0;  ///< Of the source samples that fall into the present output sample, when shrinking the rate.
    int m_count = 0;
    double m_previous = 0;  ///< The source sample before, when raising the rate.
};

/// Where the customer's voice comes from. Each open device is released again by stop(), by a failed start() and by
/// the destructor. Everything arrives on the GUI thread.
class Microphone : public QObject {
    Q_OBJECT

public:
    virtual MicrophoneAccess access() const = 0;

    /// Asks the customer where the system can, and answers through accessAnswered() on a later turn of the event loop.
    virtual void requestAccess();

    /// Opens the device and starts delivering frames. Answers true when it records (also when it already did).
    virtual bool start() = 0;

    /// Releases the device. Harmless when it is not open.
    virtual void stop() = 0;

    virtual bool isOpen() const = 0;

signals:
    void accessAnswered(bool granted);

    /// One frame of speech audio, frameBytes long.
    void frameRecorded(const QByteArray &frame);

    /// The average level of the frame just delivered, in decibels.
    void levelMeasured(float decibels);

    /// The device stopped by itself and has been released.
    void failed();

protected:
    /// Hands on each frame with its level, for as long as the device stays open.
    void deliver(const QList<QByteArray> &frames);
};

/// The system's default audio input, through Qt Multimedia. The desktop has no microphone permission of its own: the
/// customer's tap on the microphone button is the consent, and a machine without a microphone answers `absent`.
class SystemMicrophone final : public Microphone {
public:
    SystemMicrophone();
    ~SystemMicrophone() override;

    MicrophoneAccess access() const override;
    bool start() override;
    void stop() override;
    bool isOpen() const override { return m_source != nullptr; }

private:
    void read();
    void stateChanged();

    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_input = nullptr;  ///< Owned by m_source.
    std::optional<SpeechAudioStream> m_stream;
};

/// Plays a WAV file in real time in place of a microphone, then goes on with silence, as a quiet room would.
class WavFileMicrophone final : public Microphone {
public:
    /// A file that cannot be read as PCM WAV makes a microphone that is absent.
    explicit WavFileMicrophone(const QString &path);

    MicrophoneAccess access() const override;
    bool start() override;
    void stop() override;
    bool isOpen() const override { return m_timer.isActive(); }

    /// The file's audio, as speech audio.
    const QByteArray &samples() const { return m_samples; }

private:
    void tick();

    QByteArray m_samples;
    bool m_isReadable = false;
    Timer m_timer;
    Duration m_startedAt{};
    qint64 m_framesSent = 0;
};

/// Reads a PCM WAV file of any rate and channel count as speech audio. Nothing when it is no such file.
std::optional<QByteArray> readWavAsSpeechAudio(const QByteArray &file);

}  // namespace kivra
