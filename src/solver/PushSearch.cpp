// The search itself: the open list, the table of positions seen, and the expansion of a position.
#include "solver/PushSearch.h"

#include "solver/Zobrist.h"

#include <algorithm>

namespace solve {

// The table budget is split three quarters to FrozenTargets and one quarter to CorralDeadlocks. In
// a pull search the crates' start cells take the place of targets: the pull distances built from
// them become the walls, the child walls and the bound's distances, so a bound of zero means every
// crate is back where the level starts it.
PushSearch::PushSearch(const PushBoard& board, std::size_t stateLimit, const Stopwatch& clock,
                       double timeLimit, int weight, const std::atomic<bool>* cancel, Way way,
                       std::size_t tableBytes)
    : m_board(board), m_way(way), m_count(static_cast<int>(board.crates().size())), m_stateLimit(stateLimit),
      m_clock(clock), m_timeLimit(timeLimit), m_cancel(cancel), m_weight(weight), m_bound(board),
      m_frozenTargets(board, tableBytes / 4 * 3), m_corralDeadlocks(board, tableBytes / 4),
      m_walls(&board.deadlocks()), m_childWalls(m_walls), m_crateMap(PushBoard::kCells, 0),
      m_stamp(PushBoard::kCells, 0), m_reachMap(PushBoard::kCells, 0), m_corral(PushBoard::kCells, 0),
      m_fence(PushBoard::kCells, 0) {
    // Wall cells carry kWallStamp for good; nextStamp() never hands that value out and never
    // clears it.
    for (int cell = 0; cell < PushBoard::kCells; ++cell)
        if (board.isWall(cell)) m_stamp[static_cast<std::size_t>(cell)] = kWallStamp;
    if (way == Way::Pulls) {
        m_pullDistances =
            std::make_unique<Deadlocks>(board.deadlocks().walls(), board.crates(), Deadlocks::Moves::Pulls);
        m_walls = m_childWalls = m_pullDistances.get();
        m_bound.useDistances(*m_walls);
    }
}

PushSearch::~PushSearch() = default;

// Clears the position table to 65536 empty slots, a power of two so that a key masked by size
// minus one picks a slot. A pull search starts from every solved position; a push search starts
// from the level's crates, with the crate map filled only while wallInFrozen() reads it.
PushSearch::End PushSearch::run() {
    m_slots.assign(1u << 16, 0);
    if (m_way == Way::Pulls) {
        addSolvedPositions();
        return m_open.empty() ? End::Exhausted : search();
    }
    std::vector<std::uint16_t> start(board().crates().begin(), board().crates().end());
    std::copy(start.begin(), start.end(), m_current.begin());
    for (auto cell : start)
        m_crateMap[cell] = 1;
    wallInFrozen();
    for (auto cell : start)
        m_crateMap[cell] = 0;
    const int h = m_bound(start.data(), m_count);
    // A bound of kInfinite proves that some crate can reach no target of its own, so the search
    // ends before it begins.
    if (h >= MatchingBound::kInfinite) return End::Exhausted;
    const int worker = normalisedWorker(board().workerStart(), start.data());
    // The bound is cut below kDeadEnd because that value in a node's h marks a dead end; a smaller
    // bound is still admissible.
    add(start.data(), worker, crateHashOf(start), 0, std::min(h, kDeadEnd - 1), kNoParent, 0, 0);
    return search();
}

// Entries whose g no longer matches their node's were overtaken by a cheaper path and are dropped.
// The rest get new priorities under the new weight, which breaks the heap order, so the heap is
// rebuilt before searching on.
PushSearch::End PushSearch::resume(int weight, std::size_t stateLimit) {
    m_weight = weight;
    m_stateLimit = stateLimit;
    std::vector<Entry>& open = m_open.entries();
    std::erase_if(open, [&](const Entry& entry) { return entry.g != m_nodes[entry.node].g; });
    for (Entry& entry : open)
        entry.f = priority(entry.g, entry.h);
    std::make_heap(open.begin(), open.end());
    return search();
}

// Goes on with the same open list and weight, only with a larger node budget.
PushSearch::End PushSearch::proceed(std::size_t stateLimit) {
    m_stateLimit = stateLimit;
    return search();
}

void PushSearch::addSolvedPositions() {
    // The targets are sorted by cell, as crates are.
    std::vector<std::uint16_t> solved(board().targets().begin(), board().targets().end());
    // Over the pull distances this bound counts the pulls that bring every crate back to a start
    // cell.
    const int h = m_bound(solved.data(), m_count);
    if (h >= MatchingBound::kInfinite) return;
    const std::uint64_t hash = crateHashOf(solved);
    std::vector<std::uint8_t> seen(PushBoard::kCells, 0);
    for (auto c : solved)
        seen[c] = 1;
    // Each open cell off the crates not yet seen starts a region: normalisedWorker() walks it into
    // m_queue, and marking those cells seen means each worker region is added once, all sharing
    // one crate hash.
    for (int cell = 0; cell < PushBoard::kCells; ++cell) {
        if (board().isWall(cell) || seen[static_cast<std::size_t>(cell)]) continue;
        const int worker = normalisedWorker(cell, solved.data());
        for (auto walked : m_queue)
            seen[walked] = 1;
        add(solved.data(), worker, hash, 0, std::min(h, kDeadEnd - 1), kNoParent, 0, 0);
    }
}

// Follows parent links from `node` up to a root, so the pushes come out last first and are
// reversed into playing order.
std::vector<Push> PushSearch::pathTo(std::uint32_t node) const {
    std::vector<Push> pushes;
    for (std::uint32_t n = node; m_nodes[n].parent != kNoParent; n = m_nodes[n].parent)
        pushes.push_back({m_nodes[n].pushFrom, m_nodes[n].direction});
    std::reverse(pushes.begin(), pushes.end());
    return pushes;
}

// Needs no reversal: the pulls from `node` back to a solved position, undone one by one, are
// already the pushes in playing order. Adding 2 modulo 4 turns each direction of left, up, right,
// down into its opposite.
std::vector<Push> PushSearch::wayBack(std::uint32_t node) const {
    // A pull took the crate from pushFrom one step along its direction; pushing it back the
    // opposite way undoes it, with the worker where the pull began.
    std::vector<Push> pushes;
    for (std::uint32_t n = node; m_nodes[n].parent != kNoParent; n = m_nodes[n].parent)
        pushes.push_back(
            {m_nodes[n].pushFrom + PushBoard::kStep[m_nodes[n].direction], (m_nodes[n].direction + 2) % 4});
    return pushes;
}

// A push search plays its own path and then, when the searches met, the other's way back from the
// meeting node. A pull search plays the push search's path to the meeting node, or none when the
// searches did not meet, then its own way back.
std::vector<Push> PushSearch::solution() const {
    const bool met = m_meet != kNoParent;
    std::vector<Push> pushes = m_way == Way::Pushes ? pathTo(m_goal)
                               : met                ? m_other->pathTo(m_meet)
                                                    : std::vector<Push>{};
    const std::vector<Push> rest = m_way == Way::Pulls ? wayBack(m_goal)
                                   : met               ? m_other->wayBack(m_meet)
                                                       : std::vector<Push>{};
    pushes.insert(pushes.end(), rest.begin(), rest.end());
    return pushes;
}

// For pushes a bound of zero already means every crate is on a target. For pulls it means only
// that the crates are on their start cells, so the worker's normalised cell must match the start's
// as well.
bool PushSearch::isGoal(std::uint32_t node) {
    // Back at the start's crates, the worker must also be where the level starts it.
    return m_way == Way::Pushes ||
           normalisedWorker(board().workerStart(), cratesOf(node)) == m_nodes[node].worker;
}

// Linear probing over slots that hold a node index plus one, so zero marks an empty slot. A dead
// end is reported as not found, so the searches never meet through it.
std::uint32_t PushSearch::find(const std::uint16_t* crates, int worker, std::uint64_t key) const {
    if (m_slots.empty()) return kNoParent;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = key & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const std::uint32_t n = m_slots[slot] - 1;
        if (m_keys[n] == key && m_nodes[n].worker == worker &&
            std::equal(crates, crates + m_count, cratesOf(n)))
            return m_nodes[n].h == kDeadEnd ? kNoParent : n;
    }
    return kNoParent;
}

