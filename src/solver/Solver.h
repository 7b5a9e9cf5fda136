// The Sokoban solver behind cratewright-solve: a best-first search over crate pushes.
#pragma once

#include "solver/SolverLevel.h"

#include <QByteArray>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace solve {

struct SolverOptions {
    // Wall-clock time the whole search may take, in seconds.
    double timeLimitSeconds = 60.0;
    // The most positions kept in memory: some 70 to 170 bytes each with ten crates.
    std::size_t maxStates = 6'000'000;
    // The most memory the search may take, in bytes: an eighth for its tables (the distances with
    // frozen crates walled in, the corral patterns), the rest for the stored positions, counted at
    // the most a position can cost (PushSearch::bytesPerPosition). With many crates it allows fewer
    // positions than maxStates.
    std::size_t memoryBytes = std::size_t{2} << 30;
    // Positions the first, push-optimal pass may keep before the search turns to a weighted pass,
    // forward and back from the solved position at once, that finds a longer solution much
    // sooner. Zero skips the optimal pass.
    std::size_t optimalStates = 1'500'000;
    // How much the weighted pass trusts the bound: it orders positions by pushes + weight * bound,
    // with a weight of at least 2.
    int fallbackWeight = 3;
    // When true, the time limit and SolveResult::seconds count the processor time of the calling
    // thread instead of the time on the clock, so that measurements on a busy machine stay
    // comparable. The game leaves it off: a player waits by the clock.
    bool processorTime = false;
    // When set, the search gives up as soon as it reads true: another thread may ask it to stop.
    const std::atomic<bool>* cancel = nullptr;
};

enum class SolveOutcome {
    Solved,     // keys hold a solution
    NoSolution, // proved: the level cannot be solved
    TimeLimit,  // gave up when the time ran out
    StateLimit, // gave up when the positions filled the memory allowed
    Cancelled,  // stopped when asked to
};

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::NoSolution;
    // The solution as movement bytes (37 left, 38 up, 39 right, 40 down), one per key.
    std::vector<std::uint8_t> keys;
    int pushes = 0;
    bool pushOptimal = false;   // no solution with fewer pushes exists
    std::size_t states = 0;     // distinct positions stored over all passes
    std::size_t stateLimit = 0; // the positions maxStates and memoryBytes allowed together
    double seconds = 0.0;
    std::string reason; // why there is no solution, when the level itself shows it

    // One line for the player: the result with its figures.
    std::string summary(const SolverOptions& options) const;
};

SolveResult solveLevel(const SolverLevel& level, const SolverOptions& options = {});

// The keys of a solution as the bytes of a movement recording.
QByteArray keysAsBytes(const std::vector<std::uint8_t>& keys);

// The keys of a solution in the usual letters: l u r d for walks, L U R D for pushes.
std::string keysAsLetters(const SolverLevel& level, const std::vector<std::uint8_t>& keys);

} // namespace solve
