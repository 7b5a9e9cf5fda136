// Tests of the map reader: every character, line lengths and endings, worker starts, files, and
// hostile input (binary bytes, huge lines, huge files).
#include "board/MapFile.h"
#include "board/BoardText.h"
#include "shell/Exception.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <vector>

namespace {

using Kind = MapActionKind;
using Actions = std::vector<MapAction>;

// Builds the expected SetCell action for a cell, with the code the parser should write.
MapAction set(int column, int row, uint8_t code) {
    return {Kind::SetCell, {column, row}, code};
}
// Builds an expected action of any other kind; its code is CellFloor, so it compares equal only if
// the parser fills that field the same way.
MapAction act(Kind kind, int column, int row) {
    return {kind, {column, row}, CellFloor};
}

// The explicit size keeps embedded NUL bytes that a plain C string would cut short.
QByteArray bytes(const char* data, int size) {
    return QByteArray(data, size);
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

TEST(MapReader, EveryCharacterActsAsItsTableSays) {
    // "0".."5", the other digits, letters, space, tab, NUL and a high byte, then a second row.
    const QByteArray map = bytes("0123456789aZ \t\0\xff\n1", 18);
    // Reading the row: 0 only sets floor; 1 draws a wall, then sets it; 2 creates a crate, then
    // sets it; 3 places the worker and writes no cell; 4 draws a cross, then sets a target; 5 sets
    // a crate on a target without creating a crate; every other byte gives nothing, and the line
    // feed moves on to column 0 of row 1.
    const Actions expected{
        set(0, 0, CellFloor),         act(Kind::DrawWall, 1, 0), set(1, 0, CellWall),
        act(Kind::CreateCrate, 2, 0), set(2, 0, CellCrate),      act(Kind::PlaceWorker, 3, 0),
        act(Kind::DrawCross, 4, 0),   set(4, 0, CellTarget),     set(5, 0, CellCrateOnTarget),
        act(Kind::DrawWall, 0, 1),    set(0, 1, CellWall),
    };
    EXPECT_EQ(parseMap(map), expected);
}

TEST(MapReader, CrLfAndLfGiveTheSameActionsAndTheLastLineNeedsNoBreak) {
    // The empty fourth line is row 3, so the last line, which has no break, is row 4 and ends with
    // the wall at (4, 4).
    const Actions lf = parseMap("11111\n13241\n1\n\n11111");
    EXPECT_EQ(parseMap("11111\r\n13241\r\n1\r\n\r\n11111"), lf);
    EXPECT_EQ(parseMap("11111\r\n13241\n1\r\n\n11111\r\n"), lf);
    ASSERT_FALSE(lf.empty());
    EXPECT_EQ(lf.back(), set(4, 4, CellWall));
}

TEST(MapReader, ShortLinesAndShortFilesLeaveTheRestAsItWas) {
    MapLevel level;
    // Filling the board with walls first shows which cells the map leaves untouched.
    for (auto& column : level.board)
        column.fill(CellWall);
    // The board is indexed [column][row]; this map writes only (0, 0), (0, 2) and (1, 2), and the
    // empty line and the absent rows 3 to 20 write nothing.
    parseMap("0\n\n04", [&level](const MapAction& a) { applyMapAction(level, a); });
    EXPECT_EQ(level.board[0][0], CellFloor);
    EXPECT_EQ(level.board[1][0], CellWall);
    for (int column = 0; column < kBoardColumns; ++column)
        EXPECT_EQ(level.board[column][1], CellWall);
    EXPECT_EQ(level.board[0][2], CellFloor);
    EXPECT_EQ(level.board[1][2], CellTarget);
    EXPECT_EQ(level.board[2][2], CellWall);
    EXPECT_EQ(level.board[0][20], CellWall);
}

TEST(MapReader, CharactersPastColumn32AreIgnoredAndColumn32DrawsNothing) {
    // Row 0 holds 40 walls; row 1 holds 32 letters that give nothing, then a cross at column 32.
    const Actions actions = parseMap(QByteArray(40, '1') + "\n" + QByteArray(32, 'x') + "4");
    int walls = 0;
    int wallCells = 0;
    for (const MapAction& a : actions) {
        EXPECT_LT(a.cell.column, kBoardColumns);
        if (a.kind == Kind::DrawWall) {
            ++walls;
            EXPECT_LT(a.cell.column, kDrawableColumns);
        }
        if (a.kind == Kind::SetCell && a.code == CellWall) ++wallCells;
    }
    // Columns 0 to 32 of row 0 each set a wall, 33 in all, but only columns 0 to 31 draw one;
    // columns 33 to 39 give nothing.
    EXPECT_EQ(wallCells, 33);
    EXPECT_EQ(walls, 32);
    // A cross in column 32 sets its cell and draws nothing.
    EXPECT_EQ(actions.back(), set(32, 1, CellTarget));
    EXPECT_NE(actions[actions.size() - 2].kind, Kind::DrawCross);
}

TEST(MapReader, Row20SetsCellsWithoutDrawingAndLaterLinesAreIgnored) {
    QByteArray map;
    for (int row = 0; row < 20; ++row)
        map += "0\n";
    map += "14\n"; // row 20: on the board, but below the playfield
    map += "11\n"; // row 21: outside the board
    map += "3\n";
    const Actions actions = parseMap(map);
    // Twenty floor cells from rows 0 to 19, then the two sets from row 20; rows 21 and 22, the
    // worker included, give nothing.
    EXPECT_EQ(actions.size(), 20u + 2u);
    const Actions tail(actions.end() - 2, actions.end());
    EXPECT_EQ(tail, (Actions{set(0, 20, CellWall), set(1, 20, CellTarget)}));
}

TEST(MapReader, TwoWorkerStartsPlaceTheWorkerTwiceAndTheLaterWins) {
    // The three starts sit at (0, 0), (2, 0) and (1, 1), in reading order.
    const Actions actions = parseMap("3 3\n 3");
    EXPECT_EQ(actions, (Actions{act(Kind::PlaceWorker, 0, 0), act(Kind::PlaceWorker, 2, 0),
                                act(Kind::PlaceWorker, 1, 1)}));
    MapLevel level = parseMapLevel("3 3\n 3");
    ASSERT_TRUE(level.workerStart.has_value());
    EXPECT_EQ(*level.workerStart, (Cell{1, 1}));
    // The worker's cell is never written.
    EXPECT_EQ(level.board[1][1], CellFloor);
}

TEST(MapReader, AMapWithoutAWorkerStartHasNone) {
    const MapLevel level = parseMapLevel("111\n1241\n111\n");
    EXPECT_FALSE(level.workerStart.has_value());
    // The 2 at column 1 of row 1 is the only crate, and without a 3 there is no start.
    EXPECT_EQ(level.crates, (std::vector<Cell>{{1, 1}}));
}

TEST(MapReader, CratesAreCreatedInReadingOrder) {
    // Crates are listed in the order their characters are read: row by row, and left to right
    // within a row.
    const MapLevel level = parseMapLevel("0002\n2\n02");
    EXPECT_EQ(level.crates, (std::vector<Cell>{{3, 0}, {0, 1}, {1, 2}}));
}

// A straightforward model of the format (split into lines, keep 21 lines of 33 characters) to
// hold the streaming parser against.
Actions modelActions(const QByteArray& map) {
    Actions out;
    // Splitting on line feeds alone leaves a CR at the end of CRLF lines; the table gives that
    // byte nothing, as it does every other unlisted byte.
    const QList<QByteArray> lines = map.split('\n');
    for (int row = 0; row < kBoardRows && row < lines.size(); ++row) {
        const QByteArray& line = lines[row];
        for (int column = 0; column < kBoardColumns && column < line.size(); ++column) {
            const char c = line[column];
            const bool drawable = isDrawable(column, row);
            // Within one character, the pushes follow the parser's order: draw before set, and
            // create before set.
            if (c == '0') out.push_back(set(column, row, CellFloor));
            if (c == '1' && drawable) out.push_back(act(Kind::DrawWall, column, row));
            if (c == '1') out.push_back(set(column, row, CellWall));
            if (c == '2') out.push_back(act(Kind::CreateCrate, column, row));
            if (c == '2') out.push_back(set(column, row, CellCrate));
            if (c == '3') out.push_back(act(Kind::PlaceWorker, column, row));
            if (c == '4' && drawable) out.push_back(act(Kind::DrawCross, column, row));
            if (c == '4') out.push_back(set(column, row, CellTarget));
            if (c == '5') out.push_back(set(column, row, CellCrateOnTarget));
        }
    }
    return out;
}

QByteArray garbage(int size, uint32_t seed) {
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i) {
        // A linear congruential step, so the output depends only on the seed and the size.
        seed = seed * 1664525u + 1013904223u;
        // The top 8 bits give r in 0..255: below 64 (one byte in four) becomes a digit 0 to 5, 64
        // to 79 a line feed, and 80 to 255 the raw byte.
        const uint32_t r = seed >> 24;
        // Plenty of digits and line feeds so rows and codes really get exercised.
        out[i] = r < 64 ? static_cast<char>('0' + r % 6) : r < 80 ? '\n' : static_cast<char>(r);
    }
    return out;
}

TEST(MapReader, BinaryGarbageGivesExactlyWhatTheFormatSays) {
    for (uint32_t seed : {1u, 7u, 12345u}) {
        const QByteArray map = garbage(4096, seed);
        EXPECT_EQ(parseMap(map), modelActions(map)) << seed;
    }
    // With hardly any line feeds, almost everything lies past column 32.
    QByteArray noBreaks = garbage(100000, 99);
    // With one line of 100000 bytes, only its first 33 bytes can produce actions.
    noBreaks.replace('\n', 'x');
    EXPECT_EQ(parseMap(noBreaks), modelActions(noBreaks));
}

TEST(MapReader, FeedingInPiecesGivesTheSameActionsAsFeedingAtOnce) {
    QByteArray map = garbage(3000, 5);
    map.insert(100, QByteArray(500, '1')); // an over-long line that straddles the pieces
    const Actions whole = parseMap(map);
    for (int piece : {1, 2, 3, 7, 64, 1000}) {
        Actions pieces;
        MapParser parser([&pieces](const MapAction& a) { pieces.push_back(a); });
        // Slices of the given size, the last one shorter when the map size is not a multiple, so
        // lines are split across feeds at every offset that size allows.
        for (qsizetype at = 0; at < map.size(); at += piece)
            parser.feed(map.constData() + at, std::min<qsizetype>(piece, map.size() - at));
        EXPECT_EQ(pieces, whole) << piece;
    }
}

TEST(MapReader, AMillionCharacterLineIsSkippedWithoutStoringIt) {
    const QByteArray map = QByteArray(1000000, '1') + "\n3\n";
    const Actions actions = parseMap(map);
    // Row 0 gives 33 wall sets and 32 wall draws; the rest of the line adds nothing, and row 1
    // gives the worker at (0, 1).
    ASSERT_EQ(actions.size(), 33u + 32u + 1u);
    EXPECT_EQ(actions.back(), act(Kind::PlaceWorker, 0, 1));
}

TEST(MapReader, TheParserAsksForNothingMoreOnceRow20HasEnded) {
    int count = 0;
    MapParser parser([&count](const MapAction&) { ++count; });
    // Twenty-one lines, rows 0 to 20.
    const QByteArray rows = QByteArray("1\n").repeated(kBoardRows);
    // feed returns false once no more input is wanted, here after row 20's line has ended, and
    // finished() then reports true.
    EXPECT_FALSE(parser.feed(rows.constData(), rows.size()));
    EXPECT_TRUE(parser.finished());
    EXPECT_FALSE(parser.feed("1111\n", 5));
    EXPECT_EQ(count, 20 * 2 + 1); // rows 0..19 draw and set; row 20 only sets
}

class MapFiles : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // The folder is removed with its contents when the fixture is destroyed, so each test starts
    // with an empty folder.
    QTemporaryDir dir;
};

