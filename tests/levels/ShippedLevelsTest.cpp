// Tests of the 21 shipped levels: each is sound, fits and sits in the middle of the playfield, and
// its shipped solution completes it under the game's own rules exactly at its last key.
#include "SolverTestSupport.h"

#include "recordings/MovementRecording.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

constexpr int kLevelCount = 21;
// The window shows 31 whole columns and 19.8 rows of the playfield.
constexpr int kVisibleColumns = 31;
constexpr double kVisibleRows = 19.8;

QString levelName(int level) {
    return QStringLiteral("%1").arg(level, 2, 10, QLatin1Char('0'));
}
QString mapPath(int level) {
    return QStringLiteral(CW_SOURCE_DIR "/data/map/") + levelName(level) + QStringLiteral(".map");
}
QString solutionPath(int level) {
    return QStringLiteral(CW_SOURCE_DIR "/tests/data/solutions/") + levelName(level) + QStringLiteral(".cwm");
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

std::vector<std::uint8_t> solutionKeys(int level) {
    const QByteArray bytes = MovementRecording::loadFromFile(solutionPath(level)).bytes();
    return {bytes.begin(), bytes.end()};
}

int countCodes(const Board& board, uint8_t code) {
    int count = 0;
    for (const auto& column : board)
        for (uint8_t cell : column)
            count += cell == code ? 1 : 0;
    return count;
}

// The cells the worker can walk to with the crates taken away.
std::set<std::pair<int, int>> workerArea(const MapLevel& level) {
    std::set<std::pair<int, int>> seen{{level.workerStart->column, level.workerStart->row}};
    std::vector<std::pair<int, int>> queue(seen.begin(), seen.end());
    for (std::size_t i = 0; i < queue.size(); ++i)
        for (const auto& [dc, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            const int c = queue[i].first + dc, r = queue[i].second + dr;
            if (!isOnBoard(c, r) ||
                level.board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] == CellWall)
                continue;
            if (seen.insert({c, r}).second) queue.push_back({c, r});
        }
    return seen;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, IsClosedSoundAndCentredInThePlayfield) {
    const int number = GetParam();
    const QByteArray bytes = readAll(mapPath(number));
    // Only the five characters a level needs: no "5", whose crate could never move or be seen.
    for (char ch : bytes)
        EXPECT_TRUE(QByteArray("01234\n").contains(ch)) << "byte " << int(ch);
    EXPECT_EQ(bytes.count('3'), 1);

    const MapLevel level = readMapLevel(mapPath(number));
    ASSERT_TRUE(level.workerStart.has_value());
    const int crates = static_cast<int>(level.crates.size());
    EXPECT_EQ(crates, countCodes(level.board, CellTarget));
    if (number == 1) {
        EXPECT_GE(crates, 2);
        EXPECT_LE(crates, 3);
    }
    if (number >= 19) {
        EXPECT_GE(crates, 8);
    }

    // Everything drawn lies in the visible part, whose last row shows whole, and the walls around
    // the worker keep it and every crate inside them.
    int left = kVisibleColumns, right = -1, top = 99, bottom = -1;
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (level.board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] != CellFloor) {
                left = std::min(left, c);
                right = std::max(right, c);
                top = std::min(top, r);
                bottom = std::max(bottom, r);
            }
    EXPECT_LE(right, kVisibleColumns - 1);
    EXPECT_LE(bottom, static_cast<int>(kVisibleRows) - 1);
    const auto area = workerArea(level);
    for (const auto& [c, r] : area) {
        EXPECT_GT(c, left);
        EXPECT_LT(c, right);
        EXPECT_GT(r, top);
        EXPECT_LT(r, bottom);
    }
    for (const Cell& crate : level.crates)
        EXPECT_TRUE(area.count({crate.column, crate.row})) << crate.column;

    // As much room on the left as on the right, and above as below, give or take a cell.
    EXPECT_LE(std::abs(left - (kVisibleColumns - 1 - right)), 1) << left << " " << right;
    EXPECT_LE(std::abs(top - (kVisibleRows - 1 - bottom)), 1.0) << top << " " << bottom;
}

TEST_P(ShippedLevel, ShippedSolutionCompletesItExactlyAtItsLastKey) {
    const int number = GetParam();
    const MapLevel level = readMapLevel(mapPath(number));
    const std::vector<std::uint8_t> keys = solutionKeys(number);
    ASSERT_FALSE(keys.empty());
    for (std::uint8_t key : keys)
        EXPECT_TRUE(key >= 37 && key <= 40) << int(key);

    const auto played = solvetest::replay(level, keys);
    EXPECT_EQ(played.refusedKeys, 0);
    EXPECT_EQ(played.completedAt, static_cast<int>(keys.size()) - 1);

    // Without its last key the level is not done.
    const std::vector<std::uint8_t> allButLast(keys.begin(), keys.end() - 1);
    EXPECT_EQ(solvetest::replay(level, allButLast).completedAt, -1);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, kLevelCount + 1),
                         [](const auto& info) { return "Level" + levelName(info.param).toStdString(); });

TEST(ShippedLevels, CratesAreMovedIntoPlaceNotHauled) {
    // The levels grow harder by the order the crates must go in, not by long walks: the shipped
    // solutions, which take the fewest pushes, move each crate only a few cells on average. That
    // the search effort rises from level to level is checked by cratewright-levelgen --measure.
    for (int number = 1; number <= kLevelCount; ++number) {
        const MapLevel level = readMapLevel(mapPath(number));
        const auto played = solvetest::replay(level, solutionKeys(number));
        const double perCrate = static_cast<double>(played.pushes) / static_cast<double>(level.crates.size());
        EXPECT_GE(perCrate, 1.0) << "level " << number;
        EXPECT_LE(perCrate, 5.0) << "level " << number;
    }
}

TEST(ShippedLevels, NoTwoLevelsShareTheirShape) {
    // The walls of each level, moved to the top left, so that a copy placed elsewhere still shows.
    std::vector<std::set<std::pair<int, int>>> walls;
    for (int number = 1; number <= kLevelCount; ++number) {
        const MapLevel level = readMapLevel(mapPath(number));
        std::set<std::pair<int, int>> cells;
        int left = kBoardColumns, top = kBoardRows;
        for (int c = 0; c < kBoardColumns; ++c)
            for (int r = 0; r < kBoardRows; ++r)
                if (level.board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] == CellWall) {
                    left = std::min(left, c);
                    top = std::min(top, r);
                }
        for (int c = 0; c < kBoardColumns; ++c)
            for (int r = 0; r < kBoardRows; ++r)
                if (level.board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] == CellWall)
                    cells.insert({c - left, r - top});
        walls.push_back(cells);
    }
    for (std::size_t a = 0; a < walls.size(); ++a)
        for (std::size_t b = a + 1; b < walls.size(); ++b) {
            std::size_t shared = 0;
            for (const auto& cell : walls[a])
                shared += walls[b].count(cell);
            const double overlap =
                static_cast<double>(shared) / static_cast<double>(walls[a].size() + walls[b].size() - shared);
            EXPECT_LT(overlap, 0.8) << "levels " << a + 1 << " and " << b + 1;
        }
}

} // namespace
