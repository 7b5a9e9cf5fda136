// Level map files: the reader that turns map bytes into board actions in reading order.
#pragma once

#include "board/Board.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// What one map character asks for. The window carries these out in the order they come, so the
// playfield, the crate list and the worker end up exactly as a straight read of the file leaves
// them, also when something fails half-way.
enum class TMapActionKind {
    SetCell,     // store Code in the cell
    DrawWall,    // copy the wall texture to the cell's pixels
    DrawCross,   // copy the cross texture to the cell's pixels
    CreateCrate, // create a crate piece on the cell and append it to the crate list
    PlaceWorker, // worker start: remember the cell, place the worker there facing up, silently
};

struct TMapAction {
    TMapActionKind Kind = TMapActionKind::SetCell;
    TCell Cell;
    uint8_t Code = CellFloor; // the code to store, for SetCell

    friend bool operator==(const TMapAction&, const TMapAction&) = default;
};

using TMapActionSink = std::function<void(const TMapAction&)>;

// Reads map text piece by piece and hands each action to the sink as soon as its character is
// read. Only what the board can hold is looked at: characters past the last column are skipped
// without being stored, and once the line of the last row has ended the parser wants no more
// input, so neither a huge line nor a huge file costs more than one pass over what is read.
class TMapParser {
  public:
    explicit TMapParser(TMapActionSink sink);

    // Feeds the next bytes of the map. Returns false once the board is full and further input
    // would be ignored anyway.
    bool feed(const char* data, qsizetype size);
    bool finished() const { return FFinished; }

  private:
    void character(char c);

    TMapActionSink FSink;
    int FColumn = 0;
    int FRow = 0;
    bool FFinished = false;
};

// Parses map bytes, handing every action to the sink in reading order.
void parseMap(QByteArrayView bytes, const TMapActionSink& sink);
// Parses map bytes into the list of actions in reading order.
std::vector<TMapAction> parseMap(QByteArrayView bytes);

// Reads the map file at path, handing every action to the sink as it is read. Throws Exception
// with the system's reason when the file cannot be opened or read; actions already handed over
// stay handed over. An exception thrown by the sink stops the reading and passes through.
void readMapFile(const QString& path, const TMapActionSink& sink);
// Reads the map file at path into the list of actions in reading order.
std::vector<TMapAction> readMapActions(const QString& path);

// What the playfield shows of a level besides its pieces: the wall and cross pictures the map
// asks for, drawn once when the level starts. Pushing crates never changes it.
struct Scenery {
    std::vector<TCell> walls;
    std::vector<TCell> crosses;

    friend bool operator==(const Scenery&, const Scenery&) = default;
};

// A level as its map describes it: the board after a clear and the map's actions, the crates in
// the order the map creates them, the last worker start, if the map has one, and the scenery.
struct TMapLevel {
    TBoard Board{};
    std::vector<TCell> Crates;
    std::optional<TCell> WorkerStart;
    Scenery scenery;
};

void applyMapAction(TMapLevel& level, const TMapAction& action);
TMapLevel parseMapLevel(QByteArrayView bytes);
TMapLevel readMapLevel(const QString& path);
