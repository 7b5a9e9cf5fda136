// The search over a corral's fence alone, and the patterns of the positions it proves lost.
#include "solver/CorralDeadlocks.h"

#include "solver/Zobrist.h"

#include <algorithm>
#include <bit>
#include <span>

namespace solve {

namespace {

// What a verdict costs in its hash table: the node with its key and value, its share of the
// buckets, and what the allocator keeps with it.
constexpr std::size_t kBytesPerVerdict = 48;

} // namespace

CorralDeadlocks::CorralDeadlocks(const PushBoard& board, std::size_t mostBytes)
    : m_board(board), m_fillEveryTarget(board.crates().size() == board.targets().size()),
      m_mostPatterns(mostBytes / 2 / sizeof(Pattern)), m_mostKnown(mostBytes / 2 / kBytesPerVerdict),
      m_patternsOn(PushBoard::kCells), m_map(PushBoard::kCells, 0), m_inCorral(PushBoard::kCells, 0),
      m_reach(PushBoard::kCells, 0), m_seen(PushBoard::kCells, 0) {}

bool CorralDeadlocks::isDead(const std::vector<std::uint16_t>& fence,
                             const std::vector<std::uint16_t>& corral, int worker, const Cells& crates) {
    const std::uint64_t key = crateHashOf(fence) ^
                              std::rotl(zobrist().worker[static_cast<std::size_t>(worker)], 1) ^
                              std::rotl(zobrist().worker[*std::min_element(corral.begin(), corral.end())], 2);
    // A position mistaken for another by its hash is at worst left unpruned: a pattern is only
    // taken when it holds.
    const auto known = m_known.find(key);
    if (known != m_known.end() &&
        (known->second == kOpen || holds(m_patterns[known->second], crates, worker)))
        return known->second != kOpen;

    m_n = static_cast<int>(fence.size());
    m_crates.clear();
    m_workers.clear();
    m_keys.clear();
    m_slots.assign(std::bit_ceil(4 * kMostPositions), 0);
    for (auto cell : corral)
        m_inCorral[cell] = 1;
    m_child.resize(fence.size());

    // Breadth first over the pushes of the fence; `dead` stays true only when every position is
    // searched without a way out.
    bool dead = true;
    for (auto cell : fence)
        m_map[cell] = 1;
    const int start = walk(worker);
    if (start < 0 || finished(fence.data()))
        dead = false;
    else
        store(fence.data(), start);
    for (auto cell : fence)
        m_map[cell] = 0;
    for (std::size_t i = 0; dead && i < m_workers.size(); ++i) {
        // Storing children may move the list: work on a copy.
        m_parent.assign(m_crates.begin() + static_cast<std::ptrdiff_t>(i * fence.size()),
                        m_crates.begin() + static_cast<std::ptrdiff_t>((i + 1) * fence.size()));
        const std::uint16_t* parent = m_parent.data();
        for (int k = 0; k < m_n; ++k)
            m_map[parent[k]] = 1;
        walk(m_workers[i]);
        for (auto cell : m_queue)
            m_reach[cell] = 1;
        m_region.assign(m_queue.begin(), m_queue.end());
        for (int k = 0; k < m_n && dead; ++k) {
            const int from = parent[k];
            for (int d = 0; d < 4 && dead; ++d) {
                const int step = PushBoard::kStep[static_cast<std::size_t>(d)];
                const int to = from + step;
                if (!m_reach[static_cast<std::size_t>(from - step)] || m_board.isWall(to) ||
                    m_map[static_cast<std::size_t>(to)] || m_board.isDead(to))
                    continue;
                m_map[static_cast<std::size_t>(from)] = 0;
                m_map[static_cast<std::size_t>(to)] = 1;
                if (!m_board.pushFreezes(m_map, to)) {
                    std::copy(parent, parent + m_n, m_child.begin());
                    m_child[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(to);
                    std::sort(m_child.begin(), m_child.end());
                    const int childWorker = walk(from);
                    // A way out, or no room left to prove there is none.
                    if (childWorker < 0 || finished(m_child.data()) || !store(m_child.data(), childWorker))
                        dead = false;
                }
                m_map[static_cast<std::size_t>(to)] = 0;
                m_map[static_cast<std::size_t>(from)] = 1;
            }
        }
        for (auto cell : m_region)
            m_reach[cell] = 0;
        for (int k = 0; k < m_n; ++k)
            m_map[parent[k]] = 0;
    }
    for (auto cell : corral)
        m_inCorral[cell] = 0;
    if (m_known.size() >= m_mostKnown) m_known.clear();
    if (!dead)
        m_known[key] = kOpen;
    else if (m_patterns.size() < m_mostPatterns)
        m_known[key] = learn(fence, corral, worker);
    return dead;
}

int CorralDeadlocks::walk(int from) {
    if (++m_seenNow == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_seenNow = 1;
    }
    int best = from;
    m_queue.clear();
    m_queue.push_back(static_cast<std::uint16_t>(from));
    m_seen[static_cast<std::size_t>(from)] = m_seenNow;
    for (std::size_t i = 0; i < m_queue.size(); ++i) {
        const int cell = m_queue[i];
        if (m_inCorral[static_cast<std::size_t>(cell)]) return -1;
        best = std::min(best, cell);
        for (int step : PushBoard::kStep) {
            const int next = cell + step;
            if (m_board.isWall(next) || m_map[static_cast<std::size_t>(next)] ||
                m_seen[static_cast<std::size_t>(next)] == m_seenNow)
                continue;
            m_seen[static_cast<std::size_t>(next)] = m_seenNow;
            m_queue.push_back(static_cast<std::uint16_t>(next));
        }
    }
    return best;
}

bool CorralDeadlocks::finished(const std::uint16_t* crates) const {
    for (int k = 0; k < m_n; ++k)
        if (!m_board.isTarget(crates[k])) return false;
    if (!m_fillEveryTarget) return true;
    // The corral's targets, filled by the crates of m_map.
    for (int target : m_board.targets())
        if (m_inCorral[static_cast<std::size_t>(target)] && !m_map[static_cast<std::size_t>(target)])
            return false;
    return true;
}

bool CorralDeadlocks::store(const std::uint16_t* crates, int worker) {
    const std::uint64_t key = crateHashOf(std::span(crates, static_cast<std::size_t>(m_n))) ^
                              zobrist().worker[static_cast<std::size_t>(worker)];
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = key & mask;
    for (; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const std::uint32_t n = m_slots[slot] - 1;
        if (m_keys[n] == key && m_workers[n] == worker &&
            std::equal(crates, crates + m_n, m_crates.begin() + static_cast<std::ptrdiff_t>(n) * m_n))
            return true;
    }
    if (m_workers.size() >= kMostPositions) return false;
    m_slots[slot] = static_cast<std::uint32_t>(m_workers.size()) + 1;
    m_keys.push_back(key);
    m_workers.push_back(static_cast<std::uint16_t>(worker));
    m_crates.insert(m_crates.end(), crates, crates + m_n);
    return true;
}

std::uint32_t CorralDeadlocks::learn(const std::vector<std::uint16_t>& fence,
                                     const std::vector<std::uint16_t>& corral, int worker) {
    Pattern pattern{};
    for (auto cell : fence)
        pattern.crates.set(cell);
    if (m_fillEveryTarget)
        for (auto cell : corral)
            pattern.corral.set(cell);
    for (auto cell : fence)
        m_map[cell] = 1;
    walk(worker);
    for (auto cell : fence)
        m_map[cell] = 0;
    for (auto cell : m_queue)
        pattern.region.set(cell);
    const auto index = static_cast<std::uint32_t>(m_patterns.size());
    if (fence.size() <= kMostMatchedCrates)
        for (auto cell : fence)
            m_patternsOn[cell].push_back(index);
    m_patterns.push_back(pattern);
    return index;
}

bool CorralDeadlocks::holds(const Pattern& pattern, const Cells& crates, int worker) {
    return pattern.region.test(static_cast<std::size_t>(worker)) && (pattern.crates & ~crates).none() &&
           (pattern.corral & crates).none();
}

bool CorralDeadlocks::matches(const Cells& crates, int moved, int worker) const {
    const auto& on = m_patternsOn[static_cast<std::size_t>(moved)];
    return std::any_of(on.begin(), on.end(),
                       [&](std::uint32_t index) { return holds(m_patterns[index], crates, worker); });
}

} // namespace solve
