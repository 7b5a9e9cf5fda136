// Level map files: parsing map text into board actions and reading map files.
#include "board/MapFile.h"

#include "shell/RegularFile.h"

#include <cstring>
#include <utility>

MapParser::MapParser(MapActionSink sink) : m_sink(std::move(sink)) {}

bool MapParser::feed(const char* data, qsizetype size) {
    const char* p = data;
    const char* const end = data + size;
    while (p < end && !m_finished) {
        if (m_column >= kBoardColumns) {
            // The rest of an over-long line has no cell to go to: jump straight to its end.
            const void* lineFeed = std::memchr(p, '\n', static_cast<size_t>(end - p));
            if (!lineFeed) return true;
            p = static_cast<const char*>(lineFeed);
        }
        character(*p++);
    }
    return !m_finished;
}

void MapParser::character(char c) {
    if (c == '\n') {
        m_column = 0;
        ++m_row;
        // The line of the last row has ended; the board has no room for anything after it.
        if (m_row >= kBoardRows) m_finished = true;
        return;
    }
    const Cell cell{m_column++, m_row};
    // A CR before the LF, like every other character without a meaning, leaves its cell alone.
    switch (c) {
    case '0':
        m_sink({MapActionKind::SetCell, cell, CellFloor});
        break;
    case '1':
        if (isDrawable(cell.column, cell.row)) m_sink({MapActionKind::DrawWall, cell, CellFloor});
        m_sink({MapActionKind::SetCell, cell, CellWall});
        break;
    case '2':
        // The crate piece comes first: if it cannot be made, the cell keeps its old code.
        m_sink({MapActionKind::CreateCrate, cell, CellFloor});
        m_sink({MapActionKind::SetCell, cell, CellCrate});
        break;
    case '3':
        m_sink({MapActionKind::PlaceWorker, cell, CellFloor});
        break;
    case '4':
        if (isDrawable(cell.column, cell.row)) m_sink({MapActionKind::DrawCross, cell, CellFloor});
        m_sink({MapActionKind::SetCell, cell, CellTarget});
        break;
    case '5':
        m_sink({MapActionKind::SetCell, cell, CellCrateOnTarget});
        break;
    default:
        break;
    }
}

void parseMap(QByteArrayView bytes, const MapActionSink& sink) {
    MapParser parser(sink);
    parser.feed(bytes.data(), bytes.size());
}

std::vector<MapAction> parseMap(QByteArrayView bytes) {
    std::vector<MapAction> actions;
    parseMap(bytes, [&actions](const MapAction& action) { actions.push_back(action); });
    return actions;
}

void readMapFile(const QString& path, const MapActionSink& sink) {
    parseMap(readRegularFile(path, kMaxMapFileSize), sink);
}

std::vector<MapAction> readMapActions(const QString& path) {
    std::vector<MapAction> actions;
    readMapFile(path, [&actions](const MapAction& action) { actions.push_back(action); });
    return actions;
}

void applyMapAction(MapLevel& level, const MapAction& action) {
    switch (action.kind) {
    case MapActionKind::SetCell:
        level.board[action.cell.column][action.cell.row] = action.code;
        break;
    case MapActionKind::CreateCrate:
        level.crates.push_back(action.cell);
        break;
    case MapActionKind::PlaceWorker:
        level.workerStart = action.cell;
        break;
    case MapActionKind::DrawWall:
        level.scenery.walls.push_back(action.cell);
        break;
    case MapActionKind::DrawCross:
        level.scenery.crosses.push_back(action.cell);
        break;
    }
}

MapLevel parseMapLevel(QByteArrayView bytes) {
    MapLevel level;
    clearBoard(level.board);
    parseMap(bytes, [&level](const MapAction& action) { applyMapAction(level, action); });
    return level;
}

MapLevel readMapLevel(const QString& path) {
    MapLevel level;
    clearBoard(level.board);
    readMapFile(path, [&level](const MapAction& action) { applyMapAction(level, action); });
    return level;
}
