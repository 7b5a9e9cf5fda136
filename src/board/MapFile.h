// Level map files: the reader that turns map bytes into board actions in reading order.
#pragma once

#include "board/Board.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// What one map character asks for. A level is built by carrying these out in the order they come,
// so the board, the crates, the worker and the scenery end up exactly as a straight read of the
// file leaves them.
enum class MapActionKind {
    SetCell,     // store the code in the cell
    DrawWall,    // the wall picture goes on the cell's pixels
    DrawCross,   // the cross picture goes on the cell's pixels
    CreateCrate, // a crate stands on the cell; it joins the end of the crate list
    PlaceWorker, // worker start: the worker starts on the cell, facing up
};

struct MapAction {
    MapActionKind kind = MapActionKind::SetCell;
    Cell cell;
    uint8_t code = CellFloor; // the code to store, for SetCell

    friend bool operator==(const MapAction&, const MapAction&) = default;
};

using MapActionSink = std::function<void(const MapAction&)>;

// Reads map text piece by piece and hands each action to the sink as soon as its character is
// read. Only what the board can hold is looked at: characters past the last column are skipped
// without being stored, and once the line of the last row has ended the parser wants no more
// input, so neither a huge line nor a huge file costs more than one pass over what is read.
class MapParser {
  public:
    explicit MapParser(MapActionSink sink);

    // Feeds the next bytes of the map. Returns false once the board is full and further input
    // would be ignored anyway.
    bool feed(const char* data, qsizetype size);
    bool finished() const { return m_finished; }

  private:
    void character(char c);

    MapActionSink m_sink;
    int m_column = 0;
    int m_row = 0;
    bool m_finished = false;
};

// Parses map bytes, handing every action to the sink in reading order.
void parseMap(QByteArrayView bytes, const MapActionSink& sink);
// Parses map bytes into the list of actions in reading order.
std::vector<MapAction> parseMap(QByteArrayView bytes);

// The largest map file that is read. A real map is a few hundred bytes; anything bigger than this
// is no map, and a file that never ends (a link to /dev/zero) must not stall the reader.
constexpr qint64 kMaxMapFileSize = 1024 * 1024;

// Reads the map file at path, handing every action to the sink in reading order. Throws Exception
// with the system's reason when the file cannot be opened or read, and one naming the file when it
// is no ordinary file (a folder, a pipe, a device) or larger than kMaxMapFileSize; no action is
// handed over then. An exception thrown by the sink stops the reading and passes through.
void readMapFile(const QString& path, const MapActionSink& sink);
// Reads the map file at path into the list of actions in reading order.
std::vector<MapAction> readMapActions(const QString& path);

// What the playfield shows of a level besides its pieces: the wall and cross pictures the map
// asks for, drawn once when the level starts. Pushing crates never changes it.
struct Scenery {
    std::vector<Cell> walls;
    std::vector<Cell> crosses;

    friend bool operator==(const Scenery&, const Scenery&) = default;
};

// A level as its map describes it: the board after a clear and the map's actions, the crates in
// the order the map creates them, the last worker start, if the map has one, and the scenery.
struct MapLevel {
    Board board{};
    std::vector<Cell> crates;
    std::optional<Cell> workerStart;
    Scenery scenery;
};

void applyMapAction(MapLevel& level, const MapAction& action);
MapLevel parseMapLevel(QByteArrayView bytes);
MapLevel readMapLevel(const QString& path);
