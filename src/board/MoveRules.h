// Move rules: what one key does to the board, the worker and the crates of a level in play.
#pragma once

#include "board/Board.h"
#include "board/MapFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The four ways the worker can face and walk.
enum class Direction : uint8_t { Left, Up, Right, Down };

// The inputs the game answers: a direction, or the finish key C, which counts the level as
// finished wherever the crates stand.
enum class GameKey : uint8_t { Left, Up, Right, Down, Finish };

constexpr GameKey keyOf(Direction direction) {
    return static_cast<GameKey>(direction);
}
// The direction of a key; none for the finish key.
constexpr std::optional<Direction> directionOf(GameKey key) {
    if (key == GameKey::Finish) return std::nullopt;
    return static_cast<Direction>(key);
}
// The direction that leads back where `direction` came from.
constexpr Direction opposite(Direction direction) {
    return static_cast<Direction>((static_cast<int>(direction) + 2) % 4);
}
// The cell one step from `cell` in `direction`.
constexpr Cell step(Cell cell, Direction direction) {
    switch (direction) {
    case Direction::Left:
        return {cell.column - 1, cell.row};
    case Direction::Up:
        return {cell.column, cell.row - 1};
    case Direction::Right:
        return {cell.column + 1, cell.row};
    case Direction::Down:
        return {cell.column, cell.row + 1};
    }
    return cell;
}

// Index of the first crate, in list order, standing on (column, row); -1 when there is none.
int crateAt(std::span<const Cell> crates, int column, int row);
// True when every crate stands on a cell coded CellCrateOnTarget; true for an empty list. Only
// crate pieces count, so a "5" of the map without a piece is not looked at.
bool allCratesOnTargets(const Board& board, std::span<const Cell> crates);

// What one key does.
struct MoveResult {
    bool accepted = false;           // the worker moved: a walk, a push, or C
    bool pushed = false;             // a crate moved
    bool finish = false;             // the key was C
    bool completes = false;          // the level counts as complete after this key
    int crate = -1;                  // the crate on the next cell before the move, -1 when none
    Cell crateTo;                    // where that crate went, when pushed
    Cell worker;                     // the worker's cell after the key
    std::optional<Direction> facing; // the worker's facing after the key
    Board board{};                   // the board after the key
};

// Applies the move rules to one key: the board, the worker's cell and facing and the crates' cells
// (in crate-list order) are what the key acts on; the inputs are left alone and the result holds
// the new board. While replaying, the pieces move as for a live key but the level never completes.
//
// A move toward a cell outside the board is refused like a move into a wall, and so is a push
// against a crate code that has no crate piece on it (a "5" of the map): the board could not be
// kept consistent with the pieces otherwise.
MoveResult applyMoveRules(const Board& board, Cell worker, std::optional<Direction> facing,
                          std::span<const Cell> crates, GameKey key, bool replaying = false);

// A level in play: the board, the pieces' cells and the counts. The game session, the level checker,
// the solver's tests and the fuzzers all move it with press(), so the rules run in one place.
struct LevelState {
    Board board{};
    Cell worker{1, 1};               // where a fresh game has its worker
    std::optional<Direction> facing; // none until the worker is first placed: it is not drawn
    std::vector<Cell> crates;
    int moveCount = 0;
    int pushCount = 0; // pushes among the counted moves

    // Applies the key to this state. Replayed keys move the pieces but are not counted.
    MoveResult press(GameKey key, bool replaying = false);
    // Takes back an accepted key that was the last one applied: the worker steps back (C left it
    // where it was), the crate it pushed (pushedCrate, -1 for none) returns to the worker's cell
    // with the board's codes, and the facing becomes facingBefore. A counted key is uncounted.
    void takeBack(GameKey key, int pushedCrate, std::optional<Direction> facingBefore, bool counted);
    // True when every crate piece stands on a target.
    bool solved() const { return allCratesOnTargets(board, crates); }
};

// The state at the start of a map's level. A map without a worker start leaves the worker where
// it stood before, with its facing: pass that cell and facing in.
LevelState startLevelState(const MapLevel& level, Cell workerBefore = {1, 1},
                           std::optional<Direction> facingBefore = std::nullopt);
