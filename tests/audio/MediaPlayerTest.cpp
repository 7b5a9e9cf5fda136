// The music player: its operations, its errors, pieces that really sound, pause and resume.
#include "AudioCapture.h"

#include "audio/AudioSystem.h"
#include "audio/MediaPlayer.h"
#include "audio/MidiSequence.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

QString dataFile(const QString& name) {
    return QString(CW_SOURCE_DIR) + "/data/" + name;
}

// Runs `operation` and returns the text of the player's error, or "no error".
QString errorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const EMCIDeviceError& e) {
        return e.Message();
    }
    return "no error";
}

bool waitForMode(const TMediaPlayer& player, TMPModes mode, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (player.Mode() == mode) return true;
        pauseFor(20);
    }
    return player.Mode() == mode;
}

} // namespace

class MediaPlayer : public ::testing::Test {
  protected:
    void SetUp() override { AudioSystem::instance().start(); }
    void TearDown() override { AudioSystem::instance().shutdown(); }
    QTemporaryDir dir;
};

TEST_F(MediaPlayer, NothingOpen) {
    TMediaPlayer player;
    const std::pair<const char*, std::function<void()>> raising[] = {
        {"Stop", [&] { player.Stop(); }},
        {"Pause", [&] { player.Pause(); }},
        {"Resume", [&] { player.Resume(); }},
    };
    for (const auto& [name, operation] : raising) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf(operation), "No MCI device open");
    }
    EXPECT_EQ(errorOf([&] { player.Close(); }), "no error");
    EXPECT_EQ(errorOf([&] { player.Close(); }), "no error");
    EXPECT_EQ(errorOf([&] { player.Play(); }), "no error");
    EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
    EXPECT_EQ(player.Position(), 0);
}