PushSearch::End PushSearch::search() {
    while (!m_open.empty()) {
        const Entry entry = m_open.top();
        m_open.pop();
        const Node node = m_nodes[entry.node];
        // Entries are never removed from the heap when a node gets cheaper, so a popped entry
        // counts only if its g still matches the node's.
        if (entry.g != node.g) continue; // a cheaper way here was found after this entry
        if (node.h == 0 && isGoal(entry.node)) {
            m_goal = entry.node;
            return End::Solved;
        }
        // Reading the clock costs far less than an expansion, even on the smallest board.
        if (m_clock.elapsed() >= m_timeLimit) return End::TimeLimit;
        if (m_cancel && m_cancel->load(std::memory_order_relaxed)) return End::Cancelled;
        // A node counts pushes in 16 bits; a path that long is given up rather than wrapped.
        if (node.g >= kDeadEnd - 1) {
            // Leaving a node unexpanded makes exhausting the open list no proof of loss, so the
            // search then ends with StateLimit instead of Exhausted.
            m_cutShort = true;
            continue;
        }
        expand(entry.node);
        if (m_meet != kNoParent) return End::Solved;
        if (m_nodes.size() >= m_stateLimit) return End::StateLimit;
    }
    return m_cutShort ? End::StateLimit : End::Exhausted;
}

