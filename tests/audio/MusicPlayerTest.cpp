// The music player: its operations, its errors, pieces that really sound, pause and resume.
#include "AudioCapture.h"

#include "audio/AudioSystem.h"
#include "audio/MidiSequence.h"
#include "audio/MusicEngine.h"
#include "audio/MusicPlayer.h"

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
    } catch (const MusicDeviceError& e) {
        return e.message();
    }
    return "no error";
}

// A valid piece that is hard to play: `notes` notes struck at its very first tick, in one track,
// ending a quarter note later.
QByteArray burstOfNotes(int notes) {
    QByteArray track;
    track.reserve(notes * 4 + 8);
    for (int i = 0; i < notes; ++i) {
        track.append('\0');
        track.append(char(0x90 | (i % 16)));
        track.append(char(24 + i % 80));
        track.append(char(64));
    }
    track.append("\x60\xFF\x2F\x00", 4);
    const auto sized = [](const char* id, const QByteArray& body) {
        const auto n = static_cast<uint32_t>(body.size());
        QByteArray out(id);
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((n >> shift) & 0xFF));
        return out + body;
    };
    return sized("MThd", QByteArray("\0\0\0\x01\0\x60", 6)) + sized("MTrk", track);
}

bool waitForMode(const MusicPlayer& player, PlayerMode mode, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (player.mode() == mode) return true;
        pauseFor(20);
    }
    return player.mode() == mode;
}

} // namespace

class MediaPlayer : public ::testing::Test {
  protected:
    void SetUp() override { AudioSystem::instance().start(); }
    void TearDown() override { AudioSystem::instance().shutdown(); }
    QTemporaryDir dir;
};

TEST_F(MediaPlayer, NothingOpen) {
    MusicPlayer player;
    const std::pair<const char*, std::function<void()>> raising[] = {
        {"Stop", [&] { player.stop(); }},
        {"Pause", [&] { player.pause(); }},
        {"Resume", [&] { player.resume(); }},
    };
    for (const auto& [name, operation] : raising) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf(operation), "No MCI device open");
    }
    EXPECT_EQ(errorOf([&] { player.close(); }), "no error");
    EXPECT_EQ(errorOf([&] { player.close(); }), "no error");
    EXPECT_EQ(errorOf([&] { player.play(); }), "no error");
    EXPECT_EQ(player.mode(), PlayerMode::NotReady);
    EXPECT_EQ(player.position(), 0);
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
        MusicPlayer player;
        player.fileName = writeFile(dir.path() + "/good.mid", simpleMidi({60}));
        player.open();
        player.play();
        player.fileName = c.fileName;
        EXPECT_EQ(errorOf([&] { player.open(); }), c.text);
        // The piece that was open is closed by the failed Open, as at a level start.
        EXPECT_EQ(player.mode(), PlayerMode::NotReady);
        EXPECT_EQ(errorOf([&] { player.stop(); }), "No MCI device open");
    }
}

TEST_F(MediaPlayer, ModesThroughALevelsLife) {
    MusicPlayer player;
    player.fileName = musicFilePath(dataFile("music/level03.mid"));
    player.open();
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.position(), 0);
    player.play();
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    player.pause();
    EXPECT_EQ(player.mode(), PlayerMode::Paused);
    player.pause(); // pausing a paused piece resumes it
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    player.stop();
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    player.resume(); // a stopped piece will not resume, so it plays
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    player.stop();
    player.close();
    EXPECT_EQ(player.mode(), PlayerMode::NotReady);
    EXPECT_EQ(errorOf([&] { player.stop(); }), "No MCI device open");

    // Open on an open piece closes it first and starts the new one from its beginning.
    player.fileName = musicFilePath(dataFile("music/level04.mid"));
    player.open();
    player.play();
    pauseFor(200);
    player.open();
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.position(), 0);
}

// The music device is not shared: a second player cannot take it while the first holds it.
TEST_F(MediaPlayer, OnlyOnePlayerHoldsTheDevice) {
    MusicPlayer first, second;
    first.fileName = second.fileName = writeFile(dir.path() + "/piece.mid", simpleMidi({60, 64}));
    first.open();
    EXPECT_EQ(errorOf([&] { second.open(); }), "The music device is already in use");
    EXPECT_EQ(first.mode(), PlayerMode::Stopped);
    first.close();
    EXPECT_EQ(errorOf([&] { second.open(); }), "no error");
}

