// The level grid: clearing the board.
#include "board/Board.h"

void clearBoard(Board& board) {
    for (auto& column : board)
        column.fill(CellFloor);
}
