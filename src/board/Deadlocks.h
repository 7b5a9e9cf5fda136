// Deadlocks: the squares from which no crate reaches a target, and crates frozen off their targets.
#pragma once

#include "board/Board.h"

#include <array>
#include <cstdint>
#include <vector>

struct LevelState;

// What can be known of a level once, before any crate moves: which cells are walls to a crate,
// where the targets are, how many pushes at least bring a crate from a cell to each target, and so
// which cells are dead (no push sequence brings a crate from there to any target). On top of that it
// tells, for a position, whether a crate is frozen for good off a target. Both answers are proofs:
// a crate they name can never reach a target again, whatever the player does. The game warns the
// player with them and the solver prunes its search with them.
//
// Cells are numbered on the game's board with a border of walls around it, so that every cell a
// crate can stand on has four neighbours.
class Deadlocks {
  public:
    static constexpr int kWidth = kBoardColumns + 2;
    static constexpr int kHeight = kBoardRows + 2;
    static constexpr int kCells = kWidth * kHeight;
    static constexpr int kUnreachable = 0xFFFF;
    // Cell offsets of the four directions: left, up, right, down.
    static constexpr std::array<int, 4> kStep = {-1, -kWidth, 1, kWidth};

    static constexpr int cellOf(int column, int row) { return (row + 1) * kWidth + column + 1; }
    static constexpr Cell boardCellOf(int cell) { return {cell % kWidth - 1, cell / kWidth - 1}; }

    // The walls as the worker knows them: every cell outside the area it can walk to from
    // `workerCell` if crates were no obstacle, given the cells that are not walls (`open`, one byte
    // per cell). The worker's own cell is never a wall. Without a worker (`workerCell` negative)
    // every cell is a wall.
    static std::vector<std::uint8_t> wallsAround(const std::vector<std::uint8_t>& open, int workerCell);

    // How the distances count: pushes that bring a crate onto a target, as the game plays, or pulls,
    // as a search that walks back from the solved position plays.
    enum class Moves { Pushes, Pulls };

    // A board that is all walls, with no target: no crate on it is ever stuck.
    Deadlocks();
    // `wall` holds one byte per cell, non-zero for a wall, and must wall the border; `targets` are
    // the target cells in the order pushDistance() numbers them.
    Deadlocks(std::vector<std::uint8_t> wall, std::vector<int> targets, Moves moves = Moves::Pushes);

    // The level in play as the game's rules see it: walls are the wall codes, the crate codes
    // without a crate piece and any cell the worker cannot walk to from where it stands; targets are
    // the target cells, with or without a crate on them.
    static Deadlocks forLevel(const LevelState& state);

    bool isWall(int cell) const { return m_wall[static_cast<std::size_t>(cell)] != 0; }
    // One byte per cell, non-zero for a wall: what the constructor was given.
    const std::vector<std::uint8_t>& walls() const { return m_wall; }
    bool isTarget(int cell) const { return m_target[static_cast<std::size_t>(cell)] != 0; }
    // A crate pushed onto a dead square can never reach a target again, whatever the other crates do.
    bool isDead(int cell) const { return m_dead[static_cast<std::size_t>(cell)] != 0; }
    const std::vector<int>& targets() const { return m_targets; }

    // The fewest pushes (or pulls) that bring a crate from `cell` to target number `target` on an
    // otherwise empty board, or kUnreachable.
    int pushDistance(int target, int cell) const {
        return m_distance[static_cast<std::size_t>(target) * kCells + static_cast<std::size_t>(cell)];
    }

    // Whether the crate on `cell` can never move again (it is frozen on both axes by walls, dead
    // squares and other frozen crates) while it or a crate that holds it stands off a target.
    // `crateMap` marks every crate cell with a non-zero byte.
    bool isFrozenDeadlock(const std::vector<std::uint8_t>& crateMap, int cell) const;

    // Whether the crate on `cell` can never move again, on its target or off it. A crate frozen on
    // its target is a wall to every other crate from then on.
    bool isFrozen(const std::vector<std::uint8_t>& crateMap, int cell) const {
        bool offTarget = false;
        return frozen(crateMap, cell, offTarget);
    }

    // The crates of `state`, by their index in its crate list, that are proven unable to reach a
    // target: on a dead square, or frozen while they or a crate holding them stand off a target.
    // Empty while the level can still be won as far as these tests can tell.
    std::vector<int> stuckCrates(const LevelState& state) const;

  private:
    bool frozen(const std::vector<std::uint8_t>& crateMap, int cell, bool& offTarget) const;
    bool axisBlocked(const std::vector<std::uint8_t>& crateMap, int cell, int step, bool& offTarget) const;

    std::vector<std::uint8_t> m_wall;
    std::vector<std::uint8_t> m_target;
    std::vector<std::uint8_t> m_dead;
    std::vector<std::uint16_t> m_distance;
    std::vector<int> m_targets;
    // Crates taken for walls while a freeze test looks at the crates around them.
    mutable std::vector<std::uint8_t> m_held;
    // The crate cells of the position stuckCrates() is looking at; cleared again before it returns.
    mutable std::vector<std::uint8_t> m_crateMap;
};
