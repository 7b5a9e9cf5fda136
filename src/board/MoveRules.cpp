// Move rules: walks, pushes, the C key, counting, recording and the completion test.
#include "board/MoveRules.h"

namespace {

uint8_t codeAt(const TBoard& board, TCell cell) {
    // Outside the board there is nothing to enter: such a cell behaves like a wall.
    return isOnBoard(cell) ? board[cell.Column][cell.Row] : CellWall;
}

bool isWalkable(uint8_t code) {
    return code == CellFloor || code == CellTarget;
}

bool holdsCrate(uint8_t code) {
    return code == CellCrate || code == CellCrateOnTarget;
}

TMoveEffect effect(TMoveEffectKind kind, TCell cell = {}, uint8_t value = 0, int crate = -1) {
    TMoveEffect e;
    e.Kind = kind;
    e.Cell = cell;
    e.Value = value;
    e.Crate = crate;
    return e;
}

} // namespace

bool keyDirection(uint16_t key, int& dx, int& dy) {
    switch (key) {
    case kKeyLeft:
        dx = -1, dy = 0;
        return true;
    case kKeyUp:
        dx = 0, dy = -1;
        return true;
    case kKeyRight:
        dx = 1, dy = 0;
        return true;
    case kKeyDown:
        dx = 0, dy = 1;
        return true;
    case kKeyFinish:
        dx = 0, dy = 0;
        return true;
    default:
        return false;
    }
}

int CrateAt(std::span<const TCell> crates, int column, int row) {
    for (size_t i = 0; i < crates.size(); ++i)
        if (crates[i].Column == column && crates[i].Row == row) return static_cast<int>(i);
    return -1;
}

bool AllCratesOnTargets(const TBoard& board, std::span<const TCell> crates) {
    for (const TCell& crate : crates)
        if (codeAt(board, crate) != CellCrateOnTarget) return false;
    return true;
}

TMoveResult applyMoveRules(const TBoard& board, TCell worker, uint8_t facing, std::span<const TCell> crates,
                           uint16_t key, Qt::KeyboardModifiers /*modifiers: never looked at*/,
                           bool replaying) {
    TMoveResult result;
    result.Worker = worker;
    result.Facing = facing;
    result.Board = board;

    int dx = 0;
    int dy = 0;
    if (!keyDirection(key, dx, dy)) return result;
    result.Known = true;
    result.Finish = key == kKeyFinish;

    const TCell next{worker.Column + dx, worker.Row + dy};
    const TCell beyond{worker.Column + 2 * dx, worker.Row + 2 * dy};
    // The crate is looked up before anything moves; the completion test below depends on it
    // even when the push is refused.
    result.Crate = CrateAt(crates, next.Column, next.Row);

    const uint8_t nextCode = codeAt(board, next);
    if (isWalkable(nextCode)) {
        // A walk. C walks onto the worker's own cell and keeps the facing the worker has.
        result.Facing = result.Finish ? facing : static_cast<uint8_t>(key);
        result.Worker = next;
        result.Accepted = true;
        result.Effects.push(effect(TMoveEffectKind::PlaceWorker, next, result.Facing));
    } else if (holdsCrate(nextCode) && result.Crate >= 0) {
        const uint8_t beyondCode = codeAt(board, beyond);
        if (isWalkable(beyondCode)) {
            result.Pushed = true;
            result.Accepted = true;
            result.CrateTo = beyond;
            result.Effects.push(effect(TMoveEffectKind::MoveCrate, beyond, 0, result.Crate));

            // The worker's column is set before its row, and each turns the worker the way it
            // moves, exactly as the piece's own setters do.
            uint8_t newFacing = facing;
            if (next.Column > worker.Column)
                newFacing = static_cast<uint8_t>(kKeyRight);
            else if (next.Column < worker.Column)
                newFacing = static_cast<uint8_t>(kKeyLeft);
            if (next.Row > worker.Row)
                newFacing = static_cast<uint8_t>(kKeyDown);
            else if (next.Row < worker.Row)
                newFacing = static_cast<uint8_t>(kKeyUp);
            result.Facing = newFacing;
            result.Worker = next;
            result.Effects.push(effect(TMoveEffectKind::MoveWorker, next));

            const uint8_t crateCode = beyondCode == CellTarget ? CellCrateOnTarget : CellCrate;
            const uint8_t leftCode = nextCode == CellCrate ? CellFloor : CellTarget;
            result.Board[beyond.Column][beyond.Row] = crateCode;
            result.Board[next.Column][next.Row] = leftCode;
            result.Effects.push(effect(TMoveEffectKind::SetCell, beyond, crateCode));
            result.Effects.push(effect(TMoveEffectKind::SetCell, next, leftCode));
        }
    }

    if (result.Accepted && !replaying) {
        result.Effects.push(effect(TMoveEffectKind::CountMove));
        result.Effects.push(effect(TMoveEffectKind::RecordKey, {}, static_cast<uint8_t>(key & 0xFF)));
        result.Effects.push(effect(TMoveEffectKind::ShowCount));
    }

    if (!replaying) {
        bool complete = result.Finish;
        if (!complete && result.Crate >= 0) {
            complete = true;
            for (size_t i = 0; i < crates.size() && complete; ++i) {
                const TCell cell =
                    static_cast<int>(i) == result.Crate && result.Pushed ? result.CrateTo : crates[i];
                complete = codeAt(result.Board, cell) == CellCrateOnTarget;
            }
        }
        if (complete) {
            result.Completes = true;
            result.Effects.push(effect(TMoveEffectKind::Complete));
        }
    }
    return result;
}

TMoveResult TLevelState::pressKey(uint16_t key, Qt::KeyboardModifiers modifiers, bool replaying) {
    TMoveResult result = applyMoveRules(Board, Worker, Facing, Crates, key, modifiers, replaying);
    for (const TMoveEffect& effect : result.Effects) {
        switch (effect.Kind) {
        case TMoveEffectKind::MoveCrate:
            Crates[static_cast<size_t>(effect.Crate)] = effect.Cell;
            if (!replaying) ++PushCount;
            break;
        case TMoveEffectKind::PlaceWorker:
        case TMoveEffectKind::MoveWorker:
            Worker = effect.Cell;
            break;
        case TMoveEffectKind::SetCell:
            Board[effect.Cell.Column][effect.Cell.Row] = effect.Value;
            break;
        case TMoveEffectKind::CountMove:
            ++MoveCount;
            break;
        case TMoveEffectKind::RecordKey:
        case TMoveEffectKind::ShowCount:
        case TMoveEffectKind::Complete:
            break;
        }
    }
    Facing = result.Facing;
    return result;
}

TLevelState startLevelState(const TMapLevel& level, TCell workerBefore, uint8_t facingBefore) {
    TLevelState state;
    state.Board = level.Board;
    state.Crates = level.Crates;
    if (level.WorkerStart) {
        state.Worker = *level.WorkerStart;
        state.Facing = static_cast<uint8_t>(kKeyUp);
    } else {
        state.Worker = workerBefore;
        state.Facing = facingBefore;
    }
    return state;
}