TEST_F(MapFiles, AFileReadsLikeItsBytes) {
    const QByteArray map = "0111110\r\n01324410\r\n0111110\r\n";
    writeFile(path("level.map"), map);
    EXPECT_EQ(readMapActions(path("level.map")), parseMap(map));
    const MapLevel level = readMapLevel(path("level.map"));
    EXPECT_EQ(level.board, parseMapLevel(map).board);
    // The 3 sits at column 2 of the second line.
    EXPECT_EQ(level.workerStart, (std::optional<Cell>{Cell{2, 1}}));
}

TEST_F(MapFiles, AMillionBytesOfLinesAndAMillionCharacterLineReadQuickly) {
    // Both files are just under the largest map that is read; the parser stops after row 20.
    writeFile(path("lines.map"), QByteArray("1111\n").repeated(200000));
    const Actions lines = readMapActions(path("lines.map"));
    // Rows 0 to 19 each give four draws and four sets, 160 in all, and row 20 gives four sets: 164
    // in total, the last on row 20.
    EXPECT_EQ(lines.size(), 20u * 8u + 4u);
    EXPECT_EQ(lines.back().cell.row, 20);

    writeFile(path("line.map"), QByteArray(1000000, '4') + "\n3");
    const Actions line = readMapActions(path("line.map"));
    // A line of 4s gives 33 target sets and 32 crosses, and the 3 on the next line places the
    // worker.
    EXPECT_EQ(line.size(), 33u + 32u + 1u);
}

