// Sound effects: loading buffers, playing them from memory, cutting off, stopping, unplayable data.
#include "AudioCapture.h"

#include "audio/AudioSystem.h"
#include "audio/SoundBuffer.h"
#include "shell/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each of the game's four effects is held byte for byte as on disk and really sounds.
TEST(SoundEffects, GameEffectsLoadWholeAndSound) {
    for (const char* name : {"steps", "large-box", "finish-level", "finish-game"}) {
        SCOPED_TRACE(name);
        QString path = QString(CW_SOURCE_DIR) + "/data/sound/" + name + ".wav";
        DiskCapture capture;
        SoundBuffer sound;
        sound.loadSound(path);
        EXPECT_EQ(sound.size(), QFileInfo(path).size());
        EXPECT_EQ(sound.bytes(), readAll(path));
        sound.play();
        pauseFor(400);
        auto out = capture.finish();
        EXPECT_GT(peak(out, 0, 10), 3000) << "the effect made no sound";
        EXPECT_LT(peak(out, 0, 10), 32767) << "the effect clips";
    }
}

TEST(SoundEffects, SecondEffectCutsOffTheFirst) {
    DiskCapture capture;
    SoundBuffer longLow, shortHigh;
    longLow.loadFromFile(writeFile(capture.dir() + "/low.wav", sineWav(2.0, 440)));
    shortHigh.loadFromFile(writeFile(capture.dir() + "/high.wav", sineWav(0.25, 1500)));
    longLow.play();
    pauseFor(300);
    shortHigh.play();
    pauseFor(900);
    auto out = capture.finish();

    double start = firstSound(out), end = lastSound(out);
    ASSERT_GE(start, 0);
    // The low tone alone would sound for two seconds; cut off, all that is heard lasts about 0.55 s.
    EXPECT_LT(end - start, 0.9);
    // The device's thread may fall behind the clock on a busy machine and play less of the low tone
    // than the 300 ms waited, so only its first tenth of a second is measured.
    EXPECT_NEAR(crossingFrequency(out, start + 0.02, start + 0.12), 440, 30);
    EXPECT_NEAR(crossingFrequency(out, end - 0.15, end - 0.02), 1500, 80) << "the second effect is not alone";
}

TEST(SoundEffects, StopSilencesTheEffectAtOnce) {
    DiskCapture capture;
    SoundBuffer tone;
    tone.loadFromFile(writeFile(capture.dir() + "/tone.wav", sineWav(2.0, 440)));
    tone.play();
    pauseFor(300);
    stopAllSounds();
    pauseFor(600);
    auto out = capture.finish();
    double start = firstSound(out);
    ASSERT_GE(start, 0);
    EXPECT_LT(lastSound(out) - start, 0.6);
}

// Empty, garbage and damaged data are loaded as they are, play as silence and raise nothing; they
// also silence an effect that was sounding, as the system's player does.
TEST(SoundEffects, UnplayableDataGivesSilence) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"zero bytes", QByteArray()},
        {"garbage", QByteArray("This is not a sound at all, just some words in a file.")},
        {"wave header only", sineWav(1.0, 440).left(44)},
        {"wave with its format cut off", sineWav(1.0, 440).left(30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiskCapture capture;
        SoundBuffer bad;
        EXPECT_NO_THROW(bad.loadFromFile(writeFile(capture.dir() + "/bad.wav", c.bytes)));
        EXPECT_EQ(bad.size(), c.bytes.size());
        EXPECT_NO_THROW(bad.play());
        pauseFor(250);
        auto silent = capture.finish();
        EXPECT_GT(silent.size(), 0u);
        EXPECT_EQ(peak(silent, 0, 10), 0);
    }
}

TEST(SoundEffects, UnplayableDataStopsTheEffectSounding) {
    DiskCapture capture;
    SoundBuffer tone, bad;
    tone.loadFromFile(writeFile(capture.dir() + "/tone.wav", sineWav(2.0, 440)));
    bad.loadFromFile(writeFile(capture.dir() + "/bad.wav", "RIFF????WAVEjunk"));
    tone.play();
    pauseFor(300);
    bad.play();
    pauseFor(600);
    auto out = capture.finish();
    ASSERT_GE(firstSound(out), 0);
    EXPECT_LT(lastSound(out) - firstSound(out), 0.6);
}

