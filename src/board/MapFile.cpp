// Level map files: parsing map text into board actions and reading map files.
#include "board/MapFile.h"

#include "shell/Errors.h"

#include <QFile>

#include <cstring>
#include <utility>

TMapParser::TMapParser(TMapActionSink sink) : FSink(std::move(sink)) {}

bool TMapParser::feed(const char* data, qsizetype size) {
    const char* p = data;
    const char* const end = data + size;
    while (p < end && !FFinished) {
        if (FColumn >= kBoardColumns) {
            // The rest of an over-long line has no cell to go to: jump straight to its end.
            const void* lineFeed = std::memchr(p, '\n', static_cast<size_t>(end - p));
            if (!lineFeed) return true;
            p = static_cast<const char*>(lineFeed);
        }
        character(*p++);
    }
    return !FFinished;
}

void TMapParser::character(char c) {
    if (c == '\n') {
        FColumn = 0;
        ++FRow;
        // The line of the last row has ended; the board has no room for anything after it.
        if (FRow >= kBoardRows) FFinished = true;
        return;
    }
    const TCell cell{FColumn++, FRow};
    // A CR before the LF, like every other character without a meaning, leaves its cell alone.
    switch (c) {
    case '0':
        FSink({TMapActionKind::SetCell, cell, CellFloor});
        break;
    case '1':
        if (isDrawable(cell.Column, cell.Row)) FSink({TMapActionKind::DrawWall, cell, CellFloor});
        FSink({TMapActionKind::SetCell, cell, CellWall});
        break;
    case '2':
        // The crate piece comes first: if it cannot be made, the cell keeps its old code.
        FSink({TMapActionKind::CreateCrate, cell, CellFloor});
        FSink({TMapActionKind::SetCell, cell, CellCrate});
        break;
    case '3':
        FSink({TMapActionKind::PlaceWorker, cell, CellFloor});
        break;
    case '4':
        if (isDrawable(cell.Column, cell.Row)) FSink({TMapActionKind::DrawCross, cell, CellFloor});
        FSink({TMapActionKind::SetCell, cell, CellTarget});
        break;
    case '5':
        FSink({TMapActionKind::SetCell, cell, CellCrateOnTarget});
        break;
    default:
        break;
    }
}

void parseMap(QByteArrayView bytes, const TMapActionSink& sink) {
    TMapParser parser(sink);
    parser.feed(bytes.data(), bytes.size());
}

std::vector<TMapAction> parseMap(QByteArrayView bytes) {
    std::vector<TMapAction> actions;
    parseMap(bytes, [&actions](const TMapAction& action) { actions.push_back(action); });
    return actions;
}

void readMapFile(const QString& path, const TMapActionSink& sink) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    TMapParser parser(sink);
    char chunk[64 * 1024];
    for (;;) {
        const qint64 count = file.read(chunk, sizeof chunk);
        if (count < 0)
            throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
        if (count == 0 || !parser.feed(chunk, count)) break;
    }
}

std::vector<TMapAction> readMapActions(const QString& path) {
    std::vector<TMapAction> actions;
    readMapFile(path, [&actions](const TMapAction& action) { actions.push_back(action); });
    return actions;
}

void applyMapAction(TMapLevel& level, const TMapAction& action) {
    switch (action.Kind) {
    case TMapActionKind::SetCell:
        level.Board[action.Cell.Column][action.Cell.Row] = action.Code;
        break;
    case TMapActionKind::CreateCrate:
        level.Crates.push_back(action.Cell);
        break;
    case TMapActionKind::PlaceWorker:
        level.WorkerStart = action.Cell;
        break;
    case TMapActionKind::DrawWall:
        level.scenery.walls.push_back(action.Cell);
        break;
    case TMapActionKind::DrawCross:
        level.scenery.crosses.push_back(action.Cell);
        break;
    }
}

TMapLevel parseMapLevel(QByteArrayView bytes) {
    TMapLevel level;
    ClearBoard(level.Board);
    parseMap(bytes, [&level](const TMapAction& action) { applyMapAction(level, action); });
    return level;
}

TMapLevel readMapLevel(const QString& path) {
    TMapLevel level;
    ClearBoard(level.Board);
    readMapFile(path, [&level](const TMapAction& action) { applyMapAction(level, action); });
    return level;
}
