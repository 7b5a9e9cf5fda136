// The push search: A* over crate pushes with a matching lower bound, deadlock pruning and a
// transposition table keyed on the crates and the worker's region.
#pragma once

#include "solver/CorralDeadlocks.h"
#include "solver/FrozenTargets.h"
#include "solver/MatchingBound.h"
#include "solver/PushBoard.h"
#include "solver/Stopwatch.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

namespace solve {

// One push of a solution.
struct Push {
    int from;      // the cell the crate leaves
    int direction; // index into PushBoard::kStep
};

// A best-first search over the positions after each push, ordered by g + weight * h: weight 1 finds
// a push-optimal solution, a larger weight a longer one much sooner. Positions are stored once
// with the smallest cell of the worker's region as the worker's place.
//
// The same search can walk back from the solved position by pulls: the worker pulls crates off
// their targets towards the cells they start on. Levels whose targets are packed tight, so that
// the order of filling them decides everything, are often far easier that way round. Two searches,
// one each way, can be told of each other (meet); each then stops as soon as it stores a position
// the other has stored too, and the solution runs through it.
class PushSearch {
  public:
    enum class End { Solved, Exhausted, TimeLimit, StateLimit, Cancelled };
    enum class Way { Pushes, Pulls };

    // Memory the search may take for its tables besides the positions, by default: the distance
    // tables of crates frozen on their targets (three quarters) and the corral patterns.
    static constexpr std::size_t kTableBytes = std::size_t{256} << 20;

    // Keeps references to `board`, `clock` and `cancel` (which may be null): they must outlive it.
    // Pulls need as many crates as targets, so that the solved position is one position; they build
    // none of the tables.
    PushSearch(const PushBoard& board, std::size_t stateLimit, const Stopwatch& clock, double timeLimit,
               int weight, const std::atomic<bool>* cancel, Way way = Way::Pushes,
               std::size_t tableBytes = kTableBytes);
    ~PushSearch();

    // Searches from the level's start (or back from its solved position) until a solution, the end
    // of the positions or a limit.
    End run();

    // Goes on with the same weight up to a larger room.
    End proceed(std::size_t stateLimit);

    // From now on the search stops at the first position it stores that `other`, a search the
    // other way round over the same board, has stored too. `other` must outlive its use.
    void meet(const PushSearch* other) { m_other = other; }

    // Goes on from where run() stopped with a new weight and a larger room. Every position kept so
    // far stays, with the fewest pushes found to it, so the weighted search does not pay again for
    // the positions the optimal pass already stored; the open positions are merely weighed anew.
    End resume(int weight, std::size_t stateLimit);

    std::size_t states() const { return m_nodes.size(); }

    // The most memory one stored position can take with `crates` crates: its node, crates and two
    // hashes, its entries in the open list (a position is opened again when a shorter way to it
    // turns up), all twice over for the slack of a growing array, and its share of the slot table,
    // which doubles when half full.
    static std::size_t bytesPerPosition(int crates) {
        return 2 * (sizeof(Node) + sizeof(std::uint16_t) * static_cast<std::size_t>(crates) +
                    2 * sizeof(std::uint64_t) + 2 * sizeof(Entry)) +
               4 * sizeof(std::uint32_t);
    }

    // The pushes from the start to the solved position, after run(), resume() or proceed() said
    // Solved.
    std::vector<Push> solution() const;

  private:
    End search();

    // The node stored for this position, or kNoParent.
    std::uint32_t find(const std::uint16_t* crates, int worker, std::uint64_t key) const;

    // The pushes from the start to `node` of a search by pushes.
    std::vector<Push> pathTo(std::uint32_t node) const;
    // The pushes from `node` of a search by pulls to the solved position: its pulls undone.
    std::vector<Push> wayBack(std::uint32_t node) const;

    // The stored positions a search by pulls starts from: the crates on their targets, with the
    // worker in each region they leave.
    void addSolvedPositions();

    // Whether the search ends at `node`, whose bound is zero: by pushes every crate is then on a
    // target; by pulls every crate is back on its start, and the worker's region must also hold
    // the worker's start.
    bool isGoal(std::uint32_t node);

    static constexpr std::uint32_t kNoParent = 0xFFFFFFFF;
    static constexpr std::uint32_t kWallStamp = 0xFFFFFFFF;
    static constexpr std::uint16_t kDeadEnd = 0xFFFF; // a position known to lead nowhere

    struct Node {
        std::uint32_t parent;
        std::uint16_t worker;   // the top-left-most cell the worker can reach
        std::uint16_t g;        // pushes from the start
        std::uint16_t h;        // lower bound of the pushes still to come, or kDeadEnd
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

    const std::uint16_t* cratesOf(std::uint32_t node) const;

    // A new stamp for a walk; walls keep the highest stamp for good, so one comparison tells a cell
    // that is taken (wall, crate or already visited) from a free one.
    std::uint32_t nextStamp();

