// The solver's compact board: walls, targets, dead squares, push distances and freeze deadlocks.
#pragma once

#include "SolverLevel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace solve {

// The game's board with a border of walls around it, so that every cell the worker or a crate can
// stand on has four neighbours on the board. Cells the worker can never reach become walls.
class PushBoard {
  public:
    static constexpr int Width = SolverLevel::Columns + 2;
    static constexpr int Height = SolverLevel::Rows + 2;
    static constexpr int Cells = Width * Height;
    static constexpr int Unreachable = 0xFFFF;
    // Cell offsets of the four directions, in the order of the keys 37 left, 38 up, 39 right, 40 down.
    static constexpr std::array<int, 4> Step = {-1, -Width, 1, Width};
    static constexpr std::array<std::uint8_t, 4> Key = {37, 38, 39, 40};

    explicit PushBoard(const SolverLevel& level);

    static int cellOf(int column, int row) { return (row + 1) * Width + column + 1; }
    static GridCell gridOf(int cell) { return {cell % Width - 1, cell / Width - 1}; }

    bool isWall(int cell) const { return m_wall[static_cast<std::size_t>(cell)] != 0; }
    bool isTarget(int cell) const { return m_target[static_cast<std::size_t>(cell)] != 0; }
    // A crate pushed onto a dead square can never reach a target again, whatever the other crates do.
    bool isDead(int cell) const { return m_dead[static_cast<std::size_t>(cell)] != 0; }

    int workerStart() const { return m_workerStart; }
    // The crates the worker can reach, sorted by cell; crates walled off from it are counted apart.
    const std::vector<int>& crates() const { return m_crates; }
    int walledOffCrates() const { return m_walledOffCrates; }
    // The targets inside the worker's area.
    const std::vector<int>& targets() const { return m_targets; }

    // The fewest pushes that bring a crate from `cell` to target number `target` on an otherwise
    // empty board, or Unreachable.
    int pushDistance(int target, int cell) const {
        return m_distance[static_cast<std::size_t>(target) * Cells + static_cast<std::size_t>(cell)];
    }

    // Whether the crate on `cell` can never move again (it is frozen on both axes by walls, dead
    // squares and other frozen crates) while it or a crate that holds it stands off a target.
    // `crateMap` marks every crate cell with a non-zero byte.
    bool isFrozenDeadlock(const std::vector<std::uint8_t>& crateMap, int cell) const;

  private:
    bool frozen(const std::vector<std::uint8_t>& crateMap, int cell, bool& offTarget) const;
    bool axisBlocked(const std::vector<std::uint8_t>& crateMap, int cell, int step, bool& offTarget) const;

    std::vector<std::uint8_t> m_wall;
    std::vector<std::uint8_t> m_target;
    std::vector<std::uint8_t> m_dead;
    std::vector<std::uint16_t> m_distance;
    std::vector<int> m_targets;
    std::vector<int> m_crates;
    int m_walledOffCrates = 0;
    int m_workerStart = -1;
    // Crates taken for walls while a freeze test looks at the crates around them.
    mutable std::vector<std::uint8_t> m_held;
};

} // namespace solve
