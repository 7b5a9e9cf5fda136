// The solver's lower bound: the fewest pushes that bring every crate onto a target of its own.
#pragma once

#include "solver/PushBoard.h"

#include <cstdint>
#include <vector>

namespace solve {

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
    // The bound of a position whose crates cannot all reach a target of their own.
    static constexpr int kInfinite = 1 << 28;

    explicit MatchingBound(const PushBoard& board);

    // The least pushes that bring the n crates `crates` onto targets of their own, or kInfinite.
    int operator()(const std::uint16_t* crates, int n);

    // Solves the matching of the crates `crates` and keeps it as the base for withMoved(). The
    // positions expanded one after another often differ by a crate or two, so when the crates are
    // as many as the targets the last base is repaired row by row instead, up to a handful of rows.
    void prepare(const std::uint16_t* crates, int n);

    // The bound of the prepared crates with the crate of row `row` moved to `cell`, over the
    // distances the base was prepared with.
    int withMoved(int row, int cell);

    // The push distances the bound counts with from now on: the board's own, or a table with some
    // crates walled in (FrozenTargets). `distances` must outlive its use and number the targets as
    // the board does. A base prepared over other distances is solved afresh by the next prepare().
    void useDistances(const Deadlocks& distances) { m_distances = &distances; }

  private:
    // Moves the rows of the last base whose crates are gone onto the new crates and repairs the
    // matching with one augmenting path each. Every row keeps feasible potentials (a moved row gets
    // the largest that does), every kept pairing stays tight, and with as many crates as targets
    // the matching that ends with every target taken is then optimal. False, with the base
    // untouched, when too many crates differ for the repair to be worth it.
    bool repairBase(const std::uint16_t* crates, int n);

    int cost(int crate, int target) const;

    // One phase of the method: finds the cheapest augmenting path from the free row i and flips it.
    void augment(int i);

    int total() const;

    const PushBoard& m_board;
    const Deadlocks* m_distances;
    const Deadlocks* m_baseDistances = nullptr; // what the prepared base was solved over
    const std::uint16_t* m_cells = nullptr;     // the crates of the rows being matched
    std::vector<int> m_u, m_v, m_owner, m_way, m_min;
    std::vector<std::uint8_t> m_used;
    // The prepared matching: its crates by row, potentials and owners.
    std::vector<std::uint16_t> m_rows;
    std::vector<int> m_baseU, m_baseV, m_baseOwner;
    std::vector<int> m_order, m_rank, m_sortedU; // scratch of repairBase()
    bool m_square = false;
};

} // namespace solve
