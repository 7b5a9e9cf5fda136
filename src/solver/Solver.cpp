// The push search: A* over crate pushes with a matching lower bound, deadlock pruning and a
// transposition table keyed on the crates and the worker's region, then the walk between pushes.
#include "solver/Solver.h"

#include "solver/PushBoard.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <limits>
#include <queue>
#include <random>

#include <time.h>

namespace solve {

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since the solve began, by the clock or by the processor time of this thread.
class Stopwatch {
  public:
    explicit Stopwatch(bool processorTime) : m_processorTime(processorTime), m_start(now()) {}

    double elapsed() const { return now() - m_start; }

  private:
    double now() const {
        if (!m_processorTime) return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + 1e-9 * static_cast<double>(time.tv_nsec);
    }

    bool m_processorTime;
    double m_start;
};

// What an unreachable crate-to-target pair costs in the matching: more than all real push
// distances together (693 cells, each at most 693 pushes from a target).
constexpr int NoPath = 1 << 20;
// The bound of a position whose crates cannot all reach a target of their own.
constexpr int Infinite = 1 << 28;
// Larger than any sum of costs and potentials the matching meets, even with every cell a crate.
constexpr int Unbounded = std::numeric_limits<int>::max() / 2;

struct Push {
    int from;      // the cell the crate leaves
    int direction; // index into PushBoard::Step
};

// Minimum-cost assignment of crates to targets over push distances (the Hungarian method with
// potentials, O(n^2 m) for n crates and m >= n targets). The result never exceeds the pushes a
// solution still needs, which makes it an admissible bound for A*.
//
// The children of one position differ from it by a single crate, so the matching of the parent is
// worked out once (prepare) and each child only moves that crate's row and repairs the matching
// with one augmenting path (withMoved), O(m^2) instead of O(n^2 m). Both give the same optimum, so
// the search sees exactly the same bounds either way.
class MatchingBound {
  public:
    explicit MatchingBound(const PushBoard& board) : m_board(board) {
        const std::size_t m = board.targets().size();
        FU.resize(board.crates().size() + 1);
        FV.resize(m + 1);
        m_owner.resize(m + 1);
        m_way.resize(m + 1);
        m_min.resize(m + 1);
        m_used.resize(m + 1);
    }

    int operator()(const std::uint16_t* crates, int n) {
        m_cells = crates;
        std::fill(FU.begin(), FU.end(), 0);
        std::fill(FV.begin(), FV.end(), 0);
        std::fill(m_owner.begin(), m_owner.end(), 0);
        for (int i = 1; i <= n; ++i)
            augment(i);
        return total();
    }

    // Solves the matching of the crates `crates` and keeps it as the base for withMoved(). The
    // positions expanded one after another often differ by a crate or two, so when the crates are
    // as many as the targets the last base is repaired row by row instead, up to a handful of rows.
    void prepare(const std::uint16_t* crates, int n) {
        // The repair needs every target matched, so that no free target keeps a potential other
        // than zero; with fewer crates than targets each child is solved from scratch instead.
        m_square = static_cast<std::size_t>(n) == m_board.targets().size();
        if (m_square && m_rows.size() == static_cast<std::size_t>(n) && repairBase(crates, n)) return;
        m_rows.assign(crates, crates + n);
        (*this)(m_rows.data(), n);
        m_baseU = FU;
        m_baseV = FV;
        m_baseOwner = m_owner;
    }

    // The row of the prepared crates that stands on `cell`.
    int rowOf(int cell) const {
        return static_cast<int>(std::find(m_rows.begin(), m_rows.end(), cell) - m_rows.begin());
    }

    int withMoved(int row, int cell) {
        const auto r = static_cast<std::size_t>(row);
        const std::uint16_t old = m_rows[r];
        m_rows[r] = static_cast<std::uint16_t>(cell);
        int result;
        if (!m_square) {
            result = (*this)(m_rows.data(), static_cast<int>(m_rows.size()));
        } else {
            m_cells = m_rows.data();
            FU = m_baseU;
            FV = m_baseV;
            m_owner = m_baseOwner;
            const int m = static_cast<int>(m_board.targets().size());
            // The row's target becomes free, and the row's potential the largest that keeps every
            // reduced cost of the row at zero or more, so the potentials stay feasible.
            int lowest = Unbounded;
            for (int j = 1; j <= m; ++j) {
                if (m_owner[static_cast<std::size_t>(j)] == row + 1) m_owner[static_cast<std::size_t>(j)] = 0;
                lowest = std::min(lowest, cost(row, j - 1) - FV[static_cast<std::size_t>(j)]);
            }
            FU[r + 1] = lowest;
            augment(row + 1);
            result = total();
        }
        m_rows[r] = old;
        return result;
    }

