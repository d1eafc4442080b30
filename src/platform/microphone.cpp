/*
 * Turns sound from the default input or a WAV file into 16 kHz mono frames and signals each with
 * its level. Device bytes go from read() through SpeechAudioStream, which mixes, resamples and
 * cuts them, to deliver(). A WAV file is converted whole by the same class on construction, and
 * tick() then hands it out by the clock. A stream keeps leftovers and its resampling position
 * between calls, so it serves one recording in one format. Receivers may call stop() from within a
 * signal.
 */
#include "platform/microphone.h"

#include "base/console.h"
#include "platform/platform.h"

#include <QAudioSource>
#include <QFile>
#include <QMediaDevices>
#include <QtEndian>

#include <cmath>

namespace kivra {

namespace speechAudio {

QAudioFormat format()
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// Takes the root mean square against full scale: a steady 16384 gives 0.5, about -6 dB. An odd
// last byte is ignored, and all-zero samples get the floor, as zero has no logarithm.
float level(QByteArrayView samples)
{
    constexpr float silence = -160;
    const qsizetype count = samples.size() / 2;
    if (count == 0)
        return silence;
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const double sample = qFromLittleEndian<qint16>(samples.data() + 2 * i) / 32768.0;
        sum += sample * sample;
    }
    const double rms = std::sqrt(sum / static_cast<double>(count));
    return rms > 0 ? std::max(silence, static_cast<float>(20 * std::log10(rms))) : silence;
}

}  // namespace speechAudio

namespace {

/// One sample of the source format, from -1 to 1.
double normalised(const char *data, QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        // Unsigned samples rest at 128: 0 becomes -1, 128 becomes 0 and 255 about 0.99.
        return (static_cast<unsigned char>(*data) - 128) / 128.0;
    case QAudioFormat::Int16:
        return qFromLittleEndian<qint16>(data) / 32768.0;
    case QAudioFormat::Int32:
        return qFromLittleEndian<qint32>(data) / 2147483648.0;
    case QAudioFormat::Float:
        return qFromLittleEndian<float>(data);
    default:
        return 0;
    }
}

}  // namespace

SpeechAudioStream::SpeechAudioStream(const QAudioFormat &source) : m_source(source)
{
    // Audio already in the target format skips conversion, so its bytes reach the frames
    // unchanged.
    m_isPassThrough = source.sampleRate() == speechAudio::sampleRate && source.channelCount() == 1 &&
                      source.sampleFormat() == QAudioFormat::Int16;
}

QList<QByteArray> SpeechAudioStream::push(QByteArrayView bytes)
{
    if (m_isPassThrough) {
        m_output.append(bytes);
    } else if (const int frameSize = m_source.bytesPerFrame(); frameSize > 0 && m_source.sampleRate() > 0) {
        m_partialInput.append(bytes);
        const int sampleSize = m_source.bytesPerSample();
        qsizetype offset = 0;
        for (; offset + frameSize <= m_partialInput.size(); offset += frameSize) {
            // Channels are averaged, not summed, so two at full scale stay within 1.
            double mixed = 0;
            for (int channel = 0; channel < m_source.channelCount(); ++channel)
                mixed +=
                    normalised(m_partialInput.constData() + offset + channel * sampleSize, m_source.sampleFormat());
            add(mixed / m_source.channelCount());
        }
        m_partialInput.remove(0, offset);
    }
    QList<QByteArray> frames;
    qsizetype offset = 0;
    // With 700 bytes waiting, two frames of 320 go out and 60 bytes stay for the next call.
    for (; offset + speechAudio::frameBytes <= m_output.size(); offset += speechAudio::frameBytes)
        frames << m_output.mid(offset, speechAudio::frameBytes);
    m_output.remove(0, offset);
    return frames;
}

QByteArray SpeechAudioStream::finish()
{
    // Only the averaging branch of add() leaves a count. Its last span may hold fewer source
    // samples than the others, so it is divided by the actual count.
    if (m_count > 0)
        emitSample(m_sum / m_count);
    m_sum = 0;
    m_count = 0;
    return std::exchange(m_output, {});
}