    // Walks the worker's region from `from` among `crates` into m_queue and returns its smallest
    // cell: one name for the whole region, so positions that differ only by where the worker
    // stands inside it are stored once.
    int normalisedWorker(int from, const std::uint16_t* crates) { return walkJoining(from, crates, {}, 0); }

    void expand(std::uint32_t index);

    // Every push the worker can make now onto a square that is not dead (searching back, every pull
    // that leaves the crate where it can still reach a starting cell); or, when the crates fence
    // off an unfinished area the worker cannot enter and every push of the fence leads into that
    // area, only those pushes (PI-corral pruning). Any solution has to open such an area some time,
    // and the pushes elsewhere can wait until it is open without costing a push more. A corral the
    // worker can never open (CorralDeadlocks) leaves no push at all. `worker` names the worker's
    // region.
    void collectPushes(int worker);

    // Fills the corral that holds `start` with `id` into m_corralCells and its fence into
    // m_fenceCrates, and answers whether it is unfinished: a fence crate stands off its target, or
    // with as many crates as targets, a target inside is empty.
    bool fillCorral(int start, std::uint32_t id);

    // When the corral just filled is a PI-corral, collects its pushes into `pushes` and answers
    // true: every fence crate can only be pushed into the corral, and the worker can make every
    // such push now.
    bool corralPushes(std::uint32_t id, std::vector<Push>& pushes);

    // The worker's region after a push from `from` to `to`, named without a walk where that is
    // safe. The region is the old one plus the cell the crate left, less the cell it entered,
    // provided that (a) the cell it left touches nothing outside the old region but walls and
    // crates, and (b) the cell it entered lay outside the region, or lay inside without holding it
    // together: its free neighbours all join up through the ring of eight cells around it.
    int childWorker(int from, int to, int reachMin, int reachSecond);

    // Walks the worker's region from `from` among `crates` into m_queue until the first `count`
    // wanted cells are all reached, and then answers -1; when the walk ends first it has covered
    // the whole region and answers its smallest cell.
    int walkJoining(int from, const std::uint16_t* crates, const std::array<int, 3>& wanted, int count);

    // Whether the free cells next to `cell` all hang together through the eight cells around it, so
    // that filling `cell` cannot cut a region in two.
    bool ringJoined(int cell) const;

    // The walls the crates of m_current (marked in m_crateMap) leave for good: the board's, and
    // the crates frozen on their targets. Sets m_walls and the bound's distances.
    void wallInFrozen();

    // The walls of the child just made in m_child: the parent's, or when the push to `to` froze a
    // crate on its target, the parent's with that crate too.
    const Deadlocks& childWalls(int to);

    void consider(const std::uint16_t* crates, int worker, std::uint64_t crateHash, int g,
                  std::uint32_t parent, int from, int direction);

    void add(const std::uint16_t* crates, int worker, std::uint64_t crateHash, int g, int h,
             std::uint32_t parent, int from, int direction);

    void place(std::uint32_t index);

    void grow();

    const PushBoard& m_board;
    const Way m_way;
    const int m_count;
    std::size_t m_stateLimit;
    const Stopwatch& m_clock;
    const double m_timeLimit;
    const std::atomic<bool>* m_cancel;
    int m_weight;
    MatchingBound m_bound;
    // Pulls count their distances to the starting cells of the crates.
    std::unique_ptr<Deadlocks> m_pullDistances;
    FrozenTargets m_frozenTargets;
    CorralDeadlocks m_corralDeadlocks;
    const Deadlocks* m_walls;      // of the position being expanded
    const Deadlocks* m_childWalls; // of the child being considered
    std::vector<std::uint16_t> m_frozen, m_childFrozen;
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
    const PushSearch* m_other = nullptr;
    std::uint32_t m_meet = kNoParent; // the other search's node for m_goal, once they met

    // Scratch space of one expansion.
    std::vector<std::uint8_t> m_crateMap;
    CorralDeadlocks::Cells m_crateCells; // the same crates, one bit each
    std::vector<std::uint32_t> m_stamp;
    std::uint32_t m_stampNow = 0;
    std::vector<std::uint16_t> m_queue;
    std::vector<std::uint8_t> m_reachMap;
    std::vector<std::uint16_t> m_current = std::vector<std::uint16_t>(static_cast<std::size_t>(m_count));
    std::vector<std::uint16_t> m_child = std::vector<std::uint16_t>(static_cast<std::size_t>(m_count));
    std::vector<Push> m_pushes, m_corralPushes, m_trial;
    std::vector<std::uint32_t> m_corral, m_fence;
    std::uint32_t m_corralId = 0;
    std::vector<std::uint16_t> m_corralCells, m_fenceCrates, m_sortedFence;
};

} // namespace solve