  private:
    // Moves the rows of the last base whose crates are gone onto the new crates and repairs the
    // matching with one augmenting path each. Every row keeps feasible potentials (a moved row gets
    // the largest that does), every kept pairing stays tight, and with as many crates as targets
    // the matching that ends with every target taken is then optimal. False, with the base
    // untouched, when too many crates differ for the repair to be worth it.
    bool repairBase(const std::uint16_t* crates, int n) {
        constexpr int MostMoved = 4;
        std::array<int, MostMoved> gone{}, added{};
        int goneCount = 0, addedCount = 0;
        for (int i = 0, j = 0; i < n || j < n;) {
            // Both lists are sorted: the base's rows were sorted when it was solved from scratch,
            // and the repairs below keep them so.
            const int old = i < n ? m_rows[static_cast<std::size_t>(i)] : Unbounded;
            const int now = j < n ? crates[j] : Unbounded;
            if (old == now) {
                ++i, ++j;
            } else if (old < now) {
                if (goneCount == MostMoved) return false;
                gone[static_cast<std::size_t>(goneCount++)] = i++;
            } else {
                if (addedCount == MostMoved) return false;
                added[static_cast<std::size_t>(addedCount++)] = crates[j++];
            }
        }
        if (goneCount == 0) return true; // the same crates: the base stands as it is
        FU = m_baseU;
        FV = m_baseV;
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
            int lowest = Unbounded;
            for (int j = 1; j <= m; ++j)
                lowest = std::min(lowest, cost(row, j - 1) - FV[static_cast<std::size_t>(j)]);
            FU[static_cast<std::size_t>(row) + 1] = lowest;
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
        m_sortedU.resize(FU.size());
        for (int r = 0; r < n; ++r) {
            const auto from = static_cast<std::size_t>(m_order[static_cast<std::size_t>(r)]);
            m_rank[from + 1] = r + 1;
            m_sortedU[static_cast<std::size_t>(r) + 1] = FU[from + 1];
        }
        for (int j = 1; j <= m; ++j)
            if (m_owner[static_cast<std::size_t>(j)] != 0)
                m_owner[static_cast<std::size_t>(j)] =
                    m_rank[static_cast<std::size_t>(m_owner[static_cast<std::size_t>(j)])];
        m_rows.assign(crates, crates + n);
        m_sortedU[0] = FU[0];
        m_baseU = m_sortedU;
        m_baseV = FV;
        m_baseOwner = m_owner;
        return true;
    }

    int cost(int crate, int target) const {
        const int d = m_board.pushDistance(target, m_cells[crate]);
        return d == PushBoard::Unreachable ? NoPath : d;
    }

