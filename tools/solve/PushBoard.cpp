// The solver's compact board: the static analysis done once per level and the freeze test.
#include "PushBoard.h"

#include <algorithm>
#include <deque>

namespace solve {

PushBoard::PushBoard(const SolverLevel& level)
    : FWall(Cells, 1), FTarget(Cells, 0), FDead(Cells, 1), FHeld(Cells, 0) {
    std::vector<std::uint8_t> open(Cells, 0);
    for (int row = 0; row < SolverLevel::Rows; ++row)
        for (int column = 0; column < SolverLevel::Columns; ++column)
            open[static_cast<std::size_t>(cellOf(column, row))] = level.at(column, row) != Terrain::Wall;

    // The worker's area: every cell it could reach if crates were no obstacle. Everything else is a
    // wall to the solver, so the search never looks at it.
    if (level.hasWorker) {
        FWorkerStart = cellOf(level.worker.column, level.worker.row);
        std::vector<int> queue{FWorkerStart};
        FWall[static_cast<std::size_t>(FWorkerStart)] = 0;
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (int step : Step) {
                const int next = queue[i] + step;
                if (open[static_cast<std::size_t>(next)] && FWall[static_cast<std::size_t>(next)]) {
                    FWall[static_cast<std::size_t>(next)] = 0;
                    queue.push_back(next);
                }
            }
    }
    for (int row = 0; row < SolverLevel::Rows; ++row)
        for (int column = 0; column < SolverLevel::Columns; ++column) {
            const int cell = cellOf(column, row);
            if (!isWall(cell) && level.at(column, row) == Terrain::Target) {
                FTarget[static_cast<std::size_t>(cell)] = 1;
                FTargets.push_back(cell);
            }
        }
    for (const GridCell& crate : level.crates) {
        const int cell = cellOf(crate.column, crate.row);
        if (isWall(cell))
            ++FWalledOffCrates;
        else
            FCrates.push_back(cell);
    }
    std::sort(FCrates.begin(), FCrates.end());

    // Push distances, found backwards: a crate on `cell` reaches `cell + step` with the worker on
    // `cell - step`, so from a target we pull the crate one cell at a time with the worker walking
    // ahead of it. Other crates and whether the worker can get round are ignored, which keeps the
    // distance a lower bound and the dead squares certainly dead.
    FDistance.assign(FTargets.size() * Cells, Unreachable);
    for (std::size_t t = 0; t < FTargets.size(); ++t) {
        std::uint16_t* distance = FDistance.data() + t * Cells;
        std::vector<int> queue{FTargets[t]};
        distance[FTargets[t]] = 0;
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
            if (distance[cell] != Unreachable) FDead[static_cast<std::size_t>(cell)] = 0;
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
    FHeld[static_cast<std::size_t>(cell)] = 1;
    bool horizontalOff = false;
    bool verticalOff = false;
    const bool result =
        axisBlocked(crateMap, cell, 1, horizontalOff) && axisBlocked(crateMap, cell, Width, verticalOff);
    FHeld[static_cast<std::size_t>(cell)] = 0;
    if (result) offTarget = !isTarget(cell) || horizontalOff || verticalOff;
    return result;
}

bool PushBoard::axisBlocked(const std::vector<std::uint8_t>& crateMap, int cell, int step,
                            bool& offTarget) const {
    const int before = cell - step;
    const int after = cell + step;
    auto solid = [&](int c) { return isWall(c) || FHeld[static_cast<std::size_t>(c)] != 0; };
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
