// The level grid: cell codes, the 33 x 21 board indexed [column][row], and cell positions.
#pragma once

#include <array>
#include <cstdint>

// Cell codes stored in the board. Code 3 (the worker) is never stored: the worker's cell keeps
// its terrain code.
inline constexpr uint8_t CellFloor = 0;
inline constexpr uint8_t CellWall = 1;
inline constexpr uint8_t CellCrate = 2;
inline constexpr uint8_t CellTarget = 4;
inline constexpr uint8_t CellCrateOnTarget = 5;

// The board has one column and one row more than the playfield shows; the last column and the
// last row exist in the grid but have no pixels.
inline constexpr int kBoardColumns = 33;
inline constexpr int kBoardRows = 21;
inline constexpr int kDrawableColumns = 32;
inline constexpr int kDrawableRows = 20;

// One byte per cell, indexed board[column][row].
using Board = std::array<std::array<uint8_t, kBoardRows>, kBoardColumns>;

// A board cell by column and row.
struct Cell {
    int column = 0;
    int row = 0;

    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// Sets every cell of the board to CellFloor.
void clearBoard(Board& board);

// True when the cell lies inside the 33 x 21 grid.
constexpr bool isOnBoard(int column, int row) {
    return column >= 0 && column < kBoardColumns && row >= 0 && row < kBoardRows;
}
constexpr bool isOnBoard(Cell cell) {
    return isOnBoard(cell.column, cell.row);
}

// True when the cell has pixels on the 32 x 20 playfield, so walls and crosses can be drawn there.
constexpr bool isDrawable(int column, int row) {
    return column >= 0 && column < kDrawableColumns && row >= 0 && row < kDrawableRows;
}
