// Level collections in the community's text convention: the reader on a table of texts, the
// writer's round trip, the game's level made of each, and published levels played by their
// published solutions.
#include "levels/LevelCollection.h"
#include "recordings/Lurd.h"
#include "recordings/MovementRecording.h"
#include "shell/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs the operation and returns the message of an Exception it throws, or the text "no error"
// when it returns normally; exceptions of other types pass through.
QString errorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const Exception& e) {
        return e.message();
    }
    return "no error";
}

// Joins a list with '|' so that a board or comment block of several lines compares as one string,
// matching how the expected rows in the tables are written.
std::string text(const QStringList& lines) {
    return lines.join(u'|').toStdString();
}

} // namespace

// Each case holds parallel lists with one entry per level, so the size of titles also fixes how
// many levels the reader must find.
TEST(LevelCollectionReader, TableOfTexts) {
    struct Case {
        const char* name;
        QByteArray text;
        const char* collectionTitle;
        std::vector<std::string> titles; // one per level
        std::vector<std::string> rows;   // per level, joined by "|"
        std::vector<std::string> comments;
        std::vector<std::string> solutions;
    } cases[] = {
        {"one bare level, named after the file",
         "#####\n#@$.#\n#####\n",
         "fallback",
         {""},
         {"#####|#@$.#|#####"},
         {""},
         {""}},
        {"a comment line before each board names it; solutions after",
         "; One\n#####\n#@$.#\n#####\nsolution: R\n\n; Two\n######\n#@ $.#\n######\nSolution: rR\n",
         "fallback",
         {"One", "Two"},
         {"#####|#@$.#|#####", "######|#@ $.#|######"},
         {"", ""},
         {"R", "rR"}},
        {"a heading parted by a blank line names the collection; Title: lines after the board",
         "Title: Small Ones\nAuthor: Someone\n\n#####\n#@*#\n#####\nTitle: Crate at home\nAuthor: X\n",
         "Small Ones",
         {"Crate at home"},
         {"#####|#@*#|#####"},
         {"Author: X"},
         {""}},
        {"ragged rows, floor outside the walls, - and _ floor, + and *",
         "  ####\n###  #\n#+$ *#\n#_-$.#\n######\n",
         "fallback",
         {""},
         {"  ####|###  #|#+$ *#|#_-$.#|######"},
         {""},
         {""}},
        {"CR LF and trailing spaces",
         "; Windows\r\n#####   \r\n#@$.#\r\n#####\r\n",
         "fallback",
         {"Windows"},
         {"#####|#@$.#|#####"},
         {""},
         {""}},
        {"tabs stand for spaces up to the next multiple of 8",
         "\t#####\n\t#@$.#\n\t#####\n",
         "fallback",
         {""},
         {"        #####|        #@$.#|        #####"},
         {""},
         {""}},
        {"text without a board", "Just some words.\nAnd more.\n", "Just some words.", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the title used when the text gives none; the first cases expect
        // "fallback", while the last case shows the first line of a text with no board becoming
        // the title instead.
        const LevelCollection collection = parseLevelCollection(c.text, "fallback");
        EXPECT_EQ(collection.title.toStdString(), c.collectionTitle);
        ASSERT_EQ(collection.levels.size(), c.titles.size());
        for (size_t i = 0; i < collection.levels.size(); ++i) {
            const CollectionLevel& level = collection.levels[i];
            EXPECT_EQ(level.title.toStdString(), c.titles[i]);
            EXPECT_EQ(text(level.rows), c.rows[i]);
            EXPECT_EQ(text(level.comments), c.comments[i]);
            EXPECT_EQ(level.solution.toStdString(), c.solutions[i]);
        }
    }
    // Heading lines before the blank line go to the collection's own comments, while the Author
    // line after the board went to the level.
    EXPECT_EQ(
        text(
            parseLevelCollection("Title: Small Ones\nAuthor: Someone\n\n#####\n#@*#\n#####\n", "f").comments),
        "Author: Someone");
}

TEST(LevelCollectionReader, WritingAndReadingBackGivesTheSameCollection) {
    const QByteArray texts[] = {
        "; One\n#####\n#@$.#\n#####\nsolution: R\n\n; Two\n  ######\n###@ $.#\n########\nSolution: rR\n",
        "Title: Small Ones\nAuthor: Someone\n\n#####\n#@*#\n#####\nTitle: Crate at home\nAuthor: X\n",
        "#####\n#+$ *#\n######\n",
    };
    for (const QByteArray& original : texts) {
        SCOPED_TRACE(original.toStdString());
        // The check compares parsed collections rather than bytes, so the writer may lay the text
        // out differently as long as reading it back gives equal fields.
        const LevelCollection collection = parseLevelCollection(original, "fallback");
        const QByteArray written = writeLevelCollection(collection);
        EXPECT_EQ(parseLevelCollection(written, "other"), collection) << written.toStdString();
    }
}

TEST(LevelCollectionLevels, ALevelBecomesTheGamesLevelCentredInThePlayfield) {
    const LevelCollection collection = parseLevelCollection("  ####\n###  #\n#+$ *#\n#_-$.#\n######\n", "f");
    const MapLevel map = mapLevelOf(collection.levels[0], 1);
    // Six columns and five rows, centred in 32 x 20: the first column is 13, the first row 7.
    const int left = 13, top = 7;
    // The board is indexed by column first, then row, each offset by where the level was placed.
    auto code = [&](int column, int row) { return map.board[left + column][top + row]; };
    EXPECT_EQ(code(0, 0), CellFloor) << "floor outside the walls";
    EXPECT_EQ(code(2, 0), CellWall);
    // A worker on a target leaves the target in the board; the worker itself is kept only in
    // workerStart.
    EXPECT_EQ(code(1, 2), CellTarget) << "the worker starts on a target";
    EXPECT_EQ(code(2, 2), CellCrate);
    EXPECT_EQ(code(4, 2), CellCrateOnTarget) << "a crate that starts on its target";
    EXPECT_EQ(code(1, 3), CellFloor);
    EXPECT_EQ(code(2, 3), CellFloor);
    EXPECT_EQ(map.workerStart, (Cell{left + 1, top + 2}));
    EXPECT_EQ(map.crates, (std::vector<Cell>{{left + 2, top + 2}, {left + 4, top + 2}, {left + 3, top + 3}}));
    // The crosses are the three target cells: under the worker's '+', under the '*' crate and the
    // bare '.', matching the three crates.
    EXPECT_EQ(map.scenery.crosses,
              (std::vector<Cell>{{left + 1, top + 2}, {left + 4, top + 2}, {left + 4, top + 3}}));
    // Counting the '#' signs row by row gives 4 + 4 + 2 + 2 + 6 = 18.
    EXPECT_EQ(map.scenery.walls.size(), 18u);
    // Two of the three crates, at columns 2 and 3, start off their targets, so the level is not
    // solved at the start.
    EXPECT_FALSE(startLevelState(map).solved());
}

TEST(LevelCollectionLevels, LevelsTheGameCannotPlayAreRefusedByNumberAndTitle) {
    // One row is '#@$.' plus 28 spaces and a '#', 33 cells, one more than the playfield holds.
    const QByteArray wide =
        QByteArray(33, '#') + "\n#@$." + QByteArray(28, ' ') + "#\n" + QByteArray(33, '#') + "\n";
    // After the comment line come two board rows, 19 middle rows and a closing row: 22 rows, two
    // more than the limit of 20.
    QByteArray tall = "; Tall\n#####\n#@$.#\n";
    for (int i = 0; i < 19; ++i)
        tall += "#   #\n";
    tall += "#####\n";
    const struct {
        const char* name;
        QByteArray text;
        const char* error;
    } cases[] = {
        {"too wide", wide, "Level 1 is 33 × 3 cells: the playfield has room for 32 × 20."},
        {"too tall", tall, "Level 1 \"Tall\" is 5 × 22 cells: the playfield has room for 32 × 20."},
        {"no worker", "; Empty\n#####\n# $.#\n#####\n", "Level 1 \"Empty\" has no worker."},
        {"two workers", "######\n#@$.@#\n######\n", "Level 1 has 2 workers."},
        {"no crates", "####\n#@.#\n####\n", "Level 1 has no crates."},
        {"more crates than targets", "######\n#@$$.#\n######\n", "Level 1 has 2 crates but 1 target."},
        {"more targets than crates", "######\n#@*..#\n######\n", "Level 1 has 1 crate but 3 targets."},
    };
    // Each text is read without complaint; the refusal comes only when the level is turned into
    // the game's level, and the number passed here is the one named in the message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelCollection collection = parseLevelCollection(c.text, "f");
        ASSERT_EQ(collection.levels.size(), 1u);
        // A level with a title is named with it in quotes, and one without is named by number
        // alone.
        EXPECT_EQ(errorOf([&] { mapLevelOf(collection.levels[0], 1); }).toStdString(), c.error);
    }
}

