#include "solver/MatchingBound.h"

#include <algorithm>
#include <array>
#include <limits>

namespace solve {

namespace {

// What an unreachable crate-to-target pair costs in the matching: more than all real push
// distances together (693 cells, each at most 693 pushes from a target).
constexpr int kNoPath = 1 << 20;
// Larger than any sum of costs and potentials the matching meets, even with every cell a crate.
constexpr int kUnbounded = std::numeric_limits<int>::max() / 2;

} // namespace

MatchingBound::MatchingBound(const PushBoard& board) : m_board(board), m_distances(&board.deadlocks()) {
    const std::size_t m = board.targets().size();
    m_u.resize(board.crates().size() + 1);
    m_v.resize(m + 1);
    m_owner.resize(m + 1);
    m_way.resize(m + 1);
    m_min.resize(m + 1);
    m_used.resize(m + 1);
}

int MatchingBound::operator()(const std::uint16_t* crates, int n) {
    m_cells = crates;
    std::fill(m_u.begin(), m_u.end(), 0);
    std::fill(m_v.begin(), m_v.end(), 0);
    std::fill(m_owner.begin(), m_owner.end(), 0);
    for (int i = 1; i <= n; ++i)
        augment(i);
    return total();
}

void MatchingBound::prepare(const std::uint16_t* crates, int n) {
    // The repair needs every target matched, so that no free target keeps a potential other
    // than zero; with fewer crates than targets each child is solved from scratch instead.
    m_square = static_cast<std::size_t>(n) == m_board.targets().size();
    if (m_square && m_baseDistances == m_distances && m_rows.size() == static_cast<std::size_t>(n) &&
        repairBase(crates, n))
        return;
    m_baseDistances = m_distances;
    m_rows.assign(crates, crates + n);
    (*this)(m_rows.data(), n);
    m_baseU = m_u;
    m_baseV = m_v;
    m_baseOwner = m_owner;
}

int MatchingBound::withMoved(int row, int cell) {
    const auto r = static_cast<std::size_t>(row);
    const std::uint16_t old = m_rows[r];
    m_rows[r] = static_cast<std::uint16_t>(cell);
    int result;
    if (!m_square) {
        result = (*this)(m_rows.data(), static_cast<int>(m_rows.size()));
    } else {
        m_cells = m_rows.data();
        m_u = m_baseU;
        m_v = m_baseV;
        m_owner = m_baseOwner;
        const int m = static_cast<int>(m_board.targets().size());
        // The row's target becomes free, and the row's potential the largest that keeps every
        // reduced cost of the row at zero or more, so the potentials stay feasible.
        int lowest = kUnbounded;
        for (int j = 1; j <= m; ++j) {
            if (m_owner[static_cast<std::size_t>(j)] == row + 1) m_owner[static_cast<std::size_t>(j)] = 0;
            lowest = std::min(lowest, cost(row, j - 1) - m_v[static_cast<std::size_t>(j)]);
        }
        m_u[r + 1] = lowest;
        augment(row + 1);
        result = total();
    }
    m_rows[r] = old;
    return result;
}

bool MatchingBound::repairBase(const std::uint16_t* crates, int n) {
    constexpr int kMostMoved = 4;
    std::array<int, kMostMoved> gone{}, added{};
    int goneCount = 0, addedCount = 0;
    for (int i = 0, j = 0; i < n || j < n;) {
        // Both lists are sorted: the base's rows were sorted when it was solved from scratch,
        // and the repairs below keep them so.
        const int old = i < n ? m_rows[static_cast<std::size_t>(i)] : kUnbounded;
        const int now = j < n ? crates[j] : kUnbounded;
        if (old == now) {
            ++i, ++j;
        } else if (old < now) {
            if (goneCount == kMostMoved) return false;
            gone[static_cast<std::size_t>(goneCount++)] = i++;
        } else {
            if (addedCount == kMostMoved) return false;
            added[static_cast<std::size_t>(addedCount++)] = crates[j++];
        }
    }
    if (goneCount == 0) return true; // the same crates: the base stands as it is
    m_u = m_baseU;
    m_v = m_baseV;
    m_owner = m_baseOwner;
    const int m = static_cast<int>(m_board.targets().size());
    for (int k = 0; k < goneCount; ++k) {
        const int row = gone[static_cast<std::size_t>(k)];
        m_rows[static_cast<std::size_t>(row)] =
            static_cast<std::uint16_t>(added[static_cast<std::size_t>(k)]);
        for (int j = 1; j <= m; ++j)
            if (m_owner[static_cast<std::size_t>(j)] == row + 1) m_owner[static_cast<std::size_t>(j)] = 0;
    }
    m_cells = m_rows.data();
    for (int k = 0; k < goneCount; ++k) {
        const int row = gone[static_cast<std::size_t>(k)];
        int lowest = kUnbounded;
        for (int j = 1; j <= m; ++j)
            lowest = std::min(lowest, cost(row, j - 1) - m_v[static_cast<std::size_t>(j)]);
        m_u[static_cast<std::size_t>(row) + 1] = lowest;
    }
    for (int k = 0; k < goneCount; ++k)
        augment(gone[static_cast<std::size_t>(k)] + 1);
    // Rows are named by their place in the sorted crates: sort rows and owners together.
    m_order.resize(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r)
        m_order[static_cast<std::size_t>(r)] = r;
    std::sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        return m_rows[static_cast<std::size_t>(a)] < m_rows[static_cast<std::size_t>(b)];
    });
    m_rank.resize(static_cast<std::size_t>(n) + 1);
    m_sortedU.resize(m_u.size());
    for (int r = 0; r < n; ++r) {
        const auto from = static_cast<std::size_t>(m_order[static_cast<std::size_t>(r)]);
        m_rank[from + 1] = r + 1;
        m_sortedU[static_cast<std::size_t>(r) + 1] = m_u[from + 1];
    }
    for (int j = 1; j <= m; ++j)
        if (m_owner[static_cast<std::size_t>(j)] != 0)
            m_owner[static_cast<std::size_t>(j)] =
                m_rank[static_cast<std::size_t>(m_owner[static_cast<std::size_t>(j)])];
    m_rows.assign(crates, crates + n);
    m_sortedU[0] = m_u[0];
    m_baseU = m_sortedU;
    m_baseV = m_v;
    m_baseOwner = m_owner;
    return true;
}

