// Benchmark of the level solver on each of the 21 shipped levels, with the length of the solution
// it finds (moves and pushes) and the positions it stored as counters; and the time a player waits
// for the first hint at each level's start, with the hint's own limits.
#include "board/MapFile.h"
#include "solver/Hint.h"
#include "solver/Solver.h"
#include "solver/SolverLevel.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <string>

namespace {

constexpr int kLevelCount = 21;

void solveShippedLevel(benchmark::State& state, int number) {
    const solve::SolverLevel level = solve::loadLevel(
        QStringLiteral(CW_SOURCE_DIR "/data/map/%1.map").arg(number, 2, 10, QLatin1Char('0')));
    solve::SolveResult result;
    for (auto _ : state) {
        result = solve::solveLevel(level);
        benchmark::DoNotOptimize(result.keys.data());
    }
    if (result.outcome != solve::SolveOutcome::Solved) {
        state.SkipWithError(result.summary({}).c_str());
        return;
    }
    state.counters["moves"] = static_cast<double>(result.keys.size());
    state.counters["pushes"] = result.pushes;
    state.counters["states"] = static_cast<double>(result.states);
}

void firstHint(benchmark::State& state, int number) {
    const LevelState start = startLevelState(
        readMapLevel(QStringLiteral(CW_SOURCE_DIR "/data/map/%1.map").arg(number, 2, 10, QLatin1Char('0'))));
    Hint hint;
    for (auto _ : state) {
        hint = findHint(start, hintSolverOptions());
        benchmark::DoNotOptimize(hint.keys.data());
    }
    if (hint.outcome != Hint::Outcome::Found) {
        state.SkipWithError("no hint found within the hint's limits");
        return;
    }
    state.counters["walk"] = static_cast<double>(hint.keys.size() - 1);
}

} // namespace

int main(int argc, char** argv) {
    for (int number = 1; number <= kLevelCount; ++number) {
        const std::string name =
            "solve_level/" + std::string(number < 10 ? "0" : "") + std::to_string(number);
        benchmark::RegisterBenchmark(name.c_str(), solveShippedLevel, number)->Unit(benchmark::kMillisecond);
    }
    for (int number = 1; number <= kLevelCount; ++number) {
        const std::string name = "first_hint/" + std::string(number < 10 ? "0" : "") + std::to_string(number);
        benchmark::RegisterBenchmark(name.c_str(), firstHint, number)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
