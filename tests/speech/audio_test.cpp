/*
 * Checks the path from a device's own audio format to the frames that the speech service takes: 10
 * ms of 16 kHz mono in 16-bit samples, or 320 bytes. SpeechAudioStream converts pieces of any
 * length and keeps what does not yet fill a frame for the next push. The level measurement and the
 * reading of WAV files are checked with sounds whose results can be worked out by hand.
 */
#include "speech/speech_fixture.h"

namespace kivra::test {
namespace {

QAudioFormat formatOf(int rate, int channels, QAudioFormat::SampleFormat sample)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(sample);
    return format;
}

/// A constant of that value in each channel, in the format.
QByteArray constant(const QAudioFormat &format, int frames, double value)
{
    QByteArray bytes;
    // Counts samples, not frames: each frame holds one for every channel.
    for (int frame = 0; frame < frames * format.channelCount(); ++frame) {
        // Four bytes fit the widest format used; only the bytes that belong to the format are
        // appended below.
        char sample[4];
        // Unsigned bytes have their silence at 128, so 0.25 becomes 128 + 32 = 160. As Int16 the
        // same level is 8191.
        if (format.sampleFormat() == QAudioFormat::Float)
            qToLittleEndian(static_cast<float>(value), sample);
        else if (format.sampleFormat() == QAudioFormat::Int32)
            qToLittleEndian(static_cast<qint32>(value * 2147483647.0), sample);
        else if (format.sampleFormat() == QAudioFormat::UInt8)
            sample[0] = static_cast<char>(128 + std::lround(value * 127));
        else
            qToLittleEndian(static_cast<qint16>(value * 32767), sample);
        bytes.append(sample, format.bytesPerSample());
    }
    return bytes;
}

// The index counts samples of two bytes and must lie within the frame, as nothing here checks it.
qint16 sampleAt(const QByteArray &frame, qsizetype index)
{
    return qFromLittleEndian<qint16>(frame.constData() + 2 * index);
}

TEST(SpeechAudio, WhateverTheDeviceRecordsBecomesTenMillisecondFramesOfSixteenKilohertzMono)
{
    const struct {
        QAudioFormat format;
        int framesPerSecond = 0;
    } devices[] = {
        {formatOf(48'000, 2, QAudioFormat::Float), 48'000}, {formatOf(44'100, 2, QAudioFormat::Int16), 44'100},
        {formatOf(8'000, 1, QAudioFormat::Int16), 8'000},   {formatOf(32'000, 1, QAudioFormat::Int32), 32'000},
        {formatOf(16'000, 2, QAudioFormat::UInt8), 16'000},
    };
    for (const auto &[format, rate] : devices) {
        SpeechAudioStream stream(format);
        // One second of a steady level, in uneven pieces: a piece may end within a sample.
        const QByteArray second = constant(format, rate, 0.25);
        QList<QByteArray> frames;
        // 777 is odd, so pieces end inside samples of several bytes and the stream has to join
        // them. The last piece is shorter.
        for (qsizetype offset = 0; offset < second.size(); offset += 777)
            frames +=
                stream.push(QByteArrayView(second).sliced(offset, std::min<qsizetype>(777, second.size() - offset)));
        // One second makes 100 frames; one may still be incomplete at the end.
        EXPECT_NEAR(frames.size(), 100, 1) << format.sampleRate();
        for (const QByteArray &frame : frames) {
            ASSERT_EQ(frame.size(), speechAudio::frameBytes);
            // Sample 80 is the middle of the 160 in a frame. A level of 0.25 should read about
            // 8192 there, whatever the device format.
            EXPECT_NEAR(sampleAt(frame, 80), 0.25 * 32768, 300) << format.sampleRate() << " " << format.channelCount();
        }
    }
}

TEST(SpeechAudio, TheRightFormatPassesUnchangedAndNoBytesAreNoEnd)
{
    SpeechAudioStream stream(speechAudio::format());
    const QByteArray audio = sweep(25ms);  // Two frames and a half.
    EXPECT_THAT(stream.push({}), IsEmpty());
    // The 800 bytes are split at 500. The first push yields one frame and keeps 180 bytes; the 300
    // that follow make 480, which is a second frame with 160 left over.
    QList<QByteArray> frames = stream.push(audio.first(500));
    // An empty push must not flush the 180 bytes that are waiting, or the second frame would be
    // cut wrongly.
    EXPECT_THAT(stream.push({}), IsEmpty());
    frames += stream.push(audio.sliced(500));
    ASSERT_THAT(frames, SizeIs(2));
    EXPECT_EQ(frames[0] + frames[1], audio.first(640));
    EXPECT_THAT(stream.push(QByteArray(160, '\0')), SizeIs(1));  // The rest of the half frame comes along.
}

TEST(SpeechAudio, TheLevelIsTheAveragePowerInDecibels)
{
    // The logarithm of zero has no finite value, so silence and an empty frame both give the floor
    // of -160.
    EXPECT_EQ(speechAudio::level(QByteArray(320, '\0')), -160);
    EXPECT_EQ(speechAudio::level({}), -160);
    QByteArray half(320, '\0');
    // Samples that alternate between plus and minus 16,384 have an effective value of exactly half
    // of full scale, and 20 · log10(0.5) is -6.02.
    for (int i = 0; i < 160; ++i)
        qToLittleEndian<qint16>(i % 2 ? 16384 : -16384, half.data() + 2 * i);
    EXPECT_NEAR(speechAudio::level(half), -6.02, 0.01);
}

TEST(SpeechAudio, AWavFileIsReadInAnyRateAndChannelCount)
{
    const QByteArray mono = sweep(100ms);
    EXPECT_EQ(readWavAsSpeechAudio(wavFile(mono)), mono);

    QByteArray stereo;  // The same sound at 32 kHz in two channels: every sample twice, in both.
    // Two samples in time for twice the rate, times two channels, make four copies of each sample.
    for (qsizetype i = 0; i < mono.size(); i += 2)
        stereo += mono.mid(i, 2).repeated(4);
    const std::optional<QByteArray> read = readWavAsSpeechAudio(wavFile(stereo, 32'000, 2));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), mono.size());
    // Sample 400 lies 25 ms into the sound, so equal values show that the timing is kept as well
    // as the length.
    EXPECT_EQ(sampleAt(*read, 400), sampleAt(mono, 400));

    // Bytes that are no complete WAV file give no value at all, as distinct from an empty
    // recording.
    EXPECT_FALSE(readWavAsSpeechAudio("RIFF\x04\0\0\0WAVE"));
    EXPECT_FALSE(readWavAsSpeechAudio("not a sound at all"));
}

}  // namespace
}  // namespace kivra::test
