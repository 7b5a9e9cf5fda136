// Small boards drawn as text for the rule tests, and the board drawn back as text.
#pragma once

#include "board/MoveRules.h"

#include <ostream>
#include <string>
#include <vector>

// Readable test output for cells and map actions.
inline void PrintTo(const TCell& cell, std::ostream* os) {
    *os << "(" << cell.Column << "," << cell.Row << ")";
}
inline void PrintTo(const TMapAction& a, std::ostream* os) {
    static const char* const names[] = {"SetCell", "DrawWall", "DrawCross", "CreateCrate", "PlaceWorker"};
    *os << names[static_cast<int>(a.Kind)] << "(" << a.Cell.Column << "," << a.Cell.Row << ")";
    if (a.Kind == TMapActionKind::SetCell) *os << "=" << int(a.Code);
}

// Symbols: '#' wall, ' ' floor, '.' target, '$' crate, '*' crate on a target, '%' a crate-on-target
// code with no crate piece (what a "5" in a map gives), '@' worker, '+' worker on a target.
// The text's top-left character lands on cell `origin`; every other cell is floor. Crates are
// listed in reading order. The worker faces up unless the text has none.
inline LevelState levelFromText(const std::vector<std::string>& rows, TCell origin = {0, 0}) {
    LevelState state;
    ClearBoard(state.board);
    int row = origin.Row;
    for (const std::string& line : rows) {
        int column = origin.Column;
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
                                            TCell origin = {0, 0}) {
    std::vector<std::string> text;
    for (int row = origin.Row; row < origin.Row + rows; ++row) {
        std::string line;
        for (int column = origin.Column; column < origin.Column + columns; ++column) {
            const uint8_t code = state.board[column][row];
            const bool crate = CrateAt(state.crates, column, row) >= 0;
            char c = '?';
            if (state.worker == TCell{column, row})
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
