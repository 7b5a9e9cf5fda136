// cratewright-check: plays moves on a level map or a level of a collection through the game
// session, with the same rules as the game, then tells whether the level is solved.
#include "levels/GameSession.h"
#include "levels/LevelCollection.h"
#include "recordings/Lurd.h"
#include "shell/Exception.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int kExitSolved = 0;
constexpr int kExitNotSolved = 1;
constexpr int kExitError = 2;

constexpr const char* kUsage =
    "usage: cratewright-check MAP [MOVES]\n"
    "       cratewright-check COLLECTION [--level N] [MOVES]\n"
    "Replays moves on a level with the game's rules and tells whether the level is solved\n"
    "(exit 0), not solved (exit 1) or unreadable (exit 2).\n"
    "MAP is a level map of the game. COLLECTION is a file of levels in the community's text\n"
    "format (.xsb, .sok, .txt); --level picks level N of it, the first when not given.\n"
    "MOVES is a movement file (.cwm) or a solution in letters: l u r d, capitals for pushes.\n"
    "Without MOVES, a collection level's own \"Solution:\" line is checked when it has one.\n"
    "A level completed with the finish key C is not solved by moves (exit 1).\n"
    "Board: # wall, $ crate, . target, * crate on a target, @ worker, + worker on\n"
    "a target, % a crate-on-target cell of the map without a crate (\"5\").\n";

int usageError(const QString& message) {
    if (!message.isEmpty())
        std::fprintf(stderr, "cratewright-check: %s\n", message.toLocal8Bit().constData());
    std::fputs(kUsage, stderr);
    return kExitError;
}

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
// floor is left off each line. `trimMargin` also leaves off the empty rows above the level and the
// floor left of it that every row shares: a level of a collection stands centred in the playfield,
// and is easier to compare with its file without the margin the game put round it.
QByteArray boardText(const LevelState& state, bool trimMargin) {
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
    int firstRow = 0;
    qsizetype indent = 0;
    if (trimMargin) {
        while (firstRow < lastRow && lines[static_cast<size_t>(firstRow)].isEmpty())
            ++firstRow;
        indent = kBoardColumns;
        for (int row = firstRow; row <= lastRow; ++row) {
            const QByteArray& line = lines[static_cast<size_t>(row)];
            if (line.isEmpty()) continue;
            qsizetype spaces = 0;
            while (spaces < line.size() && line[spaces] == ' ')
                ++spaces;
            indent = std::min(indent, spaces);
        }
    }
    QByteArray text;
    for (int row = firstRow; row <= lastRow; ++row)
        text.append(lines[static_cast<size_t>(row)].mid(indent)).append('\n');
    return text;
}

int cratesOffTarget(const LevelState& state) {
    int count = 0;
    for (const Cell& crate : state.crates)
        if (state.board[crate.column][crate.row] != CellCrateOnTarget) ++count;
    return count;
}

// The moves in the file at path: a solution in letters when the file reads as one, otherwise the
// bytes of a movement file. A movement file never reads as letters, since its keys are bytes 37
// to 40 and the finish key "C".
QByteArray readMoves(const QString& path) {
    const QByteArray bytes = MovementRecording::loadFromFile(path).bytes();
    if (const std::optional<QByteArray> letters = tryMovementFromLurd(QString::fromUtf8(bytes)))
        return *letters;
    return bytes;
}

// Reads a positive level number; nothing for any other text.
std::optional<int> levelNumber(const QString& text) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1) return std::nullopt;
    return number;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QStringList paths;
    std::optional<int> chosenLevel;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--level")) {
            if (i + 1 >= args.size()) return usageError(QStringLiteral("--level needs a value"));
            const QString value = args[++i];
            chosenLevel = levelNumber(value);
            if (!chosenLevel)
                return usageError(
                    QStringLiteral("the level must be a whole number from 1 on, not \"%1\"").arg(value));
        } else if (arg.startsWith('-')) {
            return usageError(QString());
        } else {
            paths.append(arg);
        }
    }
    if (paths.size() < 1 || paths.size() > 2) return usageError(QString());

    GameSession session;
    bool completed = false;
    QObject::connect(&session, &GameSession::levelCompleted, [&completed] { completed = true; });
    MovementRecording moves;
    bool fromCollection = false;
    try {
        if (const std::optional<LevelCollection> collection = readLevelCollectionIfAny(paths[0])) {
            fromCollection = true;
            const int number = chosenLevel.value_or(1);
            const CollectionLevel& level = collectionLevel(*collection, number);
            session.startMapLevel(mapLevelOf(level, number));
            // Without moves of its own the published solution is what there is to check.
            if (paths.size() == 1 && !level.solution.isEmpty())
                moves = MovementRecording(movementFromLurd(level.solution));
        } else {
            if (chosenLevel)
                throw Exception(QStringLiteral("\"%1\" is a level map of the game, not a collection: it "
                                               "has no levels to choose from with --level.")
                                    .arg(paths[0]));
            session.startMapFile(paths[0]);
            if (!session.levelHasWorkerStart())
                printError(QStringLiteral("warning: the map has no worker start (\"3\"); the worker starts "
                                          "at column 1, row 1 as in a freshly started game"));
        }
        if (paths.size() == 2) moves = MovementRecording(readMoves(paths[1]));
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
    std::fputs(boardText(state, fromCollection).constData(), stdout);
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
