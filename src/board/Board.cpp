// The level grid: clearing the board.
#include "board/Board.h"

void ClearBoard(TBoard& board) {
    for (auto& column : board)
        column.fill(CellFloor);
}
