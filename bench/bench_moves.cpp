// Benchmarks of one key press through the move rules: a walk, a push, a refused push and a key
// on a crowded level, each as the window's key handler computes it.
#include "board/MapFile.h"
#include "board/MoveRules.h"

#include <benchmark/benchmark.h>

namespace {

// A warehouse with a crowd of crates, so the crate look-up and the completion test have work.
const char* const kWarehouse = "1111111111111111111111111111111\n"
                               "1000000000000000000000000000001\n"
                               "1022222222220000000444444444401\n"
                               "1000000000000000000000000000001\n"
                               "1022222222220003000444444444401\n"
                               "1000000000000000000000000000001\n"
                               "1111111111111111111111111111111\n";

TLevelState warehouse() {
    return startLevelState(parseMapLevel(kWarehouse));
}

// Walking left and right in the open: the cheapest accepted key.
void BM_WalkKey(benchmark::State& s) {
    TLevelState state = warehouse();
    uint16_t key = kKeyLeft;
    for (auto _ : s) {
        benchmark::DoNotOptimize(state.pressKey(key));
        key = key == kKeyLeft ? kKeyRight : kKeyLeft;
    }
}
BENCHMARK(BM_WalkKey);

// A push that puts the last of 21 crates on its target: every effect, and a completion test
// that has to look at all the crates.
void BM_PushLastCrateKey(benchmark::State& s) {
    TLevelState state;
    ClearBoard(state.Board);
    for (int column = 1; column <= 20; ++column) {
        state.Board[column][2] = CellCrateOnTarget;
        state.Crates.push_back({column, 2});
    }
    state.Board[3][4] = CellCrate;
    state.Board[4][4] = CellTarget;
    state.Crates.push_back({3, 4});
    state.Worker = {2, 4};
    for (auto _ : s) {
        const TMoveResult result =
            applyMoveRules(state.Board, state.Worker, state.Facing, state.Crates, kKeyRight);
        benchmark::DoNotOptimize(result);
    }
    s.counters["completes"] =
        applyMoveRules(state.Board, state.Worker, state.Facing, state.Crates, kKeyRight).Completes;
}
BENCHMARK(BM_PushLastCrateKey);

// A push toward a crate that cannot move, on the crowded level: the look-up and the completion
// test run over all 20 crates.
void BM_RefusedPushKeyAmongManyCrates(benchmark::State& s) {
    TLevelState state = warehouse();
    state.Worker = {11, 1};
    for (auto _ : s) {
        const TMoveResult result =
            applyMoveRules(state.Board, state.Worker, state.Facing, state.Crates, kKeyDown);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RefusedPushKeyAmongManyCrates);

} // namespace

BENCHMARK_MAIN();
