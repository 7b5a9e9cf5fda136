// Small boards drawn as text for the rule tests, and the board drawn back as text.
#pragma once

#include "board/MoveRules.h"

#include <ostream>
#include <string>
#include <vector>

// Readable test output for cells, map actions and move effects.
inline void PrintTo(const TCell& cell, std::ostream* os) {
    *os << "(" << cell.Column << "," << cell.Row << ")";
}
inline void PrintTo(const TMapAction& a, std::ostream* os) {
    static const char* const names[] = {"SetCell", "DrawWall", "DrawCross", "CreateCrate", "PlaceWorker"};
    *os << names[static_cast<int>(a.Kind)] << "(" << a.Cell.Column << "," << a.Cell.Row << ")";
    if (a.Kind == TMapActionKind::SetCell) *os << "=" << int(a.Code);
}
inline void PrintTo(const TMoveEffect& e, std::ostream* os) {
    static const char* const names[] = {"MoveCrate", "PlaceWorker", "MoveWorker", "SetCell",
                                        "CountMove", "RecordKey",   "ShowCount",  "Complete"};
    *os << names[static_cast<int>(e.Kind)] << "(" << e.Cell.Column << "," << e.Cell.Row << ") value "
        << int(e.Value) << " crate " << e.Crate;
}

// Symbols: '#' wall, ' ' floor, '.' target, '$' crate, '*' crate on a target, '%' a crate-on-target
// code with no crate piece (what a "5" in a map gives), '@' worker, '+' worker on a target.
// The text's top-left character lands on cell `origin`; every other cell is floor. Crates are
// listed in reading order. The worker faces up unless the text has none.
inline TLevelState levelFromText(const std::vector<std::string>& rows, TCell origin = {0, 0}) {
    TLevelState state;
    ClearBoard(state.Board);
    int row = origin.Row;
    for (const std::string& line : rows) {
        int column = origin.Column;
        for (char c : line) {
            uint8_t& code = state.Board[column][row];
            switch (c) {
            case '#':
                code = CellWall;
                break;
            case '.':
                code = CellTarget;
                break;
            case '$':
                code = CellCrate;
                state.Crates.push_back({column, row});
                break;
            case '*':
                code = CellCrateOnTarget;
                state.Crates.push_back({column, row});
                break;
            case '%':
                code = CellCrateOnTarget;
                break;
            case '@':
                state.Worker = {column, row};
                state.Facing = kKeyUp;
                break;
            case '+':
                code = CellTarget;
                state.Worker = {column, row};
                state.Facing = kKeyUp;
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
inline std::vector<std::string> levelToText(const TLevelState& state, int columns, int rows,
                                            TCell origin = {0, 0}) {
    std::vector<std::string> text;
    for (int row = origin.Row; row < origin.Row + rows; ++row) {
        std::string line;
        for (int column = origin.Column; column < origin.Column + columns; ++column) {
            const uint8_t code = state.Board[column][row];
            const bool crate = CrateAt(state.Crates, column, row) >= 0;
            char c = '?';
            if (state.Worker == TCell{column, row})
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