void SpeechAudioStream::add(double sample)
{
    const qint64 rate = m_source.sampleRate();
    const qint64 index = m_sourceIndex++;
    if (rate >= speechAudio::sampleRate) {
        // Each output sample is the mean of the source samples within its span: a plain low-pass before the drop.
        const qint64 output = index * speechAudio::sampleRate / rate;
        // At 48 kHz, source samples 0 to 2 map to output 0; sample 3 maps to 1, which emits the
        // mean of those three and opens the next span. A span is emitted only when a later one
        // begins, so finish() must flush the last.
        if (output > m_outputIndex && m_count > 0) {
            emitSample(m_sum / m_count);
            m_sum = 0;
            m_count = 0;
        }
        m_outputIndex = output;
        m_sum += sample;
        ++m_count;
        return;
    }
    // A slower source: each output sample lies between two source samples, on the straight line that joins them.
    if (index > 0) {
        // From 8 kHz, source sample 1 yields output 0 at fraction 0 and output 1 at fraction 0.5.
        // Output 2 falls on sample 1 itself and waits for sample 2. Positions are compared as
        // integers, so no rounding error builds up over a long recording.
        while (m_outputIndex * rate < index * speechAudio::sampleRate) {
            const double fraction = static_cast<double>(m_outputIndex * rate - (index - 1) * speechAudio::sampleRate) /
                                    speechAudio::sampleRate;
            emitSample(m_previous + (sample - m_previous) * fraction);
            ++m_outputIndex;
        }
    }
    m_previous = sample;
}

void SpeechAudioStream::emitSample(double sample)
{
    // Full scale 1.0 would give 32768, one more than 16 bits hold, so it is clamped to 32767.
    const auto value = static_cast<qint16>(std::clamp(std::lround(sample * 32768.0), -32768L, 32767L));
    char bytes[2];
    qToLittleEndian(value, bytes);
    m_output.append(bytes, 2);
}

void Microphone::requestAccess()
{
    defer(this, [this] { emit accessAnswered(access() == MicrophoneAccess::granted); });
}

void Microphone::deliver(const QList<QByteArray> &frames)
{
    for (const QByteArray &frame : frames) {
        if (!isOpen())
            return;  // A receiver stopped the recording.
        emit frameRecorded(frame);
        // The frame's receiver may just have closed the microphone; no level follows then.
        if (isOpen())
            emit levelMeasured(speechAudio::level(frame));
    }
}

SystemMicrophone::SystemMicrophone() = default;

SystemMicrophone::~SystemMicrophone()
{
    stop();
}

MicrophoneAccess SystemMicrophone::access() const
{
    return QMediaDevices::defaultAudioInput().isNull() ? MicrophoneAccess::absent : MicrophoneAccess::granted;
}

bool SystemMicrophone::start()
{
    if (m_source)
        return true;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        console::log("Error: no audio input");
        return false;
    }
    QAudioFormat format = speechAudio::format();
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    m_source = std::make_unique<QAudioSource>(device, format);
    // For 16-bit mono at 16 kHz this is 960 bytes, or 30 ms; wider source frames enlarge it in
    // proportion.
    m_source->setBufferSize(speechAudio::frameBytes * 3 * std::max(1, format.bytesPerFrame() / 2));
    // A new stream for each recording keeps the last one's leftovers out of this one.
    m_stream.emplace(format);
    m_input = m_source->start();
    if (!m_input || m_source->error() != QAudio::NoError) {
        console::log(QStringLiteral("Error: Failed starting audio input: %1").arg(m_source->error()));
        stop();
        return false;
    }
    // Connected only after the checks above, so a failure to open shows in the return value and
    // not as failed().
    connect(m_input, &QIODevice::readyRead, this, &SystemMicrophone::read);
    connect(m_source.get(), &QAudioSource::stateChanged, this, &SystemMicrophone::stateChanged);
    return true;
}

void SystemMicrophone::stop()
{
    if (!m_source)
        return;
    // Emptying m_source first makes isOpen() false at once, which ends a deliver() loop further up
    // the stack and makes a nested stop() return early.
    std::unique_ptr<QAudioSource> source = std::move(m_source);
    m_input = nullptr;
    m_stream.reset();
    // Disconnected before the stop, so that the state change it causes does not come back through
    // stateChanged().
    source->disconnect(this);
    source->stop();
    // It may be stopping from inside one of its own signals.
    source.release()->deleteLater();
}

