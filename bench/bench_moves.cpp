// Benchmarks of one key press through the move rules: a walk, a push, a refused push and a key
// on a crowded level, each as the window's key handler computes it.
#include "Warehouse.h"

#include <benchmark/benchmark.h>

namespace {

// Walking left and right in the open: the cheapest accepted key.
void BM_WalkKey(benchmark::State& s) {
    LevelState state = warehouse();
    GameKey key = GameKey::Left;
    for (auto _ : s) {
        benchmark::DoNotOptimize(state.press(key));
        key = key == GameKey::Left ? GameKey::Right : GameKey::Left;
    }
}
BENCHMARK(BM_WalkKey);

// A push that puts the last of 21 crates on its target: both cells rewritten, and a completion test
// that has to look at all the crates.
void BM_PushLastCrateKey(benchmark::State& s) {
    LevelState state;
    clearBoard(state.board);
    for (int column = 1; column <= 20; ++column) {
        state.board[column][2] = CellCrateOnTarget;
        state.crates.push_back({column, 2});
    }
    state.board[3][4] = CellCrate;
    state.board[4][4] = CellTarget;
    state.crates.push_back({3, 4});
    state.worker = {2, 4};
    for (auto _ : s) {
        const MoveResult result =
            applyMoveRules(state.board, state.worker, state.facing, state.crates, GameKey::Right);
        benchmark::DoNotOptimize(result);
    }
    s.counters["completes"] =
        applyMoveRules(state.board, state.worker, state.facing, state.crates, GameKey::Right).completes;
}
BENCHMARK(BM_PushLastCrateKey);

// A push toward a crate that cannot move, on the crowded level: the look-up and the completion
// test run over all 20 crates.
void BM_RefusedPushKeyAmongManyCrates(benchmark::State& s) {
    LevelState state = warehouse();
    state.worker = {11, 1};
    for (auto _ : s) {
        const MoveResult result =
            applyMoveRules(state.board, state.worker, state.facing, state.crates, GameKey::Down);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RefusedPushKeyAmongManyCrates);

} // namespace

BENCHMARK_MAIN();
