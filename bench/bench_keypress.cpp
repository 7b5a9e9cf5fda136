// One key press through the main window: the move rules, the board, the pieces and the recording,
// without painting (the window is never shown).
#include "ui/_frm_main_Unit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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
        QFile::copy(QStringLiteral(CW_SOURCE_DIR "/data/texture/") + name, dir.filePath(QString("texture/") + name));
    QFile map(dir.filePath("map/01.map"));
    if (map.open(QIODevice::WriteOnly)) map.write(kCorridor);
}

void BM_WalkKey(benchmark::State& state) {
    QTemporaryDir dir;
    prepareLevel(dir);
    T_frm_main form;
    form.FAppDir = dir.path() + "/";
    form.act_Refresh->trigger();
    uint16_t key = 39;
    int steps = 0;
    for (auto _ : state) {
        form.FormKeyDown(&form, key, Qt::NoModifier);
        if (++steps == 10) { // walk ten cells along row 1, then turn around
            steps = 0;
            key = key == 39 ? 37 : 39;
        }
    }
    state.counters["moves"] = form.FMoveCount;
}
BENCHMARK(BM_WalkKey);

void BM_PushKey(benchmark::State& state) {
    QTemporaryDir dir;
    prepareLevel(dir);
    T_frm_main form;
    form.FAppDir = dir.path() + "/";
    form.act_Refresh->trigger();
    form.FormKeyDown(&form, 40, Qt::NoModifier); // down into row 2, left of the crate
    for (int i = 0; i < 6; ++i) form.FormKeyDown(&form, 39, Qt::NoModifier);
    uint16_t key = 39;
    int pushes = 0;
    for (auto _ : state) {
        form.FormKeyDown(&form, key, Qt::NoModifier);
        if (++pushes == 5) { // push five cells, then walk back the same way
            pushes = 0;
            key = key == 39 ? 37 : 39;
        }
    }
}
BENCHMARK(BM_PushKey);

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