TEST_F(MediaPlayer, PieceEndsOnceAndIsNotRepeated) {
    MusicPlayer player;
    player.fileName = writeFile(dir.path() + "/short.mid", simpleMidi({60, 64}, 0.5)); // half a second
    player.open();
    EXPECT_EQ(player.length(), 500);
    player.play();
    ASSERT_TRUE(waitForMode(player, PlayerMode::Stopped, 3000));
    EXPECT_EQ(player.position(), player.length());
    pauseFor(400);
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.position(), player.length());
    // Play after the end starts the piece again from its beginning.
    player.play();
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    EXPECT_LT(player.position(), 100);
}

// The device's own thread goes away with the device: an open player is then simply closed.
TEST_F(MediaPlayer, ShutdownClosesAnOpenPlayer) {
    MusicPlayer player;
    player.fileName = writeFile(dir.path() + "/piece.mid", simpleMidi({60, 64}));
    player.open();
    player.play();
    AudioSystem::instance().shutdown();
    EXPECT_EQ(player.mode(), PlayerMode::NotReady);
    EXPECT_EQ(errorOf([&] { player.stop(); }), "No MCI device open");
    EXPECT_EQ(errorOf([&] { player.open(); }), "no error");
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
}

TEST(MusicOutput, LevelPieceSounds) {
    DiskCapture capture;
    MusicPlayer player;
    player.fileName = musicFilePath(dataFile("music/level01.mid"));
    player.open();
    player.play();
    pauseFor(1500);
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    auto out = capture.finish();
    EXPECT_GT(peak(out, 0, 10), 2000);
    EXPECT_LT(peak(out, 0, 10), 32767);
    EXPECT_LT(longestQuiet(out, firstSound(out), lastSound(out)), 0.3);
}

TEST(MusicOutput, PauseThenResumeGoesOnFromWhereItPaused) {
    DiskCapture capture;
    MusicPlayer player;
    player.fileName = musicFilePath(dataFile("music/level05.mid"));
    player.open();
    player.play();
    pauseFor(800);
    player.pause();
    int64_t pausedAt = player.position();
    EXPECT_GT(pausedAt, 400);
    pauseFor(600);
    EXPECT_EQ(player.position(), pausedAt) << "the piece went on while paused";
    player.resume();
    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    pauseFor(600);
    int64_t resumedTo = player.position();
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

// The window asks the engine for its mode and stops it while the device's thread is busy with a
// piece that strikes 200,000 notes at once: both must answer while most of the burst is still
// waiting to be sent, instead of after the thread has sent all of it.
TEST_F(MediaPlayer, StopAndModeAnswerWhileABurstOfNotesIsStillBeingSent) {
    QFile file(dir.path() + "/burst.mid");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(burstOfNotes(200000)), 0);
    file.close();

    MusicPlayer player;
    player.fileName = musicFilePath(file.fileName());
    player.open();
    MusicEngine* engine = AudioSystem::instance().music();
    ASSERT_NE(engine, nullptr);
    const size_t total = engine->eventsLeft();
    ASSERT_EQ(total, 200000u);

    player.play();
    // Wait until the device's thread has begun on the burst.
    for (int waited = 0; waited < 10000 && engine->eventsLeft() == total; waited += 5)
        pauseFor(5);
    ASSERT_LT(engine->eventsLeft(), total) << "the sound device never rendered";

    EXPECT_EQ(player.mode(), PlayerMode::Playing);
    player.stop();
    EXPECT_EQ(player.mode(), PlayerMode::Stopped);
    const size_t left = engine->eventsLeft();
    EXPECT_GT(left, total / 2) << "the window waited for the device to send the burst";

    // Stopped, the piece sends nothing more; Play goes on with the rest of the burst.
    pauseFor(100);
    EXPECT_EQ(engine->eventsLeft(), left);
    player.play();
    for (int waited = 0; waited < 10000 && engine->eventsLeft() == left; waited += 5)
        pauseFor(5);
    EXPECT_LT(engine->eventsLeft(), left);
    player.close();
}

// Rendered by hand, without a device: each render() sends at most kMostEventsPerRender events and
// carries the rest to the next, while the piece's position moves on with every buffer.
TEST(MusicEngine, ABurstOfEventsIsSpreadOverSeveralRenders) {
    MidiSequence sequence = parseMidi(burstOfNotes(1000));
    ASSERT_EQ(sequence.events.size(), 1000u);
    MusicEngine engine(44100);
    int owner = 0;
    engine.open(&owner, std::move(sequence));
    engine.play();

    std::vector<int16_t> buffer(2 * 512);
    size_t expectedLeft = 1000;
    int renders = 0;
    while (expectedLeft > 0) {
        engine.render(buffer.data(), 512);
        ++renders;
        expectedLeft -= std::min(expectedLeft, MusicEngine::kMostEventsPerRender);
        ASSERT_EQ(engine.eventsLeft(), expectedLeft) << "after render " << renders;
        EXPECT_EQ(engine.positionMs(), int64_t(renders) * 512 * 1000 / 44100);
        EXPECT_EQ(engine.state(), MusicEngine::State::Playing);
    }
    EXPECT_EQ(renders,
              int((1000 + MusicEngine::kMostEventsPerRender - 1) / MusicEngine::kMostEventsPerRender));
}

