// cratewright-check: reads a level map with the game's reader and replays a movement file on it
// with the game's move rules, then tells whether the level is solved.
#include "board/MapFile.h"
#include "board/MoveRules.h"
#include "recordings/MovementRecording.h"
#include "shell/Errors.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int kExitSolved = 0;
constexpr int kExitNotSolved = 1;
constexpr int kExitError = 2;

void printError(const QString& text) {
    std::fprintf(stderr, "cratewright-check: %s\n", text.toLocal8Bit().constData());
}

char cellSymbol(const TLevelState& state, int column, int row) {
    const uint8_t code = state.Board[column][row];
    if (state.Worker == TCell{column, row}) return code == CellTarget ? '+' : '@';
    switch (code) {
    case CellWall:
        return '#';
    case CellCrate:
        return '$';
    case CellTarget:
        return '.';
    case CellCrateOnTarget:
        return '*';
    default:
        return ' ';
    }
}

// The board as text, one line per row, down to the last row that holds anything; trailing
// floor is left off each line.
QByteArray boardText(const TLevelState& state) {
    std::vector<QByteArray> lines;
    int lastRow = -1;
    for (int row = 0; row < kBoardRows; ++row) {
        QByteArray line;
        for (int column = 0; column < kBoardColumns; ++column)
            line.append(cellSymbol(state, column, row));
        while (line.endsWith(' '))
            line.chop(1);
        if (!line.isEmpty()) lastRow = row;
        lines.push_back(line);
    }
    QByteArray text;
    for (int row = 0; row <= lastRow; ++row)
        text.append(lines[static_cast<size_t>(row)]).append('\n');
    return text;
}

int cratesOffTarget(const TLevelState& state) {
    int count = 0;
    for (const TCell& crate : state.Crates)
        if (state.Board[crate.Column][crate.Row] != CellCrateOnTarget) ++count;
    return count;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 1 || args.size() > 2 || args[0].startsWith('-')) {
        std::fprintf(stderr,
                     "usage: cratewright-check MAP [MOVES.cwm]\n"
                     "Replays a movement file on a level map with the game's rules and tells\n"
                     "whether the level is solved (exit 0), not solved (exit 1) or unreadable (exit 2).\n");
        return kExitError;
    }

    TLevelState state;
    TMovementRecording moves;
    try {
        const TMapLevel level = readMapLevel(args[0]);
        if (!level.WorkerStart)
            printError(QStringLiteral("warning: the map has no worker start (\"3\"); the worker starts at "
                                      "column 1, row 1 as in a freshly started game"));
        state = startLevelState(level);
        if (args.size() == 2) moves = TMovementRecording::LoadFromFile(args[1]);
    } catch (const std::exception& e) {
        printError(errorText(e));
        return kExitError;
    }

    bool completed = false;
    bool finishedWithC = false;
    qint64 unused = 0;
    uint8_t key = 0;
    while (moves.Read(key)) {
        const TMoveResult result = state.pressKey(key);
        if (result.Completes) {
            // The game leaves the level here; any further keys would belong to the next one.
            completed = true;
            finishedWithC = result.Finish;
            unused = moves.Size() - moves.Position();
            break;
        }
    }

    std::fputs(boardText(state).constData(), stdout);
    const int off = cratesOffTarget(state);
    const int total = static_cast<int>(state.Crates.size());
    if (completed) {
        if (unused > 0)
            std::printf("note: %lld %s after the level was complete %s not applied\n",
                        static_cast<long long>(unused), unused == 1 ? "key" : "keys",
                        unused == 1 ? "was" : "were");
        if (finishedWithC && off > 0)
            std::printf("note: finished with the C key, %d of %d crates off target\n", off, total);
        std::printf("solved after %d moves (%d pushes)\n", state.MoveCount, state.PushCount);
        return kExitSolved;
    }
    std::printf("not solved: %d of %d crates off target after %d moves\n", off, total, state.MoveCount);
    return kExitNotSolved;
}