const std::uint16_t* PushSearch::cratesOf(std::uint32_t node) const {
    return m_crates.data() + static_cast<std::size_t>(node) * static_cast<std::size_t>(m_count);
}

// When the counter reaches kWallStamp, every other stamp is reset to zero and counting restarts at
// 1, so no stale stamp can equal a fresh one and zero is never current.
std::uint32_t PushSearch::nextStamp() {
    if (++m_stampNow == kWallStamp) {
        for (auto& stamp : m_stamp)
            if (stamp != kWallStamp) stamp = 0;
        m_stampNow = 1;
    }
    return m_stampNow;
}

void PushSearch::expand(std::uint32_t index) {
    // The node and its hash are copied, because add() appends to m_nodes and m_crateHash and may
    // move them during the loop below.
    const Node node = m_nodes[index];
    const std::uint64_t crateHash = m_crateHash[index];
    std::copy(cratesOf(index), cratesOf(index) + m_count, m_current.begin());
    for (int i = 0; i < m_count; ++i) {
        m_crateMap[m_current[static_cast<std::size_t>(i)]] = 1;
        m_crateCells.set(m_current[static_cast<std::size_t>(i)]);
    }
    if (m_way == Way::Pushes) wallInFrozen();

    // Where the worker can walk now.
    const int reachMin = normalisedWorker(node.worker, m_current.data());
    std::fill(m_reachMap.begin(), m_reachMap.end(), 0);
    int reachSecond = PushBoard::kCells;
    for (auto cell : m_queue) {
        m_reachMap[cell] = 1;
        if (cell != reachMin) reachSecond = std::min(reachSecond, static_cast<int>(cell));
    }

    collectPushes(reachMin);
    // The matching base of this parent is prepared lazily, by the first child in consider() that
    // uses withMoved().
    m_boundPrepared = false;
    for (const Push& push : m_pushes) {
        const int from = push.from;
        const int step = PushBoard::kStep[static_cast<std::size_t>(push.direction)];
        const int to = from + step;
        m_crateMap[static_cast<std::size_t>(from)] = 0;
        m_crateMap[static_cast<std::size_t>(to)] = 1;
        m_crateCells.reset(static_cast<std::size_t>(from));
        m_crateCells.set(static_cast<std::size_t>(to));
        // A pulled crate can always be pushed back: only pushes can freeze one.
        if (m_way == Way::Pulls || !board().pushFreezes(m_crateMap, to)) {
            // The child's crates, still sorted: the moved crate slides into its place.
            const auto at = static_cast<std::size_t>(
                std::find(m_current.begin(), m_current.begin() + m_count, from) - m_current.begin());
            // Insertion step: the moved crate takes the parent's row `at` and slides left or right
            // until the list is sorted again. For example [5, 12, 30] with 12 moved to 31 becomes
            // [5, 30, 31].
            std::copy(m_current.begin(), m_current.begin() + m_count, m_child.begin());
            std::size_t k = at;
            m_child[k] = static_cast<std::uint16_t>(to);
            while (k > 0 && m_child[k - 1] > to)
                std::swap(m_child[k - 1], m_child[k]), --k;
            while (k + 1 < static_cast<std::size_t>(m_count) && m_child[k + 1] < to)
                std::swap(m_child[k + 1], m_child[k]), ++k;
            // The row is the crate's place in the parent's sorted crates, the rows prepare() is
            // given.
            m_movedRow = static_cast<int>(at);
            m_movedTo = to;
            m_childWalls = m_way == Way::Pushes ? &childWalls(to) : m_walls;
            const int worker = m_way == Way::Pushes ? childWorker(from, to, reachMin, reachSecond)
                                                    : normalisedWorker(to + step, m_child.data());
            // Moving one crate changes the Zobrist hash by two XORs instead of rehashing every
            // crate.
            const std::uint64_t hash = crateHash ^ zobrist().crate[static_cast<std::size_t>(from)] ^
                                       zobrist().crate[static_cast<std::size_t>(to)];
            consider(m_child.data(), worker, hash, node.g + 1, index, from, push.direction);
        }
        // The maps are put back so that each push is tried against the parent's crates.
        m_crateMap[static_cast<std::size_t>(to)] = 0;
        m_crateMap[static_cast<std::size_t>(from)] = 1;
        m_crateCells.reset(static_cast<std::size_t>(to));
        m_crateCells.set(static_cast<std::size_t>(from));
    }
    for (int i = 0; i < m_count; ++i)
        m_crateMap[m_current[static_cast<std::size_t>(i)]] = 0;
    m_crateCells.reset();
}

