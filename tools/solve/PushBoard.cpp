// The solver's compact board: the static analysis done once per level and the freeze test.
#include "PushBoard.h"

#include <algorithm>
#include <deque>

namespace solve {

PushBoard::PushBoard(const SolverLevel& level)
    : m_wall(Cells, 1), m_target(Cells, 0), m_dead(Cells, 1), m_held(Cells, 0) {
    std::vector<std::uint8_t> open(Cells, 0);
    for (int row = 0; row < SolverLevel::Rows; ++row)
        for (int column = 0; column < SolverLevel::Columns; ++column)
            open[static_cast<std::size_t>(cellOf(column, row))] = level.at(column, row) != Terrain::Wall;

    // The worker's area: every cell it could reach if crates were no obstacle. Everything else is a
    // wall to the solver, so the search never looks at it.
    if (level.hasWorker) {
        m_workerStart = cellOf(level.worker.column, level.worker.row);
        std::vector<int> queue{m_workerStart};
        m_wall[static_cast<std::size_t>(m_workerStart)] = 0;
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (int step : Step) {
                const int next = queue[i] + step;
                if (open[static_cast<std::size_t>(next)] && m_wall[static_cast<std::size_t>(next)]) {
                    m_wall[static_cast<std::size_t>(next)] = 0;
                    queue.push_back(next);
                }
            }
    }
    for (int row = 0; row < SolverLevel::Rows; ++row)
        for (int column = 0; column < SolverLevel::Columns; ++column) {
            const int cell = cellOf(column, row);
            if (!isWall(cell) && level.at(column, row) == Terrain::Target) {
                m_target[static_cast<std::size_t>(cell)] = 1;
                m_targets.push_back(cell);
            }
        }
    for (const GridCell& crate : level.crates) {
        const int cell = cellOf(crate.column, crate.row);
        if (isWall(cell))
            ++m_walledOffCrates;
        else
            m_crates.push_back(cell);
    }
    std::sort(m_crates.begin(), m_crates.end());

    // Push distances, found backwards: a crate on `cell` reaches `cell + step` with the worker on
    // `cell - step`, so from a target we pull the crate one cell at a time with the worker walking
    // ahead of it. Other crates and whether the worker can get round are ignored, which keeps the
    // distance a lower bound and the dead squares certainly dead.
    m_distance.assign(m_targets.size() * Cells, Unreachable);
    for (std::size_t t = 0; t < m_targets.size(); ++t) {
        std::uint16_t* distance = m_distance.data() + t * Cells;
        std::vector<int> queue{m_targets[t]};
        distance[m_targets[t]] = 0;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const int cell = queue[i];
            for (int step : Step) {
                const int from = cell - step;
                if (isWall(from) || isWall(from - step) || distance[from] != Unreachable) continue;
                distance[from] = static_cast<std::uint16_t>(distance[cell] + 1);
                queue.push_back(from);
            }
        }
        for (int cell = 0; cell < Cells; ++cell)
            if (distance[cell] != Unreachable) m_dead[static_cast<std::size_t>(cell)] = 0;
    }
}

bool PushBoard::isFrozenDeadlock(const std::vector<std::uint8_t>& crateMap, int cell) const {
    bool offTarget = false;
    const bool result = frozen(crateMap, cell, offTarget) && offTarget;
    return result;
}

// A crate is frozen when it is blocked on both axes. While its neighbours are looked at it counts as
// a wall, so that two crates holding each other (a square of four, a pair against a wall) are seen
// as frozen together. Only crates whose freeze the answer relies on decide `offTarget`.
bool PushBoard::frozen(const std::vector<std::uint8_t>& crateMap, int cell, bool& offTarget) const {
    m_held[static_cast<std::size_t>(cell)] = 1;
    bool horizontalOff = false;
    bool verticalOff = false;
    const bool result =
        axisBlocked(crateMap, cell, 1, horizontalOff) && axisBlocked(crateMap, cell, Width, verticalOff);
    m_held[static_cast<std::size_t>(cell)] = 0;
    if (result) offTarget = !isTarget(cell) || horizontalOff || verticalOff;
    return result;
}

bool PushBoard::axisBlocked(const std::vector<std::uint8_t>& crateMap, int cell, int step,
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

} // namespace solve
