// Records from a real PulseAudio source. The test starts its own daemon, as on a clean machine: a user daemon in a
// folder of its own, with a null sink to play into and a source that remaps the sink's monitor, as a microphone.

#include "speech/speech_fixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kivra::test {
namespace {

class PulseAudio : public Fixture {
public:
    PulseAudio()
    {
        const QString daemon = QStandardPaths::findExecutable("pulseaudio");
        if (daemon.isEmpty()) {
            ADD_FAILURE() << "pulseaudio is not installed: see scripts/lib/packages.txt";
            return;
        }
        socket = folder.filePath("native");
        QFile script(folder.filePath("kivra.pa"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QString("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                             "load-module module-null-sink sink_name=kivra_speaker rate=48000 channels=2\n"
                             "load-module module-remap-source source_name=kivra_microphone "
                             "master=kivra_speaker.monitor\n"
                             "set-default-sink kivra_speaker\n"
                             "set-default-source kivra_microphone\n")
                         .arg(socket)
                         .toUtf8());
        script.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", folder.path());
        environment.insert("XDG_RUNTIME_DIR", folder.path());
        environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        environment.remove("PULSE_SERVER");
        server.setProcessEnvironment(environment);
        server.setProcessChannelMode(QProcess::MergedChannels);
        // -n: none of the machine's own configuration; no exit when idle; as root too, which it only warns about.
        server.start(daemon, {"-n", "-F", script.fileName(), "--daemonize=no", "--exit-idle-time=-1",
                              "--use-pid-file=no", "--disallow-module-loading=no", "--log-target=stderr"});
        const bool isUp =
            waitUntil([&] { return QFileInfo::exists(socket) || server.state() == QProcess::NotRunning; }, 15s) &&
            QFileInfo::exists(socket);
        if (!isUp) {
            ADD_FAILURE() << "PulseAudio did not start:\n" << server.readAll().toStdString();
            return;
        }
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        pulseEnvironment = environment;
        pulseEnvironment.insert("PULSE_SERVER", "unix:" + socket);
    }

    ~PulseAudio() override
    {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
        server.waitForFinished(5000);
    }

    /// What pactl says, or empty when it fails.
    QString pactl(const QStringList &arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(pulseEnvironment);
        tool.start("pactl", arguments);
        tool.waitForFinished(10'000);
        return tool.exitCode() == 0 ? QString::fromUtf8(tool.readAllStandardOutput()) : QString();
    }

    QProcess server;
    QString socket;
    QProcessEnvironment pulseEnvironment;
};

/// A tone of that frequency at half of full scale, as 48 kHz stereo float, for some seconds.
QByteArray tone(double frequency, int seconds)
{
    constexpr int rate = 48'000;
    QByteArray bytes;
    for (int i = 0; i < rate * seconds; ++i) {
        const auto sample = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * i / rate));
        char little[4];
        qToLittleEndian(sample, little);
        bytes.append(little, 4).append(little, 4);
    }
    return bytes;
}

TEST_F(PulseAudio, TheMicrophoneRecordsTenMillisecondFramesOfWhatThePulseSourceHears)
{
    ASSERT_TRUE(QFileInfo::exists(socket));
    QFile sound(folder.filePath("tone.raw"));
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.write(tone(440, 8));
    sound.close();
    QProcess player;
    player.setProcessEnvironment(pulseEnvironment);
    player.setStandardInputFile(sound.fileName());
    player.start("pacat", {"--playback", "--device=kivra_speaker", "--rate=48000", "--channels=2", "--format=float32le",
                           "--latency-msec=20"});
    ASSERT_TRUE(player.waitForStarted(5000));

    SystemMicrophone microphone;
    ASSERT_EQ(microphone.access(), MicrophoneAccess::granted);
    QList<QByteArray> frames;
    QList<float> levels;
    QObject::connect(&microphone, &Microphone::frameRecorded, [&](const QByteArray &frame) { frames << frame; });
    QObject::connect(&microphone, &Microphone::levelMeasured, [&](float level) { levels << level; });
    // The remapping source records from the sink's monitor itself: that recording is always there.
    const auto recordings = [&] { return pactl({"list", "short", "source-outputs"}).trimmed().split('\n').size(); };
    const qsizetype idle = recordings();
    ASSERT_TRUE(microphone.start());
    EXPECT_TRUE(waitUntil([&] { return recordings() == idle + 1; }, 10s));

    // Enough to hear the tone for half a second after it has reached the source.
    const auto loudFrames = [&] { return std::ranges::count_if(levels, [](float level) { return level > -20; }); };
    ASSERT_TRUE(waitUntil([&] { return loudFrames() >= 50; }, 20s)) << frames.size() << " frames";
    EXPECT_THAT(frames, testing::Each(testing::Property(&QByteArray::size, speechAudio::frameBytes)));
    EXPECT_EQ(levels.size(), frames.size());

    // The tone, found again at 16 kHz: 440 rises through zero 4.4 times in every frame.
    QByteArray loud;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (levels[i] > -20)
            loud += frames[i];
    }
    int crossings = 0;
    for (qsizetype i = 1; i < loud.size() / 2; ++i) {
        const auto before = qFromLittleEndian<qint16>(loud.constData() + 2 * (i - 1));
        const auto now = qFromLittleEndian<qint16>(loud.constData() + 2 * i);
        crossings += before < 0 && now >= 0;
    }
    const double frequency = crossings * speechAudio::sampleRate / (loud.size() / 2.0);
    EXPECT_NEAR(frequency, 440, 15);
    EXPECT_NEAR(speechAudio::level(loud.last(3200)), 20 * std::log10(0.5 / std::sqrt(2)), 3);

    // Stopping releases the source.
    microphone.stop();
    EXPECT_FALSE(microphone.isOpen());
    EXPECT_TRUE(waitUntil([&] { return recordings() == idle; }, 10s));
    player.kill();
    player.waitForFinished(5000);
}

}  // namespace
}  // namespace kivra::test
