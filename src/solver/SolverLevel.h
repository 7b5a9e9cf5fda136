// A level as the solver sees it: the terrain of the game's board, the crates and the worker's start.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace solve {

// What a cell is made of, with the crates taken off. A "5" cell of a map holds a crate code but no
// crate piece, so the game's rules treat it like a wall; the solver does the same.
enum class Terrain : std::uint8_t { Floor, Wall, Target };

struct GridCell {
    int column = 0;
    int row = 0;
    bool operator==(const GridCell&) const = default;
};

struct SolverLevel {
    static constexpr int kColumns = 33;
    static constexpr int kRows = 21;

    SolverLevel() : terrain(kColumns * kRows, Terrain::Floor) {}

    Terrain at(int column, int row) const {
        if (column < 0 || row < 0 || column >= kColumns || row >= kRows) return Terrain::Wall;
        return terrain[static_cast<std::size_t>(row * kColumns + column)];
    }
    void set(int column, int row, Terrain value) {
        terrain[static_cast<std::size_t>(row * kColumns + column)] = value;
    }

    std::vector<Terrain> terrain; // [row * kColumns + column]
    std::vector<GridCell> crates; // in reading order, as the game creates its crate pieces
    bool hasWorker = false;
    GridCell worker;
};

// Reads the bytes of a level map the way the game reads them.
SolverLevel levelFromMap(const QByteArray& bytes);

// Reads a level map file; throws Exception with the reason when the file cannot be read.
SolverLevel loadLevel(const QString& path);

} // namespace solve
