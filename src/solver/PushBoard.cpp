// The solver's compact board: the worker's area, the targets and the crates of a level.
#include "solver/PushBoard.h"

#include <algorithm>
#include <utility>

namespace solve {

namespace {

// The walls of the worker's area: every cell it could reach if crates were no obstacle is open, and
// everything else is a wall to the solver, so the search never looks at it.
std::vector<std::uint8_t> areaWalls(const SolverLevel& level) {
    std::vector<std::uint8_t> open(PushBoard::kCells, 0);
    for (int row = 0; row < SolverLevel::kRows; ++row)
        for (int column = 0; column < SolverLevel::kColumns; ++column)
            open[static_cast<std::size_t>(PushBoard::cellOf(column, row))] =
                level.at(column, row) != Terrain::Wall;
    const int worker = level.hasWorker ? PushBoard::cellOf(level.worker.column, level.worker.row) : -1;
    return Deadlocks::wallsAround(open, worker);
}

std::vector<int> areaTargets(const SolverLevel& level, const std::vector<std::uint8_t>& wall) {
    std::vector<int> targets;
    for (int row = 0; row < SolverLevel::kRows; ++row)
        for (int column = 0; column < SolverLevel::kColumns; ++column) {
            const int cell = PushBoard::cellOf(column, row);
            if (!wall[static_cast<std::size_t>(cell)] && level.at(column, row) == Terrain::Target)
                targets.push_back(cell);
        }
    return targets;
}

Deadlocks levelDeadlocks(const SolverLevel& level) {
    std::vector<std::uint8_t> wall = areaWalls(level);
    std::vector<int> targets = areaTargets(level, wall);
    return Deadlocks(std::move(wall), std::move(targets));
}

} // namespace

PushBoard::PushBoard(const SolverLevel& level) : m_deadlocks(levelDeadlocks(level)) {
    if (level.hasWorker) m_workerStart = cellOf(level.worker.column, level.worker.row);
    for (const GridCell& crate : level.crates) {
        const int cell = cellOf(crate.column, crate.row);
        // A crate on a target that the worker can never reach is finished for good: it is part of the
        // wall, like its target. Only a crate off its target out there makes the level unsolvable.
        if (isWall(cell)) {
            if (level.at(crate.column, crate.row) != Terrain::Target) ++m_walledOffCrates;
        } else {
            m_crates.push_back(cell);
        }
    }
    std::sort(m_crates.begin(), m_crates.end());
}

} // namespace solve