// A piece released right after its step, or a finish sound reloaded, must not cut the sound short
// or leave the device reading freed memory.
TEST(SoundEffects, BufferMayBeReleasedWhileItsEffectSounds) {
    DiskCapture capture;
    auto tone = std::make_unique<SoundBuffer>();
    tone->loadFromFile(writeFile(capture.dir() + "/tone.wav", sineWav(0.8, 440)));
    tone->play();
    tone.reset();
    pauseFor(1500);
    auto out = capture.finish();
    double start = firstSound(out);
    ASSERT_GE(start, 0);
    EXPECT_NEAR(lastSound(out) - start, 0.8, 0.1);
}

TEST(SoundEffects, FailedLoadNamesPathAndReasonAndKeepsContent) {
    QTemporaryDir dir;
    QString good = writeFile(dir.path() + "/good.wav", sineWav(0.1, 440));
    struct Case {
        const char* name;
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {"missing file", dir.path() + "/sound/finish-game.wav", "No such file or directory"},
        {"a folder", dir.path(), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundBuffer sound;
        sound.loadFromFile(good);
        try {
            sound.loadFromFile(c.path);
            ADD_FAILURE() << "no error raised";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(),
                      QString("Cannot open file \"%1\". %2")
                          .arg(QDir::toNativeSeparators(QFileInfo(c.path).absoluteFilePath()), c.reason));
        }
        EXPECT_EQ(sound.bytes(), readAll(good));
    }
}

TEST(SoundEffects, LoadSoundOfMissingFileChangesNothing) {
    QTemporaryDir dir;
    SoundBuffer empty, loaded;
    EXPECT_NO_THROW(empty.loadSound(dir.path() + "/sound/steps.wav"));
    EXPECT_EQ(empty.size(), 0);

    QString good = writeFile(dir.path() + "/good.wav", sineWav(0.1, 440));
    loaded.loadSound(good);
    EXPECT_NO_THROW(loaded.loadSound(dir.path() + "/sound/steps.wav"));
    EXPECT_EQ(loaded.bytes(), readAll(good));
}

// Whatever stands in a sound's place without being a readable ordinary file is no sound: loading
// it neither fails nor waits nor reads without end, and the buffer keeps what it held.
TEST(SoundEffects, LoadSoundOfAnythingButAReadableFileChangesNothing) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("sound/large-box.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.wav")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.wav")));
    writeFile(dir.filePath("locked.wav"), sineWav(0.1, 220));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked.wav"), QFile::WriteOwner));
    const QString good = writeFile(dir.filePath("good.wav"), sineWav(0.1, 440));
    struct Case {
        const char* name;
        QString path;
    };
    std::vector<Case> cases = {
        {"a folder", dir.filePath("sound/large-box.wav")},
        {"a pipe", dir.filePath("pipe.wav")},
        {"a link to /dev/zero", dir.filePath("zero.wav")},
    };
    // Root reads every file, so a file closed to the player exists only for an ordinary user.
    if (geteuid() != 0) cases.push_back({"a file the player may not read", dir.filePath("locked.wav")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundBuffer empty, loaded;
        EXPECT_NO_THROW(empty.loadSound(c.path));
        EXPECT_EQ(empty.size(), 0);
        loaded.loadSound(good);
        EXPECT_NO_THROW(loaded.loadSound(c.path));
        EXPECT_EQ(loaded.bytes(), readAll(good));
    }
}

// A sound loaded before the device was reopened (another run of the device, as in these tests, or
// a fallback to the dummy driver) still plays afterwards.
TEST(SoundEffects, BufferPlaysAfterTheDeviceWasReopened) {
    QTemporaryDir dir;
    SoundBuffer tone;
    tone.loadFromFile(writeFile(dir.path() + "/tone.wav", sineWav(0.5, 440)));
    DiskCapture capture;
    tone.play();
    pauseFor(300);
    auto out = capture.finish();
    EXPECT_GT(peak(out, 0, 10), 10000);
}

// With no usable driver the game still starts, falling back to the dummy driver; every call is safe.
TEST(AudioDevice, FallsBackToTheDummyDriverAndStaysSafe) {
    AudioSystem& audio = AudioSystem::instance();
    audio.shutdown();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    audio.start();
    EXPECT_TRUE(audio.hasDevice());
    QTemporaryDir dir;
    SoundBuffer tone;
    tone.loadFromFile(writeFile(dir.path() + "/tone.wav", sineWav(0.2, 440)));
    EXPECT_NO_THROW(tone.play());
    EXPECT_NO_THROW(stopAllSounds());
    audio.shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // The fallback does not stick: the next run of the device uses the driver asked for.
    DiskCapture capture;
    tone.play();
    pauseFor(300);
    EXPECT_GT(peak(capture.finish(), 0, 10), 10000);
}
