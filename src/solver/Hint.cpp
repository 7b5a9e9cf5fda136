// Hints: the next push of a solution from the position in play, found by the solver.
#include "solver/Hint.h"

#include "recordings/MovementRecording.h"

namespace solve {

SolverLevel levelFromState(const LevelState& state) {
    SolverLevel level;
    for (int column = 0; column < SolverLevel::kColumns; ++column)
        for (int row = 0; row < SolverLevel::kRows; ++row) {
            const uint8_t code = state.board[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            const bool cratePiece = crateAt(state.crates, column, row) >= 0;
            Terrain terrain = Terrain::Floor;
            if (code == CellWall)
                terrain = Terrain::Wall;
            else if (code == CellTarget)
                terrain = Terrain::Target;
            else if (code == CellCrate || code == CellCrateOnTarget)
                terrain = !cratePiece                 ? Terrain::Wall
                          : code == CellCrateOnTarget ? Terrain::Target
                                                      : Terrain::Floor;
            level.set(column, row, terrain);
        }
    for (const Cell& crate : state.crates)
        level.crates.push_back({crate.column, crate.row});
    level.hasWorker = true;
    level.worker = {state.worker.column, state.worker.row};
    return level;
}

} // namespace solve

solve::SolverOptions hintSolverOptions(const std::atomic<bool>* cancel) {
    solve::SolverOptions options;
    options.timeLimitSeconds = 5.0;
    // Some 200 MB at most. A hint needs a good solution soon more than the very best one late: the
    // push-optimal pass gets a tenth, settles the easier levels on its own, and the weighted pass
    // goes on from its positions. From the start of every shipped level that answers in under a
    // second of processor time (bench_solver's first_hint); a larger optimal share took over three
    // seconds on the last level, too close to the limit on a busy machine.
    options.maxStates = 3'000'000;
    options.optimalStates = 300'000;
    options.cancel = cancel;
    return options;
}

Hint findHint(const LevelState& state, const solve::SolverOptions& options) {
    Hint hint;
    if (state.crates.empty() || state.solved()) return hint;
    const solve::SolveResult result = solve::solveLevel(solve::levelFromState(state), options);
    switch (result.outcome) {
    case solve::SolveOutcome::Solved:
        break;
    case solve::SolveOutcome::NoSolution:
        hint.outcome = Hint::Outcome::Lost;
        return hint;
    case solve::SolveOutcome::Cancelled:
        hint.outcome = Hint::Outcome::Cancelled;
        return hint;
    case solve::SolveOutcome::TimeLimit:
    case solve::SolveOutcome::StateLimit:
        return hint;
    }

    // The solution's keys are played through the game's own rules on a copy of the position, up to
    // its first push: what the player is shown is exactly what the keys will do.
    LevelState trial = state;
    for (const std::uint8_t byte : result.keys) {
        const std::optional<GameKey> key = keyFromMovementByte(byte);
        const MoveResult move = key ? trial.press(*key) : MoveResult{};
        if (!move.accepted) return Hint{};
        hint.keys.push_back(*key);
        if (move.pushed) {
            hint.outcome = Hint::Outcome::Found;
            hint.crate = move.crate;
            hint.direction = *directionOf(*key);
            return hint;
        }
    }
    return Hint{};
}