TEST(LevelCollectionFiles, AFileWithoutLevelsOrThatIsNoFileIsRefused) {
    QTemporaryDir dir;
    const QString words = dir.filePath("words.txt");
    QFile file(words);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("No levels here.\n");
    file.close();
    // A text with no board is refused by its file name, not its full path.
    EXPECT_EQ(errorOf([&] { readLevelCollection(words); }), "The file \"words.txt\" holds no level.");
    // A directory is refused too; only the fact that some error is raised is checked here, not its
    // wording.
    EXPECT_NE(errorOf([&] { readLevelCollection(dir.path()); }), "no error");
    const QString one = dir.filePath("Tiny Set.xsb");
    QFile level(one);
    ASSERT_TRUE(level.open(QIODevice::WriteOnly));
    level.write("#####\n#@$.#\n#####\n");
    level.close();
    // With no heading, the title comes from the file name without its extension.
    EXPECT_EQ(readLevelCollection(one).title, "Tiny Set");
}

TEST(Lurd, LettersToMovementBytesAndBack) {
    // Upper and lower case give the same bytes, so pushes and walks are not told apart in the
    // movement.
    EXPECT_EQ(movementFromLurd(u"lurdLURD"), QByteArray("\x25\x26\x27\x28\x25\x26\x27\x28"));
    // A number repeats the move after it, and spaces and line breaks are skipped: 3r, 2L and d
    // give six bytes.
    EXPECT_EQ(movementFromLurd(u"3r 2L\n d"), QByteArray("\x27\x27\x27\x25\x25\x28"));
    EXPECT_EQ(movementFromLurd(u""), QByteArray());
    const struct {
        const char16_t* text;
        const char* error;
    } bad[] = {
        {u"rrx",
         "\"x\" is no move: a solution is written with the letters l, u, r and d, in capitals for pushes."},
        {u"r3", "The solution ends with a number and no move after it."},
        {u"99999999999r", "The solution has more moves than a movement file may hold."},
    };
    for (const auto& c : bad)
        EXPECT_EQ(errorOf([&] { movementFromLurd(c.text); }).toStdString(), c.error);
    // The try form returns no value instead of throwing, and text of only blanks counts as no
    // solution either.
    EXPECT_FALSE(tryMovementFromLurd(u"Hello world").has_value());
    EXPECT_FALSE(tryMovementFromLurd(u"  \n").has_value());
    EXPECT_TRUE(tryMovementFromLurd(u"uuL").has_value());

    // Walks in lower case, pushes in capitals; refused keys and C leave no letter.
    const LevelState start =
        startLevelState(mapLevelOf(parseLevelCollection("#######\n#@ $ .#\n#######\n", "f").levels[0], 1));
    // Up and left run into walls; two pushes bring the crate home; C is no move of the convention.
    EXPECT_EQ(lurdFromMovement(start, movementFromLurd(u"ulrrrlr") + QByteArray("\x43")), "rRRlr");
}

