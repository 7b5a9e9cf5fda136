// Fixed random numbers for hashing positions of the solver's searches.
#pragma once

#include "solver/PushBoard.h"

#include <cstdint>
#include <random>
#include <vector>

namespace solve {

// One number per cell for a crate standing there and one for the worker's region named by it. They
// are the same in every run, so that solutions are reproducible.
struct Zobrist {
    std::vector<std::uint64_t> crate, worker;
    Zobrist() : crate(PushBoard::kCells), worker(PushBoard::kCells) {
        std::mt19937_64 random(0x5eed5eedULL);
        for (auto& value : crate)
            value = random();
        for (auto& value : worker)
            value = random();
    }
};

inline const Zobrist& zobrist() {
    static const Zobrist table;
    return table;
}

// The hash of a set of crate cells, whatever their order.
template <typename Cells> std::uint64_t crateHashOf(const Cells& crates) {
    std::uint64_t hash = 0;
    for (auto c : crates)
        hash ^= zobrist().crate[static_cast<std::size_t>(c)];
    return hash;
}

} // namespace solve
