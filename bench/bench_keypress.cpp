// One key press through the main window and the game session: the move rules, the board, the
// sprites and the recording, without painting (the window is never shown); undo and redo of a push
// and a long row of undos; and one level start from F5 to the drawn board with its music started.
#include "board/BoardView.h"
#include "shell/Settings.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// A long corridor with a crate to push back and forth.
const char* const kCorridor = "11111111111111111111\n"
                              "13000000000000000001\n"
                              "10000000200000000041\n"
                              "11111111111111111111\n";

void prepareLevel(const QTemporaryDir& dir) {
    QDir().mkpath(dir.filePath("map"));
    QDir().mkpath(dir.filePath("texture"));
    for (const char* name : {"wall.bmp", "cross.bmp", "box.bmp"})
        QFile::copy(QStringLiteral(CW_SOURCE_DIR "/data/texture/") + name,
                    dir.filePath(QString("texture/") + name));
    QFile map(dir.filePath("map/01.map"));
    if (map.open(QIODevice::WriteOnly)) map.write(kCorridor);
}

// A window with the corridor level started in it.
struct Game {
    QTemporaryDir dir;
    Settings settings;
    MainWindow form;

    Game() : settings((prepareLevel(dir), dir.path())), form(settings) {
        form.setDataDirectory(dir.path());
        form.restartLevel();
    }
};

// A key from the player's side to the session and back out to the sprites, the sounds, the move
// count and the recording.
void BM_WalkKey(benchmark::State& state) {
    Game game;
    GameKey key = GameKey::Right;
    int steps = 0;
    for (auto _ : state) {
        game.form.session().press(key);
        if (++steps == 10) { // walk ten cells along row 1, then turn around
            steps = 0;
            key = key == GameKey::Right ? GameKey::Left : GameKey::Right;
        }
    }
    state.counters["moves"] = game.form.session().moveCount();
}
BENCHMARK(BM_WalkKey);

// The same walk with each key sent as a key event through Qt's dispatch to the window.
void BM_WalkKeyEvent(benchmark::State& state) {
    Game game;
    Qt::Key key = Qt::Key_Right;
    int steps = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&game.form, &press);
        if (++steps == 10) {
            steps = 0;
            key = key == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right;
        }
    }
    state.counters["moves"] = game.form.session().moveCount();
}
BENCHMARK(BM_WalkKeyEvent);

void BM_PushKey(benchmark::State& state) {
    Game game;
    GameSession& session = game.form.session();
    session.press(GameKey::Down); // down into row 2, left of the crate
    for (int i = 0; i < 6; ++i)
        session.press(GameKey::Right);
    GameKey key = GameKey::Right;
    int pushes = 0;
    for (auto _ : state) {
        session.press(key);
        if (++pushes == 5) { // push five cells, then walk back the same way
            pushes = 0;
            key = key == GameKey::Right ? GameKey::Left : GameKey::Right;
        }
    }
}
BENCHMARK(BM_PushKey);

// A push taken back and made again: the session's history, the board, the sprites without and with
// the push sound, the count, the recording and the undo buttons.
void BM_UndoRedoPush(benchmark::State& state) {
    Game game;
    GameSession& session = game.form.session();
    session.press(GameKey::Down);
    for (int i = 0; i < 7; ++i) // the last of these pushes the crate
        session.press(GameKey::Right);
    for (auto _ : state) {
        session.undo();
        session.redo();
    }
    state.counters["moves"] = session.moveCount();
}
BENCHMARK(BM_UndoRedoPush);

// 10,000 undos in a row, back to the level's start, as a player holding Backspace would do them.
// Redoing them all again between runs is not timed.
void BM_TenThousandUndos(benchmark::State& state) {
    constexpr int kMoves = 10'000;
    Game game;
    GameSession& session = game.form.session();
    // Ten cells to the right along row 1 and ten back, over and over.
    GameKey key = GameKey::Left;
    for (int i = 0; i < kMoves; ++i) {
        if (i % 10 == 0) key = key == GameKey::Right ? GameKey::Left : GameKey::Right;
        session.press(key);
    }
    for (auto _ : state) {
        for (int i = 0; i < kMoves; ++i)
            session.undo();
        state.PauseTiming();
        benchmark::DoNotOptimize(session.moveCount());
        while (session.redo()) {
        }
        state.ResumeTiming();
    }
    state.counters["moves"] = kMoves;
}
BENCHMARK(BM_TenThousandUndos)->Unit(benchmark::kMillisecond);

// F5 on a level: the music stopped and started again, the map read, the playfield drawn from its
// scenery, the sprites placed, and the window painted.
void BM_LevelStart(benchmark::State& state) {
    QTemporaryDir dir;
    prepareLevel(dir);
    QDir().mkpath(dir.filePath("music"));
    QFile::copy(QStringLiteral(CW_SOURCE_DIR "/data/music/level01.mid"), dir.filePath("music/level01.mid"));
    Settings settings(dir.path());
    MainWindow form(settings);
    form.setDataDirectory(dir.path());
    QImage canvas(form.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        form.restartLevel();
        form.render(&canvas);
    }
    state.counters["crates"] = form.boardView().crateCount();
}
BENCHMARK(BM_LevelStart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