int MatchingBound::cost(int crate, int target) const {
    const int d = m_distances->pushDistance(target, m_cells[crate]);
    return d == PushBoard::kUnreachable ? kNoPath : d;
}

void MatchingBound::augment(int i) {
    const int m = static_cast<int>(m_board.targets().size());
    m_owner[0] = i;
    int j0 = 0;
    std::fill(m_min.begin(), m_min.end(), kUnbounded);
    std::fill(m_used.begin(), m_used.end(), 0);
    do {
        m_used[static_cast<std::size_t>(j0)] = 1;
        const int i0 = m_owner[static_cast<std::size_t>(j0)];
        int delta = kUnbounded;
        int j1 = 0;
        for (int j = 1; j <= m; ++j) {
            if (m_used[static_cast<std::size_t>(j)]) continue;
            const int cur =
                cost(i0 - 1, j - 1) - m_u[static_cast<std::size_t>(i0)] - m_v[static_cast<std::size_t>(j)];
            if (cur < m_min[static_cast<std::size_t>(j)]) {
                m_min[static_cast<std::size_t>(j)] = cur;
                m_way[static_cast<std::size_t>(j)] = j0;
            }
            if (m_min[static_cast<std::size_t>(j)] < delta) {
                delta = m_min[static_cast<std::size_t>(j)];
                j1 = j;
            }
        }
        for (int j = 0; j <= m; ++j) {
            if (m_used[static_cast<std::size_t>(j)]) {
                m_u[static_cast<std::size_t>(m_owner[static_cast<std::size_t>(j)])] += delta;
                m_v[static_cast<std::size_t>(j)] -= delta;
            } else {
                m_min[static_cast<std::size_t>(j)] -= delta;
            }
        }
        j0 = j1;
    } while (m_owner[static_cast<std::size_t>(j0)] != 0);
    do {
        const int j1 = m_way[static_cast<std::size_t>(j0)];
        m_owner[static_cast<std::size_t>(j0)] = m_owner[static_cast<std::size_t>(j1)];
        j0 = j1;
    } while (j0 != 0);
}

int MatchingBound::total() const {
    const int m = static_cast<int>(m_board.targets().size());
    int sum = 0;
    for (int j = 1; j <= m; ++j)
        if (m_owner[static_cast<std::size_t>(j)] != 0)
            sum += cost(m_owner[static_cast<std::size_t>(j)] - 1, j - 1);
    return sum >= kNoPath ? kInfinite : sum;
}

} // namespace solve
