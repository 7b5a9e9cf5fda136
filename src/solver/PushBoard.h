// The solver's compact board: the level's walls, targets and crates over the game's deadlock tests.
#pragma once

#include "board/Deadlocks.h"
#include "solver/SolverLevel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace solve {

// The game's board with a border of walls around it, so that every cell the worker or a crate can
// stand on has four neighbours on the board. Cells the worker can never reach become walls. The dead
// squares, push distances and the freeze test are the game's own (board/Deadlocks.h), so the solver
// prunes exactly the positions the game warns about.
class PushBoard {
  public:
    static constexpr int kWidth = Deadlocks::kWidth;
    static constexpr int kHeight = Deadlocks::kHeight;
    static constexpr int kCells = Deadlocks::kCells;
    static constexpr int kUnreachable = Deadlocks::kUnreachable;
    // Cell offsets of the four directions, in the order of the keys 37 left, 38 up, 39 right, 40 down.
    static constexpr std::array<int, 4> kStep = Deadlocks::kStep;
    static constexpr std::array<std::uint8_t, 4> kKey = {37, 38, 39, 40};
    static_assert(kWidth == SolverLevel::kColumns + 2 && kHeight == SolverLevel::kRows + 2,
                  "the solver's level and the game's board have the same size");

    explicit PushBoard(const SolverLevel& level);

    static int cellOf(int column, int row) { return Deadlocks::cellOf(column, row); }
    static GridCell gridOf(int cell) { return {cell % kWidth - 1, cell / kWidth - 1}; }

    bool isWall(int cell) const { return m_deadlocks.isWall(cell); }
    bool isTarget(int cell) const { return m_deadlocks.isTarget(cell); }
    // A crate pushed onto a dead square can never reach a target again, whatever the other crates do.
    bool isDead(int cell) const { return m_deadlocks.isDead(cell); }

    int workerStart() const { return m_workerStart; }
    // The crates the worker can reach, sorted by cell; crates walled off from it off their targets
    // are counted apart, and those walled off on their targets are left out as finished.
    const std::vector<int>& crates() const { return m_crates; }
    int walledOffCrates() const { return m_walledOffCrates; }
    // The targets inside the worker's area.
    const std::vector<int>& targets() const { return m_deadlocks.targets(); }

    // The fewest pushes that bring a crate from `cell` to target number `target` on an otherwise
    // empty board, or kUnreachable.
    int pushDistance(int target, int cell) const { return m_deadlocks.pushDistance(target, cell); }

    // Whether the crate on `cell` can never move again (it is frozen on both axes by walls, dead
    // squares and other frozen crates) while it or a crate that holds it stands off a target.
    // `crateMap` marks every crate cell with a non-zero byte.
    bool isFrozenDeadlock(const std::vector<std::uint8_t>& crateMap, int cell) const {
        return m_deadlocks.isFrozenDeadlock(crateMap, cell);
    }
    bool isFrozen(const std::vector<std::uint8_t>& crateMap, int cell) const {
        return m_deadlocks.isFrozen(crateMap, cell);
    }
    // Whether the crate just pushed to `to` froze itself or a neighbour off its target.
    bool pushFreezes(const std::vector<std::uint8_t>& crateMap, int to) const {
        if (isFrozenDeadlock(crateMap, to)) return true;
        for (int step : kStep)
            if (crateMap[static_cast<std::size_t>(to + step)] && isFrozenDeadlock(crateMap, to + step))
                return true;
        return false;
    }

    // The walls, targets, dead squares and push distances of the level as it starts.
    const Deadlocks& deadlocks() const { return m_deadlocks; }

  private:
    Deadlocks m_deadlocks;
    std::vector<int> m_crates;
    int m_walledOffCrates = 0;
    int m_workerStart = -1;
};

} // namespace solve
