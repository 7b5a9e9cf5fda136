// Which pushes a position offers (or, searching back, which pulls): the pushes onto live squares,
// narrowed to one corral's when the crates fence off an area that must be opened first; the
// worker's region after a push; the crates frozen on their targets.
#include "solver/PushSearch.h"

#include <algorithm>

namespace solve {

void PushSearch::collectPushes(int worker) {
    m_pushes.clear();
    const bool pulls = m_way == Way::Pulls;
    for (int i = 0; i < m_count; ++i) {
        const int from = m_current[static_cast<std::size_t>(i)];
        for (int d = 0; d < 4; ++d) {
            const int step = PushBoard::kStep[static_cast<std::size_t>(d)];
            const int to = from + step;
            // A push needs the worker behind the crate and the cell ahead free; a pull needs the
            // worker where the crate goes and a free cell for it to step back onto.
            const int stand = pulls ? to : from - step;
            const int clear = pulls ? to + step : to;
            if (m_reachMap[static_cast<std::size_t>(stand)] && !board().isWall(clear) &&
                !m_crateMap[static_cast<std::size_t>(clear)] && !m_walls->isDead(to))
                m_pushes.push_back({from, d});
        }
    }
    if (pulls || m_pushes.size() <= 1) return;

    std::vector<Push>& best = m_corralPushes;
    bool found = false;
    if (m_corralId > 0xF0000000u) {
        std::fill(m_corral.begin(), m_corral.end(), 0);
        std::fill(m_fence.begin(), m_fence.end(), 0);
        m_corralId = 0;
    }
    const std::uint32_t first = ++m_corralId;
    for (int i = 0; i < m_count; ++i) {
        const int crate = m_current[static_cast<std::size_t>(i)];
        for (int step : PushBoard::kStep) {
            const int start = crate + step;
            if (board().isWall(start) || m_crateMap[static_cast<std::size_t>(start)] ||
                m_reachMap[static_cast<std::size_t>(start)] ||
                m_corral[static_cast<std::size_t>(start)] >= first)
                continue;
            const std::uint32_t id = m_corralId++;
            if (!fillCorral(start, id)) continue;
            m_sortedFence.assign(m_fenceCrates.begin(), m_fenceCrates.end());
            std::sort(m_sortedFence.begin(), m_sortedFence.end());
            if (m_corralDeadlocks.isDead(m_sortedFence, m_corralCells, worker, m_crateCells)) {
                m_pushes.clear();
                return;
            }
            if (corralPushes(id, m_trial) && (!found || m_trial.size() < best.size())) {
                best.swap(m_trial);
                found = true;
            }
        }
    }
    if (found && best.size() < m_pushes.size()) m_pushes.swap(best);
}

bool PushSearch::fillCorral(int start, std::uint32_t id) {
    auto inCorral = [&](int cell) { return m_corral[static_cast<std::size_t>(cell)] == id; };
    m_corralCells.clear();
    m_corralCells.push_back(static_cast<std::uint16_t>(start));
    m_corral[static_cast<std::size_t>(start)] = id;
    bool targetInside = board().isTarget(start);
    for (std::size_t i = 0; i < m_corralCells.size(); ++i)
        for (int step : PushBoard::kStep) {
            const int next = m_corralCells[i] + step;
            if (board().isWall(next) || m_crateMap[static_cast<std::size_t>(next)] || inCorral(next))
                continue;
            m_corral[static_cast<std::size_t>(next)] = id;
            m_corralCells.push_back(static_cast<std::uint16_t>(next));
            targetInside = targetInside || board().isTarget(next);
        }
    // The fence: every crate next to the corral.
    m_fenceCrates.clear();
    for (auto cell : m_corralCells)
        for (int step : PushBoard::kStep) {
            const int side = cell + step;
            if (m_crateMap[static_cast<std::size_t>(side)] && m_fence[static_cast<std::size_t>(side)] != id) {
                m_fence[static_cast<std::size_t>(side)] = id;
                m_fenceCrates.push_back(static_cast<std::uint16_t>(side));
            }
        }
    if (targetInside && static_cast<std::size_t>(m_count) == board().targets().size()) return true;
    return std::any_of(m_fenceCrates.begin(), m_fenceCrates.end(),
                       [&](int crate) { return !board().isTarget(crate); });
}

bool PushSearch::corralPushes(std::uint32_t id, std::vector<Push>& pushes) {
    auto inCorral = [&](int cell) { return m_corral[static_cast<std::size_t>(cell)] == id; };
    auto fence = [&](int cell) { return m_fence[static_cast<std::size_t>(cell)] == id; };
    pushes.clear();
    for (auto crate : m_fenceCrates) {
        for (int d = 0; d < 4; ++d) {
            const int step = PushBoard::kStep[static_cast<std::size_t>(d)];
            const int to = crate + step;
            const int stand = crate - step;
            // Pushes that cannot happen before some fence crate moves do not count.
            if (board().isWall(stand) || fence(stand) || inCorral(stand)) continue;
            if (inCorral(to)) {
                if (m_walls->isDead(to)) continue;
                // The worker must be able to make every push into the corral right now.
                if (!m_reachMap[static_cast<std::size_t>(stand)]) return false;
                pushes.push_back({crate, d});
            } else if (!board().isWall(to) && !fence(to) && !m_walls->isDead(to)) {
                // A fence crate that might be pushed out some day: the corral may open without
                // a push into it.
                return false;
            }
        }
    }
    return true;
}

int PushSearch::childWorker(int from, int to, int reachMin, int reachSecond) {
    for (int step : PushBoard::kStep) {
        const int side = from + step;
        if (side != to && !m_reachMap[static_cast<std::size_t>(side)] && !board().isWall(side) &&
            !m_crateMap[static_cast<std::size_t>(side)])
            return normalisedWorker(from, m_child.data());
    }
    if (!m_reachMap[static_cast<std::size_t>(to)]) return std::min(reachMin, from);
    const int rest = std::min(to == reachMin ? reachSecond : reachMin, from);
    if (ringJoined(to)) return rest;
    // The ring is broken, yet the region may hang together the long way round: walk from the
    // cell the crate left until the other free neighbours of its new cell turn up.
    std::array<int, 3> wanted{};
    int count = 0;
    for (int step : PushBoard::kStep) {
        const int side = to + step;
        if (side != from && !board().isWall(side) && !m_crateMap[static_cast<std::size_t>(side)])
            wanted[static_cast<std::size_t>(count++)] = side;
    }
    const int walked = walkJoining(from, m_child.data(), wanted, count);
    return walked < 0 ? rest : walked;
}

int PushSearch::walkJoining(int from, const std::uint16_t* crates, const std::array<int, 3>& wanted,
                            int count) {
    const std::uint32_t now = nextStamp();
    for (int i = 0; i < m_count; ++i)
        m_stamp[crates[i]] = now;
    int best = from;
    int found = 0;
    m_queue.clear();
    m_queue.push_back(static_cast<std::uint16_t>(from));
    m_stamp[static_cast<std::size_t>(from)] = now;
    for (std::size_t i = 0; i < m_queue.size(); ++i) {
        const int cell = m_queue[i];
        best = std::min(best, cell);
        for (int k = 0; k < count; ++k)
            if (wanted[static_cast<std::size_t>(k)] == cell && ++found == count) return -1;
        for (int step : PushBoard::kStep) {
            const int next = cell + step;
            if (m_stamp[static_cast<std::size_t>(next)] >= now) continue;
            m_stamp[static_cast<std::size_t>(next)] = now;
            m_queue.push_back(static_cast<std::uint16_t>(next));
        }
    }
    return best;
}

bool PushSearch::ringJoined(int cell) const {
    constexpr int W = PushBoard::kWidth;
    // Around the cell, each one next to the one before: N, NE, E, SE, S, SW, W, NW.
    static constexpr std::array<int, 8> kRing = {-W, -W + 1, 1, W + 1, W, W - 1, -1, -W - 1};
    auto free = [&](int c) { return !board().isWall(c) && !m_crateMap[static_cast<std::size_t>(c)]; };
    std::array<bool, 8> open{};
    for (std::size_t k = 0; k < 8; ++k)
        open[k] = free(cell + kRing[k]);
    // Count the runs of free ring cells that hold a side neighbour (even places in kRing).
    int runs = 0;
    bool all = true;
    for (std::size_t k = 0; k < 8; ++k)
        all = all && open[k];
    if (all) return true;
    std::size_t start = 0;
    while (open[start])
        ++start; // a blocked cell to begin after
    bool inRun = false, runHasSide = false;
    for (std::size_t n = 1; n <= 8; ++n) {
        const std::size_t k = (start + n) % 8;
        if (open[k]) {
            inRun = true;
            runHasSide = runHasSide || k % 2 == 0;
        } else if (inRun) {
            runs += runHasSide ? 1 : 0;
            inRun = runHasSide = false;
        }
    }
    return runs <= 1;
}

void PushSearch::wallInFrozen() {
    m_frozen.clear();
    m_frozenTargets.collect(m_current.data(), m_count, m_crateMap, m_frozen);
    m_walls = &m_frozenTargets.walledIn(m_frozen);
    m_bound.useDistances(*m_walls);
}

const Deadlocks& PushSearch::childWalls(int to) {
    // A crate that froze with this push is the pushed one or holds on to it: look next to it.
    auto newlyFrozen = [&](int cell) {
        return m_crateMap[static_cast<std::size_t>(cell)] && board().isTarget(cell) &&
               !std::binary_search(m_frozen.begin(), m_frozen.end(), static_cast<std::uint16_t>(cell)) &&
               board().isFrozen(m_crateMap, cell);
    };
    bool changed = newlyFrozen(to);
    for (int step : PushBoard::kStep)
        changed = changed || newlyFrozen(to + step);
    if (!changed) return *m_walls;
    m_childFrozen.clear();
    m_frozenTargets.collect(m_child.data(), m_count, m_crateMap, m_childFrozen);
    return m_frozenTargets.walledIn(m_childFrozen);
}

} // namespace solve