// Published levels, some starting with crates on their targets or the worker on one, played by
// their published solutions under the game's rules: each completes exactly at its last move, and
// writing the moves back in letters gives the published solution.
TEST(LevelCollectionFiles, PublishedLevelsArePlayedByTheirPublishedSolutions) {
    const LevelCollection collection =
        readLevelCollection(QStringLiteral(CW_SOURCE_DIR "/tests/data/collections/cosmos-sample.xsb"));
    ASSERT_EQ(collection.levels.size(), 5u);
    for (size_t i = 0; i < collection.levels.size(); ++i) {
        const CollectionLevel& level = collection.levels[i];
        SCOPED_TRACE(level.title.toStdString());
        ASSERT_FALSE(level.solution.isEmpty());
        const LevelState start = startLevelState(mapLevelOf(level, static_cast<int>(i) + 1));
        const QByteArray moves = movementFromLurd(level.solution);
        LevelState state = start;
        int completedAt = -1;
        for (qsizetype k = 0; k < moves.size(); ++k) {
            // The byte comes from movementFromLurd, and each move of the solution must be accepted
            // under the game's rules.
            const MoveResult move = state.press(*keyFromMovementByte(static_cast<uint8_t>(moves[k])));
            ASSERT_TRUE(move.accepted) << "move " << k;
            // Only the first completing move is kept, so a solution that finishes early and then
            // moves on shows up as a mismatch below.
            if (move.completes && completedAt < 0) completedAt = static_cast<int>(k);
        }
        // Completing exactly at the last index means the solution has no moves left over after the
        // level is done.
        EXPECT_EQ(completedAt, moves.size() - 1);
        // Writing back must match the letters exactly, so the case of each push in the published
        // solution has to agree with what the game does.
        EXPECT_EQ(lurdFromMovement(start, moves), level.solution);
    }
}
