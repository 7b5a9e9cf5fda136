// Benchmarks of the stuck-crate check the game runs after each push, on a crowded level.
#include "Warehouse.h"
#include "board/Deadlocks.h"

#include <benchmark/benchmark.h>

namespace {

// The check after one push: the level was read once at its start, and each push asks again.
void BM_StuckCratesAfterAPush(benchmark::State& s) {
    LevelState state = warehouse();
    const Deadlocks deadlocks = Deadlocks::forLevel(state);
    for (auto _ : s)
        benchmark::DoNotOptimize(deadlocks.stuckCrates(state));
}
BENCHMARK(BM_StuckCratesAfterAPush);

// Reading a level once at its start: the walls, the worker's area and the pull from every target.
void BM_DeadlocksOfALevel(benchmark::State& s) {
    LevelState state = warehouse();
    for (auto _ : s)
        benchmark::DoNotOptimize(Deadlocks::forLevel(state));
}
BENCHMARK(BM_DeadlocksOfALevel);

} // namespace

BENCHMARK_MAIN();