void SystemMicrophone::read()
{
    if (!m_input)
        return;
    const QByteArray bytes = m_input->readAll();
    if (bytes.isEmpty())
        return;  // The device has nothing yet; that is no end.
    deliver(m_stream->push(bytes));
}

void SystemMicrophone::stateChanged()
{
    if (m_source && m_source->error() != QAudio::NoError) {
        console::log(QStringLiteral("Error: audio input stopped: %1").arg(m_source->error()));
        // Closed first, so that a receiver of failed() finds the microphone already released.
        stop();
        emit failed();
    }
}

// Walks the RIFF chunks to the first data chunk that follows a format chunk; others are skipped. A
// chunk that claims more bytes than remain rejects the file.
std::optional<QByteArray> readWavAsSpeechAudio(const QByteArray &file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<QAudioFormat> format;
    for (qsizetype offset = 12; offset + 8 <= file.size();) {
        const QByteArray id = file.mid(offset, 4);
        const qsizetype size = qFromLittleEndian<quint32>(file.constData() + offset + 4);
        const qsizetype body = offset + 8;
        if (size > file.size() - body)
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            const auto tag = qFromLittleEndian<quint16>(file.constData() + body);
            const auto bits = qFromLittleEndian<quint16>(file.constData() + body + 14);
            QAudioFormat read;
            read.setChannelCount(qFromLittleEndian<quint16>(file.constData() + body + 2));
            read.setSampleRate(static_cast<int>(qFromLittleEndian<quint32>(file.constData() + body + 4)));
            constexpr quint16 pcm = 1;
            constexpr quint16 ieeeFloat = 3;
            if (tag == pcm && bits == 8)
                read.setSampleFormat(QAudioFormat::UInt8);
            else if (tag == pcm && bits == 16)
                read.setSampleFormat(QAudioFormat::Int16);
            else if (tag == pcm && bits == 32)
                read.setSampleFormat(QAudioFormat::Int32);
            else if (tag == ieeeFloat && bits == 32)
                read.setSampleFormat(QAudioFormat::Float);
            else
                return std::nullopt;
            if (read.channelCount() < 1 || read.sampleRate() < 1)
                return std::nullopt;
            format = read;
        } else if (id == "data" && format) {
            SpeechAudioStream stream(*format);
            QByteArray samples;
            for (const QByteArray &frame : stream.push(QByteArrayView(file).sliced(body, size)))
                samples += frame;
            return samples + stream.finish();
        }
        // Chunks are padded to an even length: at offset 12 with size 5, the body starts at 20 and
        // the next chunk at 26.
        offset = body + size + (size % 2);
    }
    return std::nullopt;
}

WavFileMicrophone::WavFileMicrophone(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        if (std::optional<QByteArray> samples = readWavAsSpeechAudio(file.readAll())) {
            m_samples = std::move(*samples);
            m_isReadable = true;
        }
    }
    if (!m_isReadable)
        console::log("Error: the microphone file is no PCM WAV file");
}

MicrophoneAccess WavFileMicrophone::access() const
{
    return m_isReadable ? MicrophoneAccess::granted : MicrophoneAccess::absent;
}

bool WavFileMicrophone::start()
{
    if (!m_isReadable)
        return false;
    if (isOpen())
        return true;
    m_startedAt = platform().scheduler->elapsed();
    // Each new start plays the file from its beginning.
    m_framesSent = 0;
    m_timer.startRepeating(2 * speechAudio::frameDuration, [this] { tick(); });
    return true;
}

void WavFileMicrophone::stop()
{
    m_timer.stop();
}

void WavFileMicrophone::tick()
{
    // As many frames as the time that has passed holds, however late the timer was.
    const qint64 due = (platform().scheduler->elapsed() - m_startedAt) / speechAudio::frameDuration;
    QList<QByteArray> frames;
    // At 45 ms four frames are due; if two went out before, two go now.
    for (; m_framesSent < due; ++m_framesSent) {
        const qsizetype offset = m_framesSent * speechAudio::frameBytes;
        QByteArray frame = m_samples.mid(offset, speechAudio::frameBytes);
        // Pads a short last piece to a whole frame. Past the end mid() is empty, so the frame is
        // all zeros.
        frame.append(speechAudio::frameBytes - frame.size(), '\0');
        frames << frame;
    }
    deliver(frames);
}

}  // namespace kivra
