// The mixer: ALSA's element selection and level scaling, the rules of the scripted mixer, and the ALSA
// mixer on a real sound server (a PulseAudio null sink started by the test).
#include "audio/AlsaMixer.h"
#include "audio/ScriptedMixer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// ---------------------------------------------------------------------------------------------
// Levels between the mixer's 0..65535 and an element's own range

TEST(AlsaLevels, EndsAndMiddleOfARange) {
    struct Case {
        long raw, min, max;
        int level;
    };
    const Case cases[] = {
        {0, 0, 100, 0},
        {100, 0, 100, 65535},
        {50, 0, 100, 32768},
        {-10239, -10239, 400, 0},
        {400, -10239, 400, 65535},
        {15, 0, 31, 31710},
        {-5, 0, 100, 0},
        {120, 0, 100, 65535}, // outside the range: held at its ends
        {7, 5, 5, 0},         // an empty range has no level
    };
    for (const auto& c : cases)
        EXPECT_EQ(alsamixer::levelFromRaw(c.raw, c.min, c.max), c.level)
            << c.raw << " in " << c.min << ".." << c.max;
}

TEST(AlsaLevels, LevelsSurviveTheWayThroughTheElement) {
    // A level written to an element and read back is the same level, or its nearest neighbour when
    // the element has fewer steps than the mixer.
    for (const auto& [min, max] : {std::pair{0L, 65536L}, {0L, 31L}, {-20L, 80L}, {0L, 255L}}) {
        const double step = 65535.0 / static_cast<double>(max - min);
        for (int level = 0; level <= 65535; level += 1111) {
            const long raw = alsamixer::rawFromLevel(level, min, max);
            EXPECT_GE(raw, min);
            EXPECT_LE(raw, max);
            EXPECT_LE(std::abs(alsamixer::levelFromRaw(raw, min, max) - level), step / 2 + 1)
                << level << " in " << min << ".." << max;
        }
    }
    EXPECT_EQ(alsamixer::rawFromLevel(30000, 0, 65536), 30000);
    EXPECT_EQ(alsamixer::rawFromLevel(-3, 0, 100), 0);
    EXPECT_EQ(alsamixer::rawFromLevel(70000, 0, 100), 100);
}

// ---------------------------------------------------------------------------------------------
// Which elements become lines

TEST(AlsaLines, PlaybackElementsWithAVolumeInAlsasOrder) {
    const std::vector<AlsaElementInfo> elements{
        {"Master", 0, true}, {"Capture", 0, false},   {"PCM", 0, true},
        {"PCM", 1, true},    {"Mic Boost", 0, false}, {"Headphone", 0, true},
    };
    const auto lines = alsamixer::playbackLines(elements);
    EXPECT_EQ(lines, (std::vector<std::size_t>{0, 2, 3, 5}));
    QStringList names;
    for (std::size_t i : lines)
        names << alsamixer::lineName(elements[i]);
    EXPECT_EQ(names, (QStringList{"Master", "PCM", "PCM,1", "Headphone"}));
    EXPECT_EQ(alsamixer::lineName({QString(80, QLatin1Char('x')), 0, true}).size(), 64);
}

TEST(AlsaLines, MasterIsTheLineNamedMasterOrElseTheFirst) {
    EXPECT_EQ(alsamixer::masterLine({"Headphone", "master", "Master", "PCM"}), 2);
    EXPECT_EQ(alsamixer::masterLine({"PCM", "Headphone"}), 0);
    EXPECT_EQ(alsamixer::masterLine({}), -1);
}

TEST(AlsaMixer, ADeviceThatCannotBeOpenedHasNoDestinations) {
    AlsaMixer mixer(QStringLiteral("cratewright_no_such_device"));
    EXPECT_EQ(mixer.destinationCount(), 0);
    EXPECT_EQ(mixer.destination(0), nullptr);
    MixerVolume volume;
    EXPECT_FALSE(mixer.getVolume(0, -1, volume));
    EXPECT_TRUE(volume.volumeDisabled);
    mixer.setVolume(0, -1, 30000, 30000, 0); // nothing there to set, and nothing breaks
}

// ---------------------------------------------------------------------------------------------
// The scripted mixer keeps the same rules as a real one