TEST_F(MapFiles, AMissingFileIsAnErrorNamingThePathAndTheReason) {
    // The parent folder does not exist, so the open fails with the system's reason.
    const QString missing = path("nowhere/01.map");
    bool called = false;
    try {
        readMapFile(missing, [&called](const MapAction&) { called = true; });
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // The message starts with the quoted path and then gives the reason.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing)))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("No such file or directory")) << e.message().toStdString();
    }
    // A failed open hands over no action.
    EXPECT_FALSE(called);
}

TEST_F(MapFiles, AFolderIsNoMap) {
    QDir(dir.path()).mkdir("folder.map");
    EXPECT_THROW(readMapLevel(path("folder.map")), Exception);
}

TEST_F(MapFiles, OnlyAnOrdinaryFileUpToTheLargestSizeIsReadAndNothingWaits) {
    // A map that never ends (a link to /dev/zero), a pipe without a writer and an oversized file
    // are refused at once with a text naming them, before any action is handed over.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.map")).constData(), 0600), 0);
    // The FIFO made above has no writer, so reading it would wait; the cases expect it refused.
    // The link to /dev/zero is followed, and its message names a device.
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.map")));
    QDir(dir.path()).mkdir("folder.map");
    // large.map is exactly kMaxMapFileSize bytes and is read; over.map is one byte longer and is
    // refused.
    writeFile(path("large.map"), "3" + QByteArray(kMaxMapFileSize - 1, '\n'));
    writeFile(path("over.map"), "3" + QByteArray(kMaxMapFileSize, '\n'));
    const struct {
        QString file;
        const char* reason; // empty when the map is read
    } cases[] = {
        {"/dev/zero", "It is a device, not a file."},    {path("zero.map"), "It is a device, not a file."},
        {path("pipe.map"), "It is a pipe, not a file."}, {path("folder.map"), "It is a folder, not a file."},
        {path("over.map"), "It is larger than 1 MiB."},  {path("large.map"), ""},
    };
    // Each case either throws the exact message with nothing handed over, or reads the map and
    // yields only the worker at (0, 0), since the rest is line feeds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        Actions done;
        try {
            readMapFile(c.file, [&done](const MapAction& a) { done.push_back(a); });
            EXPECT_STREQ(c.reason, "") << "the map was read";
            EXPECT_EQ(done, Actions{act(Kind::PlaceWorker, 0, 0)});
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Cannot open file \"%1\". %2").arg(c.file, c.reason));
            EXPECT_TRUE(done.empty());
        }
    }
}

TEST_F(MapFiles, WhatWasReadBeforeAFailureStays) {
    // The window's own steps (a crate sound that cannot be read, say) may fail in the middle; the
    // reading stops there and what came before is kept.
    writeFile(path("level.map"), "1112\n1311\n");
    // Row 0 holds three walls and then the crate at column 3, whose action is the first to throw.
    Actions done;
    try {
        readMapFile(path("level.map"), [&done](const MapAction& a) {
            if (a.kind == Kind::CreateCrate) throw Exception("cannot make the crate");
            done.push_back(a);
        });
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "cannot make the crate");
    }
    // Only the six actions before CreateCrate were handed over, and the exception left readMapFile
    // with its message unchanged.
    EXPECT_EQ(done, (Actions{act(Kind::DrawWall, 0, 0), set(0, 0, CellWall), act(Kind::DrawWall, 1, 0),
                             set(1, 0, CellWall), act(Kind::DrawWall, 2, 0), set(2, 0, CellWall)}));
}

} // namespace
