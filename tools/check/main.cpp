// cratewright-check: plays a movement file on a level map through the game session, with the same
// rules as the game, then tells whether the level is solved.
#include "levels/GameSession.h"
#include "shell/Exception.h"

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

char cellSymbol(const LevelState& state, int column, int row) {
    const uint8_t code = state.board[column][row];
    if (state.worker == Cell{column, row}) return code == CellTarget ? '+' : '@';
    switch (code) {
    case CellWall:
        return '#';
    case CellCrate:
        return '$';
    case CellTarget:
        return '.';
    case CellCrateOnTarget:
        // A "5" of the map makes no crate piece: the cell only looks like a crate home, nothing can
        // push it and it never counts towards a solution, so it must not look like one.
        return crateAt(state.crates, column, row) >= 0 ? '*' : '%';
    default:
        return ' ';
    }
}

// The board as text, one line per row, down to the last row that holds anything; trailing
// floor is left off each line.
QByteArray boardText(const LevelState& state) {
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

int cratesOffTarget(const LevelState& state) {
    int count = 0;
    for (const Cell& crate : state.crates)
        if (state.board[crate.column][crate.row] != CellCrateOnTarget) ++count;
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
                     "whether the level is solved (exit 0), not solved (exit 1) or unreadable (exit 2).\n"
                     "A level completed with the finish key C is not solved by moves (exit 1).\n"
                     "Board: # wall, $ crate, . target, * crate on a target, @ worker, + worker on\n"
                     "a target, %% a crate-on-target cell of the map without a crate (\"5\").\n");
        return kExitError;
    }

    GameSession session;
    bool completed = false;
    QObject::connect(&session, &GameSession::levelCompleted, [&completed] { completed = true; });
    MovementRecording moves;
    try {
        session.startMapFile(args[0]);
        if (!session.levelHasWorkerStart())
            printError(QStringLiteral("warning: the map has no worker start (\"3\"); the worker starts at "
                                      "column 1, row 1 as in a freshly started game"));
        if (args.size() == 2) moves = MovementRecording::loadFromFile(args[1]);
    } catch (const std::exception& e) {
        printError(errorText(e));
        return kExitError;
    }

    bool finishedWithC = false;
    qint64 unused = 0;
    uint8_t byte = 0;
    while (moves.read(byte)) {
        const std::optional<GameKey> key = keyFromMovementByte(byte);
        if (key) session.press(*key);
        if (completed) {
            finishedWithC = key == GameKey::Finish;
            // The game leaves the level here; any further keys would belong to the next one.
            unused = moves.size() - moves.position();
            break;
        }
    }

    const LevelState& state = session.state();
    std::fputs(boardText(state).constData(), stdout);
    const int off = cratesOffTarget(state);
    const int total = static_cast<int>(state.crates.size());
    if (completed) {
        if (unused > 0)
            std::printf("note: %lld %s after the level was complete %s not applied\n",
                        static_cast<long long>(unused), unused == 1 ? "key" : "keys",
                        unused == 1 ? "was" : "were");
        // The finish key completes a level in the game, but it proves nothing about the moves.
        if (finishedWithC) {
            std::printf("completed with the finish key, not solved by moves: %d of %d crates off "
                        "target after %d moves\n",
                        off, total, state.moveCount);
            return kExitNotSolved;
        }
        std::printf("solved after %d moves (%d pushes)\n", state.moveCount, state.pushCount);
        return kExitSolved;
    }
    std::printf("not solved: %d of %d crates off target after %d moves\n", off, total, state.moveCount);
    return kExitNotSolved;
}