TEST(ScriptedMixer, MinusOneConventions) {
    ScriptedMixer mixer;
    mixer.addDestination("Speakers", {"Master", true, true, 100, 200, true},
                         {{"Wave", true, true, 1000, 2000, true},
                          {"Mono", true, false, 10, 10, false},
                          {"Digital", false, true, 0, 0, false}});
    ASSERT_EQ(mixer.destination(0)->connections, (QStringList{"Wave", "Mono", "Digital"}));

    mixer.setVolume(0, 0, 30000, -1, -1); // right takes left; mute untouched
    EXPECT_EQ(mixer.line(0, 0)->left, 30000);
    EXPECT_EQ(mixer.line(0, 0)->right, 30000);
    EXPECT_TRUE(mixer.line(0, 0)->mute);
    mixer.setVolume(0, 0, -1, 5, 0); // volume untouched; unmuted
    EXPECT_EQ(mixer.line(0, 0)->left, 30000);
    EXPECT_FALSE(mixer.line(0, 0)->mute);
    mixer.setVolume(0, -1, 42, 43, -1); // the master
    EXPECT_EQ(mixer.line(0, -1)->left, 42);
    EXPECT_EQ(mixer.line(0, -1)->right, 43);
    mixer.setVolume(0, 1, 7, 9, -1); // a mono line has one level
    EXPECT_EQ(mixer.line(0, 1)->right, 7);

    MixerVolume volume;
    EXPECT_TRUE(mixer.getVolume(0, 2, volume));
    EXPECT_TRUE(volume.volumeDisabled);
    EXPECT_EQ(volume.left, -1);
    EXPECT_TRUE(mixer.getVolume(0, 9, volume)); // no such line, but the destination exists
    EXPECT_TRUE(volume.volumeDisabled);
    EXPECT_FALSE(mixer.getVolume(1, 0, volume));
    EXPECT_EQ(mixer.sets.size(), 4u);
}

// ---------------------------------------------------------------------------------------------
// The ALSA mixer on a sound server of its own

// Starts a PulseAudio daemon with a null sink in a private runtime folder; ALSA's "pulse" device then
// has a real "Master" element that controls the sink.
class PulseServer : public ::testing::Test {
  protected:
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    bool started = false;

    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        ASSERT_FALSE(pulseaudio.isEmpty()) << "pulseaudio is missing; scripts/install-deps installs it";
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("HOME"), runtime.path());
        QProcess daemon;
        daemon.setProcessEnvironment(env);
        // The server leaves by itself when nobody has used it for a while, should the test not stop it.
        daemon.start(pulseaudio,
                     {"--daemonize=yes", "--exit-idle-time=20", "-n",
                      "--load=module-null-sink sink_name=cwtest", "--load=module-native-protocol-unix"});
        ASSERT_TRUE(daemon.waitForFinished(20000));
        ASSERT_EQ(daemon.exitCode(), 0) << daemon.readAllStandardError().toStdString();
        started = true;
        const QString socket = runtime.path() + QStringLiteral("/pulse/native");
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(socket) && !deadline.hasExpired())
            QThread::msleep(50);
        ASSERT_TRUE(QFileInfo::exists(socket));
        // ALSA's pulse plugin, inside this process, finds the server here.
        qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    }

    void TearDown() override {
        qunsetenv("PULSE_SERVER");
        if (!started) return;
        QProcess stop;
        stop.setProcessEnvironment(env);
        stop.start(QStringLiteral("pulseaudio"), {"--kill"});
        stop.waitForFinished(10000);
    }

    // What the server itself says, through pactl.
    QString pactl(const QStringList& args) {
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("pactl"), args);
        tool.waitForFinished(10000);
        return QString::fromLocal8Bit(tool.readAllStandardOutput());
    }
};

TEST_F(PulseServer, MasterLineSetsAndReadsTheSinksVolume) {
    AlsaMixer mixer(QStringLiteral("pulse"));
    ASSERT_EQ(mixer.destinationCount(), 1);
    const QStringList lines = mixer.destination(0)->connections;
    ASSERT_TRUE(lines.contains("Master")) << lines.join(",").toStdString();
    EXPECT_FALSE(lines.contains("Capture")) << "a capture control is no playback line";
    const int master = static_cast<int>(lines.indexOf("Master"));

    mixer.setVolume(0, -1, 30000, -1, 0);
    MixerVolume volume;
    ASSERT_TRUE(mixer.getVolume(0, -1, volume));
    EXPECT_FALSE(volume.volumeDisabled);
    EXPECT_NEAR(volume.left, 30000, 1);
    EXPECT_NEAR(volume.right, 30000, 1);
    EXPECT_FALSE(volume.mute);
    EXPECT_TRUE(volume.stereo);
    // The sink itself has the level: PulseAudio's own scale runs to 65536.
    EXPECT_TRUE(pactl({"get-sink-volume", "cwtest"}).contains("30000"))
        << pactl({"get-sink-volume", "cwtest"}).toStdString();

    // The same element as a source line, and its mute switch.
    mixer.setVolume(0, master, 12000, 12000, 1);
    ASSERT_TRUE(mixer.getVolume(0, master, volume));
    EXPECT_NEAR(volume.left, 12000, 1);
    EXPECT_TRUE(volume.mute);
    EXPECT_TRUE(pactl({"get-sink-mute", "cwtest"}).contains("yes"));

    // A level of -1 leaves the volume alone; a mute of -1 leaves the switch alone.
    mixer.setVolume(0, master, -1, -1, 0);
    mixer.setVolume(0, master, 20000, -1, -1);
    ASSERT_TRUE(mixer.getVolume(0, master, volume));
    EXPECT_NEAR(volume.left, 20000, 1);
    EXPECT_FALSE(volume.mute);

    // Another program's change is seen at the next query.
    pactl({"set-sink-volume", "cwtest", "40000"});
    QThread::msleep(200);
    ASSERT_TRUE(mixer.getVolume(0, master, volume));
    EXPECT_NEAR(volume.left, 40000, 1);
}

} // namespace
