// Reading level maps into the solver's view of a level, with the game's own map reader.
#include "solver/SolverLevel.h"

#include "board/MapFile.h"

namespace solve {

namespace {

SolverLevel fromMapLevel(const MapLevel& map) {
    SolverLevel level;
    for (int column = 0; column < SolverLevel::kColumns; ++column)
        for (int row = 0; row < SolverLevel::kRows; ++row) {
            const uint8_t code = map.board[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            // A crate code without a crate piece (a "5" of the map) refuses every push and every
            // step, exactly like a wall.
            const bool wall = code == CellWall || code == CellCrateOnTarget;
            level.set(column, row,
                      wall                 ? Terrain::Wall
                      : code == CellTarget ? Terrain::Target
                                           : Terrain::Floor);
        }
    for (const Cell& crate : map.crates)
        level.crates.push_back({crate.column, crate.row});
    if (map.workerStart) {
        level.hasWorker = true;
        level.worker = {map.workerStart->column, map.workerStart->row};
    }
    return level;
}

} // namespace

SolverLevel levelFromMap(const QByteArray& bytes) {
    return fromMapLevel(parseMapLevel(bytes));
}

SolverLevel loadLevel(const QString& path) {
    return fromMapLevel(readMapLevel(path));
}

} // namespace solve
