// Move rules: walks, pushes, the C key and the completion test.
#include "board/MoveRules.h"

namespace {

uint8_t codeAt(const Board& board, Cell cell) {
    // Outside the board there is nothing to enter: such a cell behaves like a wall.
    return isOnBoard(cell) ? board[cell.column][cell.row] : CellWall;
}

bool isWalkable(uint8_t code) {
    return code == CellFloor || code == CellTarget;
}

bool holdsCrate(uint8_t code) {
    return code == CellCrate || code == CellCrateOnTarget;
}

} // namespace

int crateAt(std::span<const Cell> crates, int column, int row) {
    for (size_t i = 0; i < crates.size(); ++i)
        if (crates[i].column == column && crates[i].row == row) return static_cast<int>(i);
    return -1;
}

bool allCratesOnTargets(const Board& board, std::span<const Cell> crates) {
    for (const Cell& crate : crates)
        if (codeAt(board, crate) != CellCrateOnTarget) return false;
    return true;
}

MoveResult applyMoveRules(const Board& board, Cell worker, std::optional<Direction> facing,
                          std::span<const Cell> crates, GameKey key, bool replaying) {
    MoveResult result;
    result.worker = worker;
    result.facing = facing;
    result.board = board;
    result.finish = key == GameKey::Finish;

    const std::optional<Direction> direction = directionOf(key);
    // C "walks" onto the worker's own cell: the worker keeps its facing and makes its step.
    const Cell next = direction ? step(worker, *direction) : worker;
    // The crate is looked up before anything moves; the completion test below depends on it
    // even when the push is refused.
    result.crate = crateAt(crates, next.column, next.row);

    const uint8_t nextCode = codeAt(board, next);
    if (isWalkable(nextCode)) {
        if (direction) result.facing = direction;
        result.worker = next;
        result.accepted = true;
    } else if (holdsCrate(nextCode) && result.crate >= 0 && direction) {
        const Cell beyond = step(next, *direction);
        const uint8_t beyondCode = codeAt(board, beyond);
        if (isWalkable(beyondCode)) {
            result.pushed = true;
            result.accepted = true;
            result.crateTo = beyond;
            result.facing = direction;
            result.worker = next;
            result.board[beyond.column][beyond.row] =
                beyondCode == CellTarget ? CellCrateOnTarget : CellCrate;
            result.board[next.column][next.row] = nextCode == CellCrate ? CellFloor : CellTarget;
        }
    }

    if (!replaying) {
        // A push that was refused still runs the completion test when a crate was in the way:
        // with every crate already on its target, bumping into one finishes the level.
        bool complete = result.finish;
        if (!complete && result.crate >= 0) {
            complete = true;
            for (size_t i = 0; i < crates.size() && complete; ++i) {
                const Cell cell =
                    static_cast<int>(i) == result.crate && result.pushed ? result.crateTo : crates[i];
                complete = codeAt(result.board, cell) == CellCrateOnTarget;
            }
        }
        result.completes = complete;
    }
    return result;
}

MoveResult LevelState::press(GameKey key, bool replaying) {
    MoveResult result = applyMoveRules(board, worker, facing, crates, key, replaying);
    if (!result.accepted) return result;
    worker = result.worker;
    facing = result.facing;
    // Only a push changes the board: the crate's old and new cells.
    if (result.pushed) {
        board = result.board;
        crates[static_cast<size_t>(result.crate)] = result.crateTo;
    }
    // Replayed keys move the pieces but are not counted: the count is the player's own.
    if (!replaying) {
        ++moveCount;
        if (result.pushed) ++pushCount;
    }
    return result;
}

void LevelState::takeBack(GameKey key, int pushedCrate, std::optional<Direction> facingBefore, bool counted) {
    // Only the key's direction and the pushed crate's number are kept per move, so the cells are
    // worked out backwards: the crate went from the worker's cell one step on.
    if (const std::optional<Direction> direction = directionOf(key)) {
        const Cell from = step(worker, opposite(*direction));
        if (pushedCrate >= 0) {
            Cell& crate = crates[static_cast<size_t>(pushedCrate)];
            uint8_t& left = board[crate.column][crate.row];
            left = left == CellCrateOnTarget ? CellTarget : CellFloor;
            uint8_t& back = board[worker.column][worker.row];
            back = back == CellTarget ? CellCrateOnTarget : CellCrate;
            crate = worker;
        }
        worker = from;
    }
    facing = facingBefore;
    if (counted) {
        --moveCount;
        if (pushedCrate >= 0) --pushCount;
    }
}

LevelState startLevelState(const MapLevel& level, Cell workerBefore, std::optional<Direction> facingBefore) {
    LevelState state;
    state.board = level.board;
    state.crates = level.crates;
    if (level.workerStart) {
        state.worker = *level.workerStart;
        state.facing = Direction::Up;
    } else {
        state.worker = workerBefore;
        state.facing = facingBefore;
    }
    return state;
}
