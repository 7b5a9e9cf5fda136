// The distance tables with frozen crates walled in, one per set of frozen crates.
#include "solver/FrozenTargets.h"

#include <algorithm>

namespace solve {

FrozenTargets::FrozenTargets(const PushBoard& board, std::size_t mostBytes)
    : m_board(board), m_mostTables(std::min(kMostTables, mostBytes / bytesPerTable(board))) {}

void FrozenTargets::collect(const std::uint16_t* crates, int n, const std::vector<std::uint8_t>& crateMap,
                            std::vector<std::uint16_t>& frozen) const {
    for (int i = 0; i < n; ++i)
        if (m_board.isTarget(crates[i]) && m_board.isFrozen(crateMap, crates[i])) frozen.push_back(crates[i]);
}

const Deadlocks& FrozenTargets::walledIn(const std::vector<std::uint16_t>& frozen) {
    if (frozen.empty()) return m_board.deadlocks();
    if (m_last && m_last->frozen == frozen) return m_last->deadlocks;
    std::uint64_t key = 0xcbf29ce484222325ULL; // FNV-1a over the cells
    for (std::uint16_t cell : frozen)
        key = (key ^ cell) * 0x100000001b3ULL;
    const auto found = m_tables.find(key);
    if (found != m_tables.end()) {
        // Another set with the same key is left to the board's table rather than mistaken for it.
        if (found->second->frozen != frozen) return m_board.deadlocks();
        m_last = found->second.get();
        return m_last->deadlocks;
    }
    if (m_tables.size() >= m_mostTables) return m_board.deadlocks();
    std::vector<std::uint8_t> wall = m_board.deadlocks().walls();
    for (std::uint16_t cell : frozen)
        wall[cell] = 1;
    auto table = std::make_unique<Table>(Table{frozen, Deadlocks(std::move(wall), m_board.targets())});
    m_last = table.get();
    m_tables.emplace(key, std::move(table));
    return m_last->deadlocks;
}

} // namespace solve