TEST_F(MediaPlayer, OpenFailuresRaiseTheReasonAndLeaveThePlayerClosed) {
    QString missing = dir.path() + "/music/level07.mid";
    struct Case {
        const char* name;
        QString fileName;
        QString text;
    };
    const Case cases[] = {
        {"empty name (the path of a missing file)", "", "The music file was not found"},
        {"missing file", missing,
         QString("Cannot open the music file \"%1\": No such file or directory")
             .arg(QDir::toNativeSeparators(missing))},
        {"a folder", dir.path(),
         QString("Cannot open the music file \"%1\": Is a directory")
             .arg(QDir::toNativeSeparators(dir.path()))},
        {"not MIDI", writeFile(dir.path() + "/text.mid", "just some text, no music here"),
         "The file is not a standard MIDI file"},
        {"cut off", writeFile(dir.path() + "/cut.mid", simpleMidi({60, 62, 64}).left(30)),
         "The MIDI file is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMediaPlayer player;
        player.FileName = writeFile(dir.path() + "/good.mid", simpleMidi({60}));
        player.Open();
        player.Play();
        player.FileName = c.fileName;
        EXPECT_EQ(errorOf([&] { player.Open(); }), c.text);
        // The piece that was open is closed by the failed Open, as at a level start.
        EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
        EXPECT_EQ(errorOf([&] { player.Stop(); }), "No MCI device open");
    }
}

TEST_F(MediaPlayer, ModesThroughALevelsLife) {
    TMediaPlayer player;
    player.FileName = musicFilePath(dataFile("music/level03.mid"));
    player.Open();
    EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
    EXPECT_EQ(player.Position(), 0);
    player.Play();
    EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
    player.Pause();
    EXPECT_EQ(player.Mode(), TMPModes::mpPaused);
    player.Pause(); // pausing a paused piece resumes it
    EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
    player.Stop();
    EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
    player.Resume(); // a stopped piece will not resume, so it plays
    EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
    player.Stop();
    player.Close();
    EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
    EXPECT_EQ(errorOf([&] { player.Stop(); }), "No MCI device open");

    // Open on an open piece closes it first and starts the new one from its beginning.
    player.FileName = musicFilePath(dataFile("music/level04.mid"));
    player.Open();
    player.Play();
    pauseFor(200);
    player.Open();
    EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
    EXPECT_EQ(player.Position(), 0);
}

// The music device is not shared: a second player cannot take it while the first holds it.
TEST_F(MediaPlayer, OnlyOnePlayerHoldsTheDevice) {
    TMediaPlayer first, second;
    first.FileName = second.FileName = writeFile(dir.path() + "/piece.mid", simpleMidi({60, 64}));
    first.Open();
    EXPECT_EQ(errorOf([&] { second.Open(); }), "The music device is already in use");
    EXPECT_EQ(first.Mode(), TMPModes::mpStopped);
    first.Close();
    EXPECT_EQ(errorOf([&] { second.Open(); }), "no error");
}

TEST_F(MediaPlayer, PieceEndsOnceAndIsNotRepeated) {
    TMediaPlayer player;
    player.FileName = writeFile(dir.path() + "/short.mid", simpleMidi({60, 64}, 0.5)); // half a second
    player.Open();
    EXPECT_EQ(player.Length(), 500);
    player.Play();
    ASSERT_TRUE(waitForMode(player, TMPModes::mpStopped, 3000));
    EXPECT_EQ(player.Position(), player.Length());
    pauseFor(400);
    EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
    EXPECT_EQ(player.Position(), player.Length());
    // Play after the end starts the piece again from its beginning.
    player.Play();
    EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
    EXPECT_LT(player.Position(), 100);
}

// The device's own thread goes away with the device: an open player is then simply closed.
TEST_F(MediaPlayer, ShutdownClosesAnOpenPlayer) {
    TMediaPlayer player;
    player.FileName = writeFile(dir.path() + "/piece.mid", simpleMidi({60, 64}));
    player.Open();
    player.Play();
    AudioSystem::instance().shutdown();
    EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
    EXPECT_EQ(errorOf([&] { player.Stop(); }), "No MCI device open");
    EXPECT_EQ(errorOf([&] { player.Open(); }), "no error");
    EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
}

TEST(MusicOutput, LevelPieceSounds) {
    DiskCapture capture;
    TMediaPlayer player;
    player.FileName = musicFilePath(dataFile("music/level01.mid"));
    player.Open();
    player.Play();
    pauseFor(1500);
    EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
    auto out = capture.finish();
    EXPECT_GT(peak(out, 0, 10), 2000);
    EXPECT_LT(peak(out, 0, 10), 32767);
    EXPECT_LT(longestQuiet(out, firstSound(out), lastSound(out)), 0.3);
}

TEST(MusicOutput, PauseThenResumeGoesOnFromWhereItPaused) {
    DiskCapture capture;
    TMediaPlayer player;
    player.FileName = musicFilePath(dataFile("music/level05.mid"));
    player.Open();
    player.Play();
    pauseFor(800);
    player.Pause();
    int64_t pausedAt = player.Position();
    EXPECT_GT(pausedAt, 400);
    pauseFor(600);
    EXPECT_EQ(player.Position(), pausedAt) << "the piece went on while paused";
    player.Resume();
    EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
    pauseFor(600);
    int64_t resumedTo = player.Position();
    EXPECT_GT(resumedTo, pausedAt + 300);
    EXPECT_LT(resumedTo, pausedAt + 1000);
    auto out = capture.finish();
    // Sound, a silence as long as the pause, then sound again.
    double start = firstSound(out);
    ASSERT_GE(start, 0);
    EXPECT_GT(lastSound(out) - start, 1.2);
    // The device's thread may fall a little behind the clock on a busy machine, so the silence in
    // the output is compared loosely with the 600 ms of the pause.
    double gap = longestQuiet(out, start, lastSound(out), 0);
    EXPECT_GT(gap, 0.35);
    EXPECT_LT(gap, 0.9);
}

// The pieces shipped with the game: each one reads as MIDI, lasts 40 to 120 seconds, uses several
// instruments, and no two levels share a piece.
TEST(MusicFiles, EveryPieceIsThereAndDifferent) {
    QStringList names{"intro"};
    for (int level = 1; level <= 21; ++level)
        names << QFileInfo(levelMusicFile(QString(CW_SOURCE_DIR) + "/data/", level)).completeBaseName();
    EXPECT_EQ(names.last(), "level21");
    std::set<QByteArray> hashes;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dataFile("music/" + name + ".mid"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        hashes.insert(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
        MidiSequence piece = parseMidi(bytes);
        EXPECT_GE(piece.lengthMicros, 40e6);
        EXPECT_LE(piece.lengthMicros, 120e6);
        std::set<int> programs, channels;
        for (const MidiEvent& e : piece.events) {
            if ((e.status & 0xF0) == 0x90) channels.insert(e.status & 0x0F);
            if ((e.status & 0xF0) == 0xC0) programs.insert(e.data1);
        }
        EXPECT_GE(channels.size(), 3u);
        EXPECT_GE(programs.size(), 3u);
    }
    EXPECT_EQ(hashes.size(), size_t(names.size()));
}

TEST(MusicFiles, PathHelpers) {
    QTemporaryDir dir;
    QString existing = writeFile(dir.path() + "/intro.mid", simpleMidi({60}));
    EXPECT_EQ(musicFilePath(existing), QFileInfo(existing).absoluteFilePath());
    EXPECT_EQ(musicFilePath(dir.path() + "/music/level07.mid"), "");
    EXPECT_EQ(musicFilePath(dir.path()), ""); // a folder is no music file
    EXPECT_EQ(levelMusicFile("/game/", 7), "/game/music/level07.mid");
    EXPECT_EQ(levelMusicFile("/game/", 21), "/game/music/level21.mid");
}
