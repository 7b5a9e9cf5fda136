// Benchmarks of the stuck-crate check the game runs after each push, on a crowded level.
#include "board/Deadlocks.h"
#include "board/MapFile.h"
#include "board/MoveRules.h"

#include <benchmark/benchmark.h>

namespace {

// A warehouse with a crowd of crates, several of them side by side, so the freeze test has
// neighbours to follow.
const char* const kWarehouse = "1111111111111111111111111111111\n"
                               "1000000000000000000000000000001\n"
                               "1022222222220000000444444444401\n"
                               "1000000000000000000000000000001\n"
                               "1022222222220003000444444444401\n"
                               "1000000000000000000000000000001\n"
                               "1111111111111111111111111111111\n";

// The check after one push: the level was read once at its start, and each push asks again.
void BM_StuckCratesAfterAPush(benchmark::State& s) {
    LevelState state = startLevelState(parseMapLevel(kWarehouse));
    const Deadlocks deadlocks = Deadlocks::forLevel(state);
    for (auto _ : s)
        benchmark::DoNotOptimize(deadlocks.stuckCrates(state));
}
BENCHMARK(BM_StuckCratesAfterAPush);

// Reading a level once at its start: the walls, the worker's area and the pull from every target.
void BM_DeadlocksOfALevel(benchmark::State& s) {
    LevelState state = startLevelState(parseMapLevel(kWarehouse));
    for (auto _ : s)
        benchmark::DoNotOptimize(Deadlocks::forLevel(state));
}
BENCHMARK(BM_DeadlocksOfALevel);

} // namespace

BENCHMARK_MAIN();
