// Hints: the next push of a solution from the position in play, found by the solver.
#pragma once

#include "board/MoveRules.h"
#include "solver/Solver.h"
#include "solver/SolverLevel.h"

#include <atomic>
#include <vector>

namespace solve {

// The solver's view of a position in play: the board's terrain with the crate pieces taken off,
// the crates where they stand and the worker's cell. A crate code with no piece on it blocks like
// a wall, as it does for the rules.
SolverLevel levelFromState(const LevelState& state);

} // namespace solve

// What a search for a hint found.
struct Hint {
    enum class Outcome {
        Found,          // keys lead to the next push of a solution
        Lost,           // proven: no solution exists from this position
        NotFoundInTime, // the search ran out of time or memory first
        Cancelled,      // the search was asked to stop
    };

    Outcome outcome = Outcome::NotFoundInTime;
    // When found: the walk of the worker to the crate and, last, the push itself.
    std::vector<GameKey> keys;
    int crate = -1;                        // the crate to push, by index in LevelState::crates
    Direction direction = Direction::Left; // the way it goes

    // The cell the crate to push stands on in `state`.
    Cell crateCell(const LevelState& state) const { return state.crates[static_cast<std::size_t>(crate)]; }
};

// What a hint may cost: a few seconds and a few hundred megabytes at most, after which the player
// is told that no hint was found in time. `cancel`, when given, stops the search early.
solve::SolverOptions hintSolverOptions(const std::atomic<bool>* cancel = nullptr);

// Looks for a solution from `state` and returns its first push. Safe to run on any thread: it reads
// only its arguments. A position that is already solved, or has no crates, has no hint to give and
// counts as not found.
Hint findHint(const LevelState& state, const solve::SolverOptions& options);
