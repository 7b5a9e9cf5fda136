// Small boards drawn as text for the rule tests, and the board drawn back as text.
#pragma once

#include "board/MoveRules.h"

#include <ostream>
#include <string>
#include <vector>

// Readable test output for cells and map actions.
inline void PrintTo(const Cell& cell, std::ostream* os) {
    *os << "(" << cell.column << "," << cell.row << ")";
}
inline void PrintTo(const MapAction& a, std::ostream* os) {
    static const char* const names[] = {"SetCell", "DrawWall", "DrawCross", "CreateCrate", "PlaceWorker"};
    *os << names[static_cast<int>(a.kind)] << "(" << a.cell.column << "," << a.cell.row << ")";
    if (a.kind == MapActionKind::SetCell) *os << "=" << int(a.code);
}

// Symbols: '#' wall, ' ' floor, '.' target, '$' crate, '*' crate on a target, '%' a crate-on-target
// code with no crate piece (what a "5" in a map gives), '@' worker, '+' worker on a target.
// The text's top-left character lands on cell `origin`; every other cell is floor. Crates are
// listed in reading order. The worker faces up unless the text has none.
inline LevelState levelFromText(const std::vector<std::string>& rows, Cell origin = {0, 0}) {
    LevelState state;
    clearBoard(state.board);
    int row = origin.row;
    for (const std::string& line : rows) {
        int column = origin.column;
        for (char c : line) {
            uint8_t& code = state.board[column][row];
            switch (c) {
            case '#':
                code = CellWall;
                break;
            case '.':
                code = CellTarget;
                break;
            case '$':
                code = CellCrate;
                state.crates.push_back({column, row});
                break;
            case '*':
                code = CellCrateOnTarget;
                state.crates.push_back({column, row});
                break;
            case '%':
                code = CellCrateOnTarget;
                break;
            case '@':
                state.worker = {column, row};
                state.facing = Direction::Up;
                break;
            case '+':
                code = CellTarget;
                state.worker = {column, row};
                state.facing = Direction::Up;
                break;
            default:
                break;
            }
            ++column;
        }
        ++row;
    }
    return state;
}

// The rectangle of `columns` x `rows` cells from `origin`, drawn with the symbols above.
inline std::vector<std::string> levelToText(const LevelState& state, int columns, int rows,
                                            Cell origin = {0, 0}) {
    std::vector<std::string> text;
    for (int row = origin.row; row < origin.row + rows; ++row) {
        std::string line;
        for (int column = origin.column; column < origin.column + columns; ++column) {
            const uint8_t code = state.board[column][row];
            const bool crate = crateAt(state.crates, column, row) >= 0;
            char c = '?';
            if (state.worker == Cell{column, row})
                c = code == CellTarget ? '+' : (code == CellFloor ? '@' : '!');
            else if (code == CellFloor)
                c = crate ? '!' : ' ';
            else if (code == CellWall)
                c = crate ? '!' : '#';
            else if (code == CellTarget)
                c = crate ? '!' : '.';
            else if (code == CellCrate)
                c = crate ? '$' : '!';
            else if (code == CellCrateOnTarget)
                c = crate ? '*' : '%';
            line += c;
        }
        text.push_back(line);
    }
    return text;
}
