// Level collections in the community's plain-text convention ("XSB"): reading, writing, and turning
// one of their levels into a level of the game.
#pragma once

#include "board/MapFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One level of a collection, as its file has it.
struct CollectionLevel {
    QString title;        // from a "Title:" line or the comment line before the board; may be empty
    QStringList rows;     // the board, one line per row: # wall, $ crate, . target, * crate on a
                          // target, @ worker, + worker on a target, space, - or _ floor
    QStringList comments; // the level's other lines, as they stand
    QString solution;     // the moves of a "Solution:" line, when the file gives one

    // The title to show: the level's own, or "Level N" for number N.
    QString displayTitle(int number) const;

    friend bool operator==(const CollectionLevel&, const CollectionLevel&) = default;
};

struct LevelCollection {
    QString title;        // from the file's heading, or the name it was given when it has none
    QStringList comments; // the heading's other lines
    std::vector<CollectionLevel> levels;

    friend bool operator==(const LevelCollection&, const LevelCollection&) = default;
};

// The largest collection file that is read: the biggest published collections are a few megabytes.
constexpr qint64 kMaxCollectionFileSize = 16 * 1024 * 1024;

// Reads a collection from text: levels are runs of board rows, separated by other lines. Lines
// that follow a board up to the next blank line belong to it; the lines before a board since the
// last blank line are its heading. The text before the first level, when a blank line parts it
// from that level's heading, is the collection's heading. CR LF and LF line ends both work; tabs
// in board rows stand for spaces up to the next multiple of 8. `fallbackTitle` names a collection
// whose heading gives no title. Text without a single board row gives a collection without levels.
LevelCollection parseLevelCollection(const QByteArray& text, const QString& fallbackTitle);
// Reads a collection file; its name without the extension is the fallback title. Throws Exception
// naming the file when it cannot be read, is no ordinary file, is too large or holds no level.
LevelCollection readLevelCollection(const QString& path);
// The collection in the file at path when its text holds at least one level; nothing otherwise.
// The game's own maps are made of digits and never hold a board row, so they give nothing, and so
// does a file that cannot be read as a collection at all (a folder, a pipe, one too large): the
// caller then reads it as a map of the game, whose reader reports what is wrong with it.
std::optional<LevelCollection> readLevelCollectionIfAny(const QString& path);
// Level `number` (counted from 1) of the collection. Throws Exception naming the collection and
// its number of levels when it has no such level.
const CollectionLevel& collectionLevel(const LevelCollection& collection, int number);
// The collection as text that parseLevelCollection() reads back the same: a heading with its
// "Title:" line, then each level's board, its "Title:" line, comments and "Solution:" line.
QByteArray writeLevelCollection(const LevelCollection& collection);

// The level as the game plays it, centred in the 32 x 20 playfield: walls and targets drawn, the
// crates in reading order (a crate on its target stands on a target cell), the worker's start.
// Throws Exception naming the level (its number and title) when it does not fit the playfield,
// has no worker or more than one, no crates, or not as many targets as crates.
MapLevel mapLevelOf(const CollectionLevel& level, int number);