    // One phase of the method: finds the cheapest augmenting path from the free row i and flips it.
    void augment(int i) {
        const int m = static_cast<int>(m_board.targets().size());
        m_owner[0] = i;
        int j0 = 0;
        std::fill(m_min.begin(), m_min.end(), Unbounded);
        std::fill(m_used.begin(), m_used.end(), 0);
        do {
            m_used[static_cast<std::size_t>(j0)] = 1;
            const int i0 = m_owner[static_cast<std::size_t>(j0)];
            int delta = Unbounded;
            int j1 = 0;
            for (int j = 1; j <= m; ++j) {
                if (m_used[static_cast<std::size_t>(j)]) continue;
                const int cur =
                    cost(i0 - 1, j - 1) - FU[static_cast<std::size_t>(i0)] - FV[static_cast<std::size_t>(j)];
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
                    FU[static_cast<std::size_t>(m_owner[static_cast<std::size_t>(j)])] += delta;
                    FV[static_cast<std::size_t>(j)] -= delta;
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

    int total() const {
        const int m = static_cast<int>(m_board.targets().size());
        int sum = 0;
        for (int j = 1; j <= m; ++j)
            if (m_owner[static_cast<std::size_t>(j)] != 0)
                sum += cost(m_owner[static_cast<std::size_t>(j)] - 1, j - 1);
        return sum >= NoPath ? Infinite : sum;
    }

    const PushBoard& m_board;
    const std::uint16_t* m_cells = nullptr; // the crates of the rows being matched
    std::vector<int> FU, FV, m_owner, m_way, m_min;
    std::vector<std::uint8_t> m_used;
    // The prepared matching: its crates by row, potentials and owners.
    std::vector<std::uint16_t> m_rows;
    std::vector<int> m_baseU, m_baseV, m_baseOwner;
    std::vector<int> m_order, m_rank, m_sortedU; // scratch of repairBase()
    bool m_square = false;
};

// Fixed random numbers for hashing positions, the same in every run so that solutions are
// reproducible.
struct Zobrist {
    std::vector<std::uint64_t> crate, worker;
    Zobrist() : crate(PushBoard::Cells), worker(PushBoard::Cells) {
        std::mt19937_64 random(0x5eed5eedULL);
        for (auto& value : crate)
            value = random();
        for (auto& value : worker)
            value = random();
    }
};

const Zobrist& zobrist() {
    static const Zobrist table;
    return table;
}

class Search {
  public:
    enum class End { Solved, Exhausted, TimeLimit, StateLimit, Cancelled };

    Search(const PushBoard& board, std::size_t stateLimit, const Stopwatch& clock, double timeLimit,
           int weight, const std::atomic<bool>* cancel)
        : m_board(board), m_count(static_cast<int>(board.crates().size())), m_stateLimit(stateLimit),
          m_clock(clock), m_timeLimit(timeLimit), m_cancel(cancel), m_weight(weight), m_bound(board),
          m_crateMap(PushBoard::Cells, 0), m_stamp(PushBoard::Cells, 0), m_reachMap(PushBoard::Cells, 0),
          m_corral(PushBoard::Cells, 0), m_fence(PushBoard::Cells, 0) {
        for (int cell = 0; cell < PushBoard::Cells; ++cell)
            if (board.isWall(cell)) m_stamp[static_cast<std::size_t>(cell)] = WallStamp;
    }

    End run() {
        std::vector<std::uint16_t> start(board().crates().begin(), board().crates().end());
        const int h = m_bound(start.data(), m_count);
        if (h >= Infinite) return End::Exhausted;
        const int worker = normalisedWorker(board().workerStart(), start.data());
        std::uint64_t hash = 0;
        for (auto c : start)
            hash ^= zobrist().crate[c];
        m_slots.assign(1u << 16, 0);
        add(start.data(), worker, hash, 0, std::min(h, DeadEnd - 1), NoParent, 0, 0);
        return search();
    }

    // Goes on from where run() stopped with a new weight and a larger room. Every position kept so
    // far stays, with the fewest pushes found to it, so the weighted search does not pay again for
    // the positions the optimal pass already stored; the open positions are merely weighed anew.
    End resume(int weight, std::size_t stateLimit) {
        m_weight = weight;
        m_stateLimit = stateLimit;
        std::vector<Entry>& open = m_open.entries();
        std::erase_if(open, [&](const Entry& entry) { return entry.g != m_nodes[entry.node].g; });
        for (Entry& entry : open)
            entry.f = priority(entry.g, entry.h);
        std::make_heap(open.begin(), open.end());
        return search();
    }

    std::size_t states() const { return m_nodes.size(); }

    std::vector<Push> solution() const {
        std::vector<Push> pushes;
        for (std::uint32_t n = m_goal; m_nodes[n].parent != NoParent; n = m_nodes[n].parent)
            pushes.push_back({m_nodes[n].pushFrom, m_nodes[n].direction});
        std::reverse(pushes.begin(), pushes.end());
        return pushes;
    }

  private:
    End search() {
        while (!m_open.empty()) {
            const Entry entry = m_open.top();
            m_open.pop();
            const Node node = m_nodes[entry.node];
            if (entry.g != node.g) continue; // a cheaper way here was found after this entry
            if (node.h == 0) {
                m_goal = entry.node;
                return End::Solved;
            }
            // Reading the clock costs far less than an expansion, even on the smallest board.
            if (m_clock.elapsed() >= m_timeLimit) return End::TimeLimit;
            if (m_cancel && m_cancel->load(std::memory_order_relaxed)) return End::Cancelled;
            // A node counts pushes in 16 bits; a path that long is given up rather than wrapped.
            if (node.g >= DeadEnd - 1) {
                m_cutShort = true;
                continue;
            }
            expand(entry.node);
            if (m_nodes.size() >= m_stateLimit) return End::StateLimit;
        }
        return m_cutShort ? End::StateLimit : End::Exhausted;
    }

    static constexpr std::uint32_t NoParent = 0xFFFFFFFF;
    static constexpr std::uint32_t WallStamp = 0xFFFFFFFF;
    static constexpr std::uint16_t DeadEnd = 0xFFFF; // a position known to lead nowhere

    struct Node {
        std::uint32_t parent;
        std::uint16_t worker;   // the top-left-most cell the worker can reach
        std::uint16_t g;        // pushes from the start
        std::uint16_t h;        // lower bound of the pushes still to come, or DeadEnd
        std::uint16_t pushFrom; // the cell the last pushed crate left
        std::uint8_t direction;
    };

    struct Entry {
        std::uint32_t f;
        std::uint16_t h;
        std::uint16_t g;
        std::uint32_t node;
        // The priority queue puts the greatest first: lowest f, then the lowest bound (the
        // position closest to a solution).
        bool operator<(const Entry& other) const { return f != other.f ? f > other.f : h > other.h; }
    };

    // The open positions, with their heap laid open so that a new weight can reorder them in place.
    class OpenList : public std::priority_queue<Entry> {
      public:
        std::vector<Entry>& entries() { return c; }
    };

    const PushBoard& board() const { return m_board; }

    std::uint32_t priority(int g, int h) const { return static_cast<std::uint32_t>(g + m_weight * h); }

    const std::uint16_t* cratesOf(std::uint32_t node) const {
        return m_crates.data() + static_cast<std::size_t>(node) * static_cast<std::size_t>(m_count);
    }

    // A new stamp for a walk; walls keep the highest stamp for good, so one comparison tells a cell
    // that is taken (wall, crate or already visited) from a free one.
    std::uint32_t nextStamp() {
        if (++m_stampNow == WallStamp) {
            for (auto& stamp : m_stamp)
                if (stamp != WallStamp) stamp = 0;
            m_stampNow = 1;
        }
        return m_stampNow;
    }

    // Walks the worker's region from `from` among `crates` into m_queue and returns its smallest
    // cell: one name for the whole region, so positions that differ only by where the worker
    // stands inside it are stored once.
    int normalisedWorker(int from, const std::uint16_t* crates) {
        const std::uint32_t now = nextStamp();
        for (int i = 0; i < m_count; ++i)
            m_stamp[crates[i]] = now;
        int best = from;
        m_queue.clear();
        m_queue.push_back(static_cast<std::uint16_t>(from));
        m_stamp[static_cast<std::size_t>(from)] = now;
        for (std::size_t i = 0; i < m_queue.size(); ++i) {
            const int cell = m_queue[i];
            best = std::min(best, cell);
            for (int step : PushBoard::Step) {
                const int next = cell + step;
                if (m_stamp[static_cast<std::size_t>(next)] >= now) continue;
                m_stamp[static_cast<std::size_t>(next)] = now;
                m_queue.push_back(static_cast<std::uint16_t>(next));
            }
        }
        return best;
    }

    void expand(std::uint32_t index) {
        const Node node = m_nodes[index];
        const std::uint64_t crateHash = m_crateHash[index];
        std::copy(cratesOf(index), cratesOf(index) + m_count, m_current.begin());
        for (int i = 0; i < m_count; ++i)
            m_crateMap[m_current[static_cast<std::size_t>(i)]] = 1;

        // Where the worker can walk now.
        const int reachMin = normalisedWorker(node.worker, m_current.data());
        std::fill(m_reachMap.begin(), m_reachMap.end(), 0);
        int reachSecond = PushBoard::Cells;
        for (auto cell : m_queue) {
            m_reachMap[cell] = 1;
            if (cell != reachMin) reachSecond = std::min(reachSecond, static_cast<int>(cell));
        }

        collectPushes();
        m_boundPrepared = false;
        for (const Push& push : m_pushes) {
            const int from = push.from;
            const int step = PushBoard::Step[static_cast<std::size_t>(push.direction)];
            const int to = from + step;
            m_crateMap[static_cast<std::size_t>(from)] = 0;
            m_crateMap[static_cast<std::size_t>(to)] = 1;
            if (!deadlockAfterPush(to)) {
                // The child's crates, still sorted: the moved crate slides into its place.
                const auto at = static_cast<std::size_t>(
                    std::find(m_current.begin(), m_current.begin() + m_count, from) - m_current.begin());
                std::copy(m_current.begin(), m_current.begin() + m_count, m_child.begin());
                std::size_t k = at;
                m_child[k] = static_cast<std::uint16_t>(to);
                while (k > 0 && m_child[k - 1] > to)
                    std::swap(m_child[k - 1], m_child[k]), --k;
                while (k + 1 < static_cast<std::size_t>(m_count) && m_child[k + 1] < to)
                    std::swap(m_child[k + 1], m_child[k]), ++k;
                m_movedRow = static_cast<int>(at);
                m_movedTo = to;
                const int worker = childWorker(from, to, reachMin, reachSecond);
                const std::uint64_t hash = crateHash ^ zobrist().crate[static_cast<std::size_t>(from)] ^
                                           zobrist().crate[static_cast<std::size_t>(to)];
                consider(m_child.data(), worker, hash, node.g + 1, index, from, push.direction);
            }
            m_crateMap[static_cast<std::size_t>(to)] = 0;
            m_crateMap[static_cast<std::size_t>(from)] = 1;
        }
        for (int i = 0; i < m_count; ++i)
            m_crateMap[m_current[static_cast<std::size_t>(i)]] = 0;
    }

    // Every push the worker can make now onto a square that is not dead; or, when the crates fence
    // off an unfinished area the worker cannot enter and every push of the fence leads into that
    // area, only those pushes (PI-corral pruning). Any solution has to open such an area some time,
    // and the pushes elsewhere can wait until it is open without costing a push more.
    void collectPushes() {
        m_pushes.clear();
        for (int i = 0; i < m_count; ++i) {
            const int from = m_current[static_cast<std::size_t>(i)];
            for (int d = 0; d < 4; ++d) {
                const int step = PushBoard::Step[static_cast<std::size_t>(d)];
                const int to = from + step;
                if (m_reachMap[static_cast<std::size_t>(from - step)] && !board().isWall(to) &&
                    !m_crateMap[static_cast<std::size_t>(to)] && !board().isDead(to))
                    m_pushes.push_back({from, d});
            }
        }
        if (m_pushes.size() <= 1) return;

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
            for (int step : PushBoard::Step) {
                const int start = crate + step;
                if (board().isWall(start) || m_crateMap[static_cast<std::size_t>(start)] ||
                    m_reachMap[static_cast<std::size_t>(start)] ||
                    m_corral[static_cast<std::size_t>(start)] >= first)
                    continue;
                const std::uint32_t id = m_corralId++;
                if (corralPushes(start, id, m_trial) && (!found || m_trial.size() < best.size())) {
                    best.swap(m_trial);
                    found = true;
                }
            }
        }
        if (found && best.size() < m_pushes.size()) m_pushes.swap(best);
    }

    // Fills the corral that holds `start` with `id` and, when it is an unfinished PI-corral,
    // collects its pushes into `pushes` and answers true.
    bool corralPushes(int start, std::uint32_t id, std::vector<Push>& pushes) {
        auto inCorral = [&](int cell) { return m_corral[static_cast<std::size_t>(cell)] == id; };
        m_corralCells.clear();
        m_corralCells.push_back(static_cast<std::uint16_t>(start));
        m_corral[static_cast<std::size_t>(start)] = id;
        bool targetInside = board().isTarget(start);
        for (std::size_t i = 0; i < m_corralCells.size(); ++i)
            for (int step : PushBoard::Step) {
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
            for (int step : PushBoard::Step) {
                const int side = cell + step;
                if (m_crateMap[static_cast<std::size_t>(side)] &&
                    m_fence[static_cast<std::size_t>(side)] != id) {
                    m_fence[static_cast<std::size_t>(side)] = id;
                    m_fenceCrates.push_back(static_cast<std::uint16_t>(side));
                }
            }
        auto fence = [&](int cell) { return m_fence[static_cast<std::size_t>(cell)] == id; };
        bool unfinished = targetInside && static_cast<std::size_t>(m_count) == board().targets().size();
        pushes.clear();
        for (auto crate : m_fenceCrates) {
            unfinished = unfinished || !board().isTarget(crate);
            for (int d = 0; d < 4; ++d) {
                const int step = PushBoard::Step[static_cast<std::size_t>(d)];
                const int to = crate + step;
                const int stand = crate - step;
                // Pushes that cannot happen before some fence crate moves do not count.
                if (board().isWall(stand) || fence(stand) || inCorral(stand)) continue;
                if (inCorral(to)) {
                    if (board().isDead(to)) continue;
                    // The worker must be able to make every push into the corral right now.
                    if (!m_reachMap[static_cast<std::size_t>(stand)]) return false;
                    pushes.push_back({crate, d});
                } else if (!board().isWall(to) && !fence(to) && !board().isDead(to)) {
                    // A fence crate that might be pushed out some day: the corral may open without
                    // a push into it.
                    return false;
                }
            }
        }
        return unfinished;
    }

    // The worker's region after a push from `from` to `to`, named without a walk where that is
    // safe. The region is the old one plus the cell the crate left, less the cell it entered,
    // provided that (a) the cell it left touches nothing outside the old region but walls and
    // crates, and (b) the cell it entered lay outside the region, or lay inside without holding it
    // together: its free neighbours all join up through the ring of eight cells around it.
    int childWorker(int from, int to, int reachMin, int reachSecond) {
        for (int step : PushBoard::Step) {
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
        for (int step : PushBoard::Step) {
            const int side = to + step;
            if (side != from && !board().isWall(side) && !m_crateMap[static_cast<std::size_t>(side)])
                wanted[static_cast<std::size_t>(count++)] = side;
        }
        const int walked = walkJoining(from, wanted, count);
        return walked < 0 ? rest : walked;
    }

    // Walks the worker's region from `from` among the child's crates until every wanted cell is
    // reached, and then answers -1; when the walk ends first it has covered the whole region and
    // answers its smallest cell.
    int walkJoining(int from, const std::array<int, 3>& wanted, int count) {
        const std::uint32_t now = nextStamp();
        for (int i = 0; i < m_count; ++i)
            m_stamp[m_child[static_cast<std::size_t>(i)]] = now;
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
            for (int step : PushBoard::Step) {
                const int next = cell + step;
                if (m_stamp[static_cast<std::size_t>(next)] >= now) continue;
                m_stamp[static_cast<std::size_t>(next)] = now;
                m_queue.push_back(static_cast<std::uint16_t>(next));
            }
        }
        return best;
    }

    // Whether the free cells next to `cell` all hang together through the eight cells around it, so
    // that filling `cell` cannot cut a region in two.
    bool ringJoined(int cell) const {
        constexpr int W = PushBoard::Width;
        // Around the cell, each one next to the one before: N, NE, E, SE, S, SW, W, NW.
        static constexpr std::array<int, 8> Ring = {-W, -W + 1, 1, W + 1, W, W - 1, -1, -W - 1};
        auto free = [&](int c) { return !board().isWall(c) && !m_crateMap[static_cast<std::size_t>(c)]; };
        std::array<bool, 8> open{};
        for (std::size_t k = 0; k < 8; ++k)
            open[k] = free(cell + Ring[k]);
        // Count the runs of free ring cells that hold a side neighbour (even places in Ring).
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

    // The crate just pushed to `to` may have frozen itself or a neighbour off its target.
    bool deadlockAfterPush(int to) const {
        if (board().isFrozenDeadlock(m_crateMap, to)) return true;
        for (int step : PushBoard::Step) {
            const int side = to + step;
            if (m_crateMap[static_cast<std::size_t>(side)] && board().isFrozenDeadlock(m_crateMap, side))
                return true;
        }
        return false;
    }

    void consider(const std::uint16_t* crates, int worker, std::uint64_t crateHash, int g,
                  std::uint32_t parent, int from, int direction) {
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
            if (g < node.g && node.h != DeadEnd) {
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
        if (!m_boundPrepared) {
            m_bound.prepare(m_current.data(), m_count);
            m_boundPrepared = true;
        }
        const int h = m_bound.withMoved(m_movedRow, m_movedTo);
        add(crates, worker, crateHash, g, h < Infinite ? std::min(h, DeadEnd - 1) : DeadEnd, parent, from,
            direction);
    }

    void add(const std::uint16_t* crates, int worker, std::uint64_t crateHash, int g, int h,
             std::uint32_t parent, int from, int direction) {
        const auto index = static_cast<std::uint32_t>(m_nodes.size());
        m_nodes.push_back({parent, static_cast<std::uint16_t>(worker), static_cast<std::uint16_t>(g),
                           static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(from),
                           static_cast<std::uint8_t>(direction)});
        m_crates.insert(m_crates.end(), crates, crates + m_count);
        m_crateHash.push_back(crateHash);
        m_keys.push_back(crateHash ^ zobrist().worker[static_cast<std::size_t>(worker)]);
        if (m_nodes.size() * 2 > m_slots.size())
            grow();
        else
            place(index);
        if (h != DeadEnd)
            m_open.push(
                {priority(g, h), static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(g), index});
    }

    void place(std::uint32_t index) {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = m_keys[index] & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = index + 1;
    }

    void grow() {
        m_slots.assign(m_slots.size() * 2, 0);
        for (std::uint32_t n = 0; n < m_nodes.size(); ++n)
            place(n);
    }

    const PushBoard& m_board;
    const int m_count;
    std::size_t m_stateLimit;
    const Stopwatch& m_clock;
    const double m_timeLimit;
    const std::atomic<bool>* m_cancel;
    int m_weight;
    MatchingBound m_bound;
    // The matching of the position being expanded is solved at its first new child, and the
    // crate the current push moves: its index in m_current and its new cell.
    bool m_boundPrepared = false;
    int m_movedRow = 0;
    int m_movedTo = 0;

    std::vector<Node> m_nodes;
    std::vector<std::uint16_t> m_crates; // m_count cells per node, sorted
    std::vector<std::uint64_t> m_crateHash;
    std::vector<std::uint64_t> m_keys;
    std::vector<std::uint32_t> m_slots; // open addressing: node index + 1, 0 for an empty slot
    OpenList m_open;
    std::uint32_t m_goal = 0;
    bool m_cutShort = false;

    // Scratch space of one expansion.
    std::vector<std::uint8_t> m_crateMap;
    std::vector<std::uint32_t> m_stamp;
    std::uint32_t m_stampNow = 0;
    std::vector<std::uint16_t> m_queue;
    std::vector<std::uint8_t> m_reachMap;
    std::vector<std::uint16_t> m_current = std::vector<std::uint16_t>(static_cast<std::size_t>(m_count));
    std::vector<std::uint16_t> m_child = std::vector<std::uint16_t>(static_cast<std::size_t>(m_count));
    std::vector<Push> m_pushes, m_corralPushes, m_trial;
    std::vector<std::uint32_t> m_corral, m_fence;
    std::uint32_t m_corralId = 0;
    std::vector<std::uint16_t> m_corralCells, m_fenceCrates;
};

// The shortest walk of the worker from `from` to `to` around walls and crates, as keys.
bool appendWalk(const PushBoard& board, const std::vector<std::uint8_t>& crateMap, int from, int to,
                std::vector<std::uint8_t>& keys) {
    std::vector<int> cameBy(PushBoard::Cells, -1);
    std::vector<int> queue{from};
    cameBy[static_cast<std::size_t>(from)] = 4;
    for (std::size_t i = 0; i < queue.size() && cameBy[static_cast<std::size_t>(to)] < 0; ++i)
        for (int d = 0; d < 4; ++d) {
            const int next = queue[i] + PushBoard::Step[static_cast<std::size_t>(d)];
            if (cameBy[static_cast<std::size_t>(next)] >= 0 || board.isWall(next) ||
                crateMap[static_cast<std::size_t>(next)])
                continue;
            cameBy[static_cast<std::size_t>(next)] = d;
            queue.push_back(next);
        }
    if (cameBy[static_cast<std::size_t>(to)] < 0) return false;
    std::vector<std::uint8_t> walk;
    for (int cell = to; cell != from;) {
        const int d = cameBy[static_cast<std::size_t>(cell)];
        walk.push_back(PushBoard::Key[static_cast<std::size_t>(d)]);
        cell -= PushBoard::Step[static_cast<std::size_t>(d)];
    }
    keys.insert(keys.end(), walk.rbegin(), walk.rend());
    return true;
}

std::vector<std::uint8_t> keysOf(const PushBoard& board, const std::vector<Push>& pushes) {
    std::vector<std::uint8_t> crateMap(PushBoard::Cells, 0);
    for (int c : board.crates())
        crateMap[static_cast<std::size_t>(c)] = 1;
    std::vector<std::uint8_t> keys;
    int worker = board.workerStart();
    for (const Push& push : pushes) {
        const int step = PushBoard::Step[static_cast<std::size_t>(push.direction)];
        // The search only makes pushes whose starting cell the worker can reach.
        appendWalk(board, crateMap, worker, push.from - step, keys);
        keys.push_back(PushBoard::Key[static_cast<std::size_t>(push.direction)]);
        crateMap[static_cast<std::size_t>(push.from)] = 0;
        crateMap[static_cast<std::size_t>(push.from + step)] = 1;
        worker = push.from;
    }
    return keys;
}

std::string formatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

} // namespace

SolveResult solveLevel(const SolverLevel& level, const SolverOptions& options) {
    const Stopwatch clock(options.processorTime);
    SolveResult result;
    auto finish = [&](SolveOutcome outcome) {
        result.outcome = outcome;
        result.seconds = clock.elapsed();
        return result;
    };

    if (!level.hasWorker) {
        result.reason = "the map has no worker start";
        return finish(SolveOutcome::NoSolution);
    }
    const PushBoard board(level);
    if (board.walledOffCrates() > 0) {
        result.reason = std::to_string(board.walledOffCrates()) +
                        (board.walledOffCrates() == 1 ? " crate stands" : " crates stand") +
                        " where the worker can never reach";
        return finish(SolveOutcome::NoSolution);
    }
    if (board.crates().empty()) {
        result.reason = "the level has no crates, so only the C key can finish it";
        return finish(SolveOutcome::NoSolution);
    }
    if (board.crates().size() > board.targets().size()) {
        result.reason = "the level has " + std::to_string(board.crates().size()) + " crates but only " +
                        std::to_string(board.targets().size()) + " targets the worker can reach";
        return finish(SolveOutcome::NoSolution);
    }

    // A push-optimal pass first; when it fills its share of memory, a weighted pass that trades
    // the guarantee of fewest pushes for speed on big levels.
    struct Pass {
        std::size_t states;
        int weight;
    };
    std::vector<Pass> passes;
    if (options.optimalStates > 0) passes.push_back({std::min(options.optimalStates, options.maxStates), 1});
    if (options.optimalStates < options.maxStates) passes.push_back({options.maxStates, 3});

    if (passes.empty()) return finish(SolveOutcome::StateLimit);

    // The weighted pass takes over the optimal pass's positions instead of starting from nothing.
    Search search(board, passes.front().states, clock, options.timeLimitSeconds, passes.front().weight,
                  options.cancel);
    for (std::size_t p = 0; p < passes.size(); ++p) {
        const Search::End end = p == 0 ? search.run() : search.resume(passes[p].weight, passes[p].states);
        result.states = search.states();
        switch (end) {
        case Search::End::Solved: {
            const std::vector<Push> pushes = search.solution();
            result.pushes = static_cast<int>(pushes.size());
            result.pushOptimal = passes[p].weight == 1;
            result.keys = keysOf(board, pushes);
            return finish(SolveOutcome::Solved);
        }
        case Search::End::Exhausted:
            result.reason = "every position the crates can reach was searched";
            return finish(SolveOutcome::NoSolution);
        case Search::End::TimeLimit:
            return finish(SolveOutcome::TimeLimit);
        case Search::End::Cancelled:
            return finish(SolveOutcome::Cancelled);
        case Search::End::StateLimit:
            if (p + 1 == passes.size()) return finish(SolveOutcome::StateLimit);
            break;
        }
    }
    return finish(SolveOutcome::StateLimit);
}

std::string SolveResult::summary(const SolverOptions& options) const {
    const std::string figures = std::to_string(states) + " states, " + formatSeconds(seconds);
    switch (outcome) {
    case SolveOutcome::Solved:
        // The weighted pass gives up the guarantee, and a player comparing solutions must know.
        return "solved in " + std::to_string(keys.size()) + " moves (" + std::to_string(pushes) +
               " pushes), " + figures +
               (pushOptimal ? "; no solution has fewer pushes" : "; a solution with fewer pushes may exist");
    case SolveOutcome::NoSolution:
        return "no solution: " + reason + " (" + figures + ")";
    case SolveOutcome::TimeLimit:
        return "gave up: the time limit of " + formatSeconds(options.timeLimitSeconds) + " was reached (" +
               figures + ")";
    case SolveOutcome::StateLimit:
        return "gave up: the memory limit of " + std::to_string(options.maxStates) +
               " positions was reached (" + figures + ")";
    case SolveOutcome::Cancelled:
        return "stopped before the end (" + figures + ")";
    }
    return {};
}

QByteArray keysAsBytes(const std::vector<std::uint8_t>& keys) {
    return QByteArray(reinterpret_cast<const char*>(keys.data()), static_cast<qsizetype>(keys.size()));
}

std::string keysAsLetters(const SolverLevel& level, const std::vector<std::uint8_t>& keys) {
    const PushBoard board(level);
    std::vector<std::uint8_t> crateMap(PushBoard::Cells, 0);
    for (int c : board.crates())
        crateMap[static_cast<std::size_t>(c)] = 1;
    int worker = board.workerStart();
    std::string letters;
    for (std::uint8_t key : keys) {
        const auto it = std::find(PushBoard::Key.begin(), PushBoard::Key.end(), key);
        if (it == PushBoard::Key.end()) continue;
        const auto d = static_cast<std::size_t>(it - PushBoard::Key.begin());
        const int step = PushBoard::Step[d];
        const int next = worker + step;
        const bool push = crateMap[static_cast<std::size_t>(next)] != 0;
        if (board.isWall(next) ||
            (push && (board.isWall(next + step) || crateMap[static_cast<std::size_t>(next + step)])))
            continue;
        if (push) {
            crateMap[static_cast<std::size_t>(next)] = 0;
            crateMap[static_cast<std::size_t>(next + step)] = 1;
        }
        worker = next;
        const char letter = "lurd"[d];
        letters.push_back(push ? static_cast<char>(letter - 'a' + 'A') : letter);
    }
    return letters;
}

} // namespace solve
