// Corrals the worker can never open: a small search over the crates around one, and the positions it
// proves lost kept as patterns for the rest of the search.
#pragma once

#include "solver/PushBoard.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace solve {

// A corral is an area the worker cannot enter, fenced by crates. Take away every crate but the fence
// and search the pushes of the fence alone: if no sequence of them lets the worker into the corral
// or brings every fence crate onto a target, the position is lost, for the other crates can only
// make it harder. With as many crates as targets the second way out asks more: every target of
// the corral must then be filled by a fence crate too, since no other crate can get into the
// corral without the worker getting in first. Dead squares and frozen crates prune the small
// search as they prune the big one: no solution passes through them.
//
// A lost position is learned as a pattern (its fence crates, the worker's region among them, and
// the corral's cells), and any later position that holds the same crates with the worker in that
// region and the corral's cells empty is lost as well.
class CorralDeadlocks {
  public:
    // Positions one corral search may store before it gives up and leaves the position alone.
    static constexpr std::size_t kMostPositions = 1000;
    // Patterns small enough to look for in every new position; bigger ones hardly ever turn up
    // again but where they were learned.
    static constexpr std::size_t kMostMatchedCrates = 6;

    // A set of cells, one bit each.
    using Cells = std::bitset<PushBoard::kCells>;

    // Keeps its patterns and verdicts within `mostBytes`, half each: past that, no more patterns are
    // learned and the verdicts are forgotten.
    CorralDeadlocks(const PushBoard& board, std::size_t mostBytes);

    // Whether the crates `fence` (sorted cells) around the corral `corral` (its free cells), with
    // the worker in the region of `worker` outside it, can never open the corral or finish it, so
    // that the position they stand in, whose crates are `crates`, is lost. Learns the position when
    // it is.
    bool isDead(const std::vector<std::uint16_t>& fence, const std::vector<std::uint16_t>& corral, int worker,
                const Cells& crates);

    // Whether a learned pattern of at most kMostMatchedCrates crates holds in the position whose
    // crates are `crates`, one of them on `moved`, with the worker in the region of `worker`.
    bool matches(const Cells& crates, int moved, int worker) const;

  private:
    struct Pattern {
        Cells crates;
        Cells corral; // empty unless every target must be filled
        Cells region;
    };

    // Whether `pattern` holds in the position of `crates` with the worker in the region of `worker`.
    static bool holds(const Pattern& pattern, const Cells& crates, int worker);

    // Walks the worker's region from `from` among the crates of m_map; answers its smallest cell,
    // or -1 as soon as it reaches a cell of the corral.
    int walk(int from);

    // Whether every crate of the small search stands on a target and, with as many crates as
    // targets, every target of the corral holds one.
    bool finished(const std::uint16_t* crates) const;

    // Stores the position unless it is stored already; false when it is new and there is no room.
    bool store(const std::uint16_t* crates, int worker);

    // Keeps the lost position as a pattern and answers its index.
    std::uint32_t learn(const std::vector<std::uint16_t>& fence, const std::vector<std::uint16_t>& corral,
                        int worker);

    const PushBoard& m_board;
    const bool m_fillEveryTarget;
    const std::size_t m_mostPatterns;
    const std::size_t m_mostKnown;
    std::vector<Pattern> m_patterns;
    std::vector<std::vector<std::uint32_t>> m_patternsOn; // by crate cell
    // The verdicts so far, by a hash of the fence, the worker's region and the corral: kOpen when
    // the search found a way out, or the index of the pattern learned.
    static constexpr std::uint32_t kOpen = 0xFFFFFFFF;
    std::unordered_map<std::uint64_t, std::uint32_t> m_known;

    // The small search: positions of n crates each, in the order found, so that the list is its
    // own breadth-first queue.
    int m_n = 0;
    std::vector<std::uint16_t> m_crates;
    std::vector<std::uint16_t> m_workers;
    std::vector<std::uint64_t> m_keys;
    std::vector<std::uint32_t> m_slots;
    std::vector<std::uint8_t> m_map;      // crates of the position being looked at
    std::vector<std::uint8_t> m_inCorral; // the corral's cells
    std::vector<std::uint8_t> m_reach;    // the worker's region in the position being expanded
    std::vector<std::uint16_t> m_region;
    std::vector<std::uint32_t> m_seen;
    std::uint32_t m_seenNow = 0;
    std::vector<std::uint16_t> m_queue;
    std::vector<std::uint16_t> m_parent, m_child;
};

} // namespace solve
