// Deadlocks: the backward pull from the targets that finds dead squares, and the freeze test.
#include "board/Deadlocks.h"

#include "board/MoveRules.h"

#include <algorithm>
#include <utility>

std::vector<std::uint8_t> Deadlocks::wallsAround(const std::vector<std::uint8_t>& open, int workerCell) {
    std::vector<std::uint8_t> wall(kCells, 1);
    if (workerCell < 0) return wall;
    std::vector<int> queue{workerCell};
    wall[static_cast<std::size_t>(workerCell)] = 0;
    for (std::size_t i = 0; i < queue.size(); ++i)
        for (int step : kStep) {
            const int next = queue[i] + step;
            if (open[static_cast<std::size_t>(next)] && wall[static_cast<std::size_t>(next)]) {
                wall[static_cast<std::size_t>(next)] = 0;
                queue.push_back(next);
            }
        }
    return wall;
}

Deadlocks::Deadlocks() : Deadlocks(std::vector<std::uint8_t>(kCells, 1), {}) {}

Deadlocks::Deadlocks(std::vector<std::uint8_t> wall, std::vector<int> targets, Moves moves)
    : m_wall(std::move(wall)), m_target(kCells, 0), m_dead(kCells, 1), m_targets(std::move(targets)),
      m_held(kCells, 0), m_crateMap(kCells, 0) {
    for (int target : m_targets)
        m_target[static_cast<std::size_t>(target)] = 1;

    // Push distances, found backwards: a crate on `cell` reaches `cell + step` with the worker on
    // `cell - step`, so from a target we pull the crate one cell at a time with the worker walking
    // ahead of it. Other crates and whether the worker can get round are ignored, which keeps the
    // distance a lower bound and the dead squares certainly dead. A pull takes the crate from
    // `cell - step` to `cell` with the worker stepping back from `cell` to `cell + step`.
    m_distance.assign(m_targets.size() * kCells, kUnreachable);
    for (std::size_t t = 0; t < m_targets.size(); ++t) {
        std::uint16_t* distance = m_distance.data() + t * kCells;
        std::vector<int> queue{m_targets[t]};
        distance[m_targets[t]] = 0;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const int cell = queue[i];
            for (int step : kStep) {
                const int from = cell - step;
                const int worker = moves == Moves::Pushes ? from - step : cell + step;
                if (isWall(from) || isWall(worker) || distance[from] != kUnreachable) continue;
                distance[from] = static_cast<std::uint16_t>(distance[cell] + 1);
                queue.push_back(from);
            }
        }
        for (int cell = 0; cell < kCells; ++cell)
            if (distance[cell] != kUnreachable) m_dead[static_cast<std::size_t>(cell)] = 0;
    }
}

Deadlocks Deadlocks::forLevel(const LevelState& state) {
    // The rules let the worker walk on floor and targets only, and push only crates that are
    // pieces: every other code, and a crate code with no piece on it, is a wall to the crates too.
    std::vector<std::uint8_t> open(kCells, 0);
    auto codeAt = [&state](Cell cell) { return state.board[cell.column][cell.row]; };
    for (int column = 0; column < kBoardColumns; ++column)
        for (int row = 0; row < kBoardRows; ++row) {
            const uint8_t code = codeAt({column, row});
            open[static_cast<std::size_t>(cellOf(column, row))] = code == CellFloor || code == CellTarget;
        }
    for (const Cell& crate : state.crates)
        if (isOnBoard(crate) && (codeAt(crate) == CellCrate || codeAt(crate) == CellCrateOnTarget))
            open[static_cast<std::size_t>(cellOf(crate.column, crate.row))] = 1;
    const int worker = isOnBoard(state.worker) ? cellOf(state.worker.column, state.worker.row) : -1;
    std::vector<std::uint8_t> wall = wallsAround(open, worker);

    std::vector<int> targets;
    for (int row = 0; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column) {
            const int cell = cellOf(column, row);
            const uint8_t code = codeAt({column, row});
            if (!wall[static_cast<std::size_t>(cell)] && (code == CellTarget || code == CellCrateOnTarget))
                targets.push_back(cell);
        }
    return Deadlocks(std::move(wall), std::move(targets));
}

std::vector<int> Deadlocks::stuckCrates(const LevelState& state) const {
    // Only crates the rules can push take part: a crate piece on any other code is no obstacle, and
    // one that stands in a wall (outside the worker's area) was never movable to begin with.
    std::vector<int> movable;
    for (std::size_t i = 0; i < state.crates.size(); ++i) {
        const Cell crate = state.crates[i];
        if (!isOnBoard(crate)) continue;
        const uint8_t code = state.board[crate.column][crate.row];
        const int cell = cellOf(crate.column, crate.row);
        if ((code != CellCrate && code != CellCrateOnTarget) || isWall(cell)) continue;
        m_crateMap[static_cast<std::size_t>(cell)] = 1;
        movable.push_back(static_cast<int>(i));
    }
    std::vector<int> stuck;
    for (int i : movable) {
        const Cell crate = state.crates[static_cast<std::size_t>(i)];
        const int cell = cellOf(crate.column, crate.row);
        if ((isDead(cell) && !isTarget(cell)) || isFrozenDeadlock(m_crateMap, cell)) stuck.push_back(i);
    }
    for (int i : movable) {
        const Cell crate = state.crates[static_cast<std::size_t>(i)];
        m_crateMap[static_cast<std::size_t>(cellOf(crate.column, crate.row))] = 0;
    }
    return stuck;
}

bool Deadlocks::isFrozenDeadlock(const std::vector<std::uint8_t>& crateMap, int cell) const {
    bool offTarget = false;
    return frozen(crateMap, cell, offTarget) && offTarget;
}

// A crate is frozen when it is blocked on both axes. While its neighbours are looked at it counts as
// a wall, so that two crates holding each other (a square of four, a pair against a wall) are seen
// as frozen together. Only crates whose freeze the answer relies on decide `offTarget`.
bool Deadlocks::frozen(const std::vector<std::uint8_t>& crateMap, int cell, bool& offTarget) const {
    m_held[static_cast<std::size_t>(cell)] = 1;
    bool horizontalOff = false;
    bool verticalOff = false;
    const bool result =
        axisBlocked(crateMap, cell, 1, horizontalOff) && axisBlocked(crateMap, cell, kWidth, verticalOff);
    m_held[static_cast<std::size_t>(cell)] = 0;
    if (result) offTarget = !isTarget(cell) || horizontalOff || verticalOff;
    return result;
}

bool Deadlocks::axisBlocked(const std::vector<std::uint8_t>& crateMap, int cell, int step,
                            bool& offTarget) const {
    const int before = cell - step;
    const int after = cell + step;
    auto solid = [&](int c) { return isWall(c) || m_held[static_cast<std::size_t>(c)] != 0; };
    if (solid(before) || solid(after)) return true;
    if (isDead(before) && isDead(after)) return true;
    for (int side : {before, after}) {
        if (!crateMap[static_cast<std::size_t>(side)]) continue;
        bool sideOff = false;
        if (frozen(crateMap, side, sideOff)) {
            offTarget = sideOff;
            return true;
        }
    }
    return false;
}