void PushSearch::consider(const std::uint16_t* crates, int worker, std::uint64_t crateHash, int g,
                          std::uint32_t parent, int from, int direction) {
    // The key mixes the worker's normalised cell into the crate hash, so positions with the same
    // crates but different worker regions are told apart.
    const std::uint64_t key = crateHash ^ zobrist().worker[static_cast<std::size_t>(worker)];
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = key & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t found = m_slots[slot];
        if (found == 0) break;
        const std::uint32_t n = found - 1;
        if (m_keys[n] != key || m_nodes[n].worker != worker ||
            !std::equal(crates, crates + m_count, cratesOf(n)))
            continue;
        Node& node = m_nodes[n];
        // A shorter path to a known node that is not a dead end takes over its parent and push and
        // is queued again; its old heap entry becomes stale.
        if (g < node.g && node.h != kDeadEnd) {
            // A shorter way to a known position: take it, and look at the position again.
            node.g = static_cast<std::uint16_t>(g);
            node.parent = parent;
            node.pushFrom = static_cast<std::uint16_t>(from);
            node.direction = static_cast<std::uint8_t>(direction);
            m_open.push({priority(g, node.h), node.h, node.g, n});
        }
        return;
    }
    // The bound is only worked out for positions not seen before. A position whose crates
    // cannot all reach a target of their own is kept as a dead end, so it is not weighed again.
    // A smaller bound is still a bound, so a huge one is cut to what a node holds.
    int h;
    // The corral test is made only in the push search; a match is recorded as a dead end.
    if (m_way == Way::Pushes && m_corralDeadlocks.matches(m_crateCells, m_movedTo, worker)) {
        h = MatchingBound::kInfinite;
    } else if (m_childWalls != m_walls) {
        // The push froze a crate on its target: the child's distances differ from its parent's.
        m_bound.useDistances(*m_childWalls);
        // A crate frozen on its target changes the child's distances, so its matching is solved
        // from scratch and the parent's distances are restored at once.
        h = m_bound(crates, m_count);
        m_bound.useDistances(*m_walls);
    } else {
        if (!m_boundPrepared) {
            m_bound.prepare(m_current.data(), m_count);
            m_boundPrepared = true;
        }
        h = m_bound.withMoved(m_movedRow, m_movedTo);
    }
    add(crates, worker, crateHash, g, h < MatchingBound::kInfinite ? std::min(h, kDeadEnd - 1) : kDeadEnd,
        parent, from, direction);
}

void PushSearch::add(const std::uint16_t* crates, int worker, std::uint64_t crateHash, int g, int h,
                     std::uint32_t parent, int from, int direction) {
    // Nodes are stored as parallel arrays: each node's crates take m_count entries of m_crates at
    // index times m_count.
    const auto index = static_cast<std::uint32_t>(m_nodes.size());
    m_nodes.push_back({parent, static_cast<std::uint16_t>(worker), static_cast<std::uint16_t>(g),
                       static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(from),
                       static_cast<std::uint8_t>(direction)});
    m_crates.insert(m_crates.end(), crates, crates + m_count);
    m_crateHash.push_back(crateHash);
    m_keys.push_back(crateHash ^ zobrist().worker[static_cast<std::size_t>(worker)]);
    // The table is kept at most half full. grow() reinserts every node, the new one included, so
    // place() is needed only otherwise.
    if (m_nodes.size() * 2 > m_slots.size())
        grow();
    else
        place(index);
    // Dead ends stay in the table, so they are not bounded again, but never enter the open list.
    if (h == kDeadEnd) return;
    m_open.push({priority(g, h), static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(g), index});
    // In a two-way search each new position is looked up in the other search. The first hit
    // records both nodes, and search() then ends as solved.
    if (m_other && m_meet == kNoParent) {
        const std::uint32_t met = m_other->find(crates, worker, m_keys[index]);
        if (met != kNoParent) {
            m_goal = index;
            m_meet = met;
        }
    }
}

// Always finds a free slot, since add() keeps at least half of the slots empty.
void PushSearch::place(std::uint32_t index) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = m_keys[index] & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = index + 1;
}

// Doubling keeps the size a power of two, which the masks in find(), consider() and place() rely
// on.
void PushSearch::grow() {
    m_slots.assign(m_slots.size() * 2, 0);
    for (std::uint32_t n = 0; n < m_nodes.size(); ++n)
        place(n);
}

} // namespace solve