// Rendered by hand past the end of a half-second piece: a looping piece wraps round to its
// beginning and keeps playing, with its events to be sent again; a piece that does not loop stops at
// its end with nothing left to send.
TEST(MusicEngine, APieceThatEndsLoopsOnlyWhenAskedTo) {
    struct Case {
        const char* name;
        bool looping;
        MusicEngine::State state;
    };
    const Case cases[] = {
        {"looping", true, MusicEngine::State::Playing},
        {"playing once", false, MusicEngine::State::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiSequence sequence = parseMidi(simpleMidi({60, 64}, 0.5));
        const size_t events = sequence.events.size();
        MusicEngine engine(44100);
        int owner = 0;
        engine.open(&owner, std::move(sequence));
        engine.setLooping(c.looping);
        EXPECT_EQ(engine.isLooping(), c.looping);
        ASSERT_EQ(engine.lengthMs(), 500);
        engine.play();

        // 0.7 seconds of sound, in buffers that do not divide the piece evenly.
        std::vector<int16_t> buffer(2 * 441);
        for (int i = 0; i < 70; ++i)
            engine.render(buffer.data(), 441);
        EXPECT_EQ(engine.state(), c.state);
        if (c.looping) {
            EXPECT_EQ(engine.positionMs(), 200);
            EXPECT_LT(engine.eventsLeft(), events);
            EXPECT_GT(engine.eventsLeft(), 0u);
        } else {
            EXPECT_EQ(engine.positionMs(), 500);
            EXPECT_EQ(engine.eventsLeft(), 0u);
        }
    }
}

// Looping never makes a silent piece sound: stopped or paused it holds its position, closed it
// forgets the choice, and a piece that lasts no time at all stops instead of wrapping for ever.
TEST(MusicEngine, ALoopingPieceStaysSilentWhenStoppedPausedOrEmpty) {
    std::vector<int16_t> buffer(2 * 441);
    MusicEngine engine(44100);
    int owner = 0;
    engine.open(&owner, parseMidi(simpleMidi({60, 64}, 0.5)));
    engine.setLooping(true);
    engine.play();
    for (int i = 0; i < 10; ++i)
        engine.render(buffer.data(), 441);
    ASSERT_EQ(engine.positionMs(), 100);
    for (auto hold : {&MusicEngine::stop, &MusicEngine::pause}) {
        engine.play();
        (engine.*hold)();
        const MusicEngine::State held = engine.state();
        for (int i = 0; i < 60; ++i)
            engine.render(buffer.data(), 441);
        EXPECT_EQ(engine.state(), held);
        EXPECT_EQ(engine.positionMs(), 100);
    }
    engine.close();
    EXPECT_FALSE(engine.isLooping());
    EXPECT_EQ(engine.state(), MusicEngine::State::Closed);

    MidiSequence empty;
    engine.open(&owner, empty);
    EXPECT_FALSE(engine.isLooping()); // each piece starts out playing once
    engine.setLooping(true);
    engine.play();
    engine.render(buffer.data(), 441);
    EXPECT_EQ(engine.state(), MusicEngine::State::Stopped);
}

// The player's choice reaches the piece that is open and every piece it opens later, and a piece
// that is looping keeps the player in Playing past its end.
TEST_F(MediaPlayer, LoopingCarriesToEveryPieceThePlayerOpens) {
    MusicPlayer player;
    EXPECT_FALSE(player.isLooping());
    player.fileName = writeFile(dir.path() + "/short.mid", simpleMidi({60, 64}, 0.5));
    player.open();
    MusicEngine* engine = AudioSystem::instance().music();
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(engine->isLooping());
    player.setLooping(true);
    EXPECT_TRUE(engine->isLooping());
    player.open(); // the same piece again, opened afresh
    EXPECT_TRUE(engine->isLooping());

    // The device's own thread plays it past its end: the piece wraps to its beginning and the
    // player never reads Stopped. (Rendering by hand here would race the device's thread.)
    player.play();
    bool wrapped = false;
    int64_t last = player.position();
    for (int waited = 0; waited < 3000 && !wrapped; waited += 10) {
        pauseFor(10);
        ASSERT_EQ(player.mode(), PlayerMode::Playing);
        const int64_t now = player.position();
        wrapped = now < last;
        last = now;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_LT(player.position(), player.length());

    player.setLooping(false);
    EXPECT_FALSE(engine->isLooping());
    player.close();
}
