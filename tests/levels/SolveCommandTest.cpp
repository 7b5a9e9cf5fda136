// Tests of the cratewright-solve command: the real program on map files in a temporary folder.
#include "SolverTestSupport.h"

#include "recordings/MovementRecording.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds the exit code and both output streams, decoded as UTF-8, so a test can check each stream
// on its own.
struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits at most 120000 ms (two minutes) for the program; if it is still running then, the
// expectation fails, but whatever was read is still returned.
CommandRun runCommand(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

CommandRun solveCommand(const QStringList& args) {
    return runCommand(QStringLiteral(CW_SOLVE_BIN), args);
}

CommandRun checkCommand(const QStringList& args) {
    return runCommand(QStringLiteral(CW_CHECK_BIN), args);
}

// A collection of five levels, as the "--level 6" case below shows; its file name without the
// extension is the name the command prints.
const QString Sample = QStringLiteral(CW_SOURCE_DIR "/tests/data/collections/cosmos-sample.xsb");

class SolveCommand : public ::testing::Test {
  protected:
    // Returns the path even if the file could not be opened. The QFile is closed when it goes out
    // of scope at the return, so the bytes are on disk before any command reads them.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Every test gets its own folder, and QTemporaryDir removes it with its files when the fixture
    // is destroyed.
    QTemporaryDir m_dir;
};

// The board of the ThreeCrates solver case: its fewest pushes are 6, and the command's solution
// takes 14 keys.
const QByteArray Solvable =
    solvetest::mapOf({"  #####", "###   ###", "#   $ . #", "# @ $ . #", "#   $ . #", "###   ###", "  #####"});

TEST_F(SolveCommand, WritesAMovementFileThatSolvesTheLevelInTheGame) {
    const QString map = write("level.map", Solvable);
    const QString out = m_dir.filePath("level.cwm");
    const CommandRun run = solveCommand({map, "-o", out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("solved in 14 moves (6 pushes), ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\nno solution needs fewer pushes\n"));
    EXPECT_TRUE(run.out.contains("written to " + out));

    // The key count matches the "14 moves" printed above, and completedAt 13 is the index of the
    // last key, so the level is completed by that key and not earlier.
    const QByteArray keys = MovementRecording::loadFromFile(out).bytes();
    ASSERT_EQ(keys.size(), 14);
    const auto played = solvetest::replay(Solvable, std::vector<std::uint8_t>(keys.begin(), keys.end()));
    EXPECT_EQ(played.refusedKeys, 0);
    EXPECT_EQ(played.completedAt, 13);
}

TEST_F(SolveCommand, PrintsTheSolutionInLettersWithoutAnOutputFile) {
    const CommandRun run = solveCommand({write("level.map", Solvable)});
    EXPECT_EQ(run.exitCode, 0);
    // The first two lines are the summary and the claim about fewer pushes; the third is the
    // letters, with one capital for each of the 6 pushes.
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2].size(), 14);
    EXPECT_EQ(lines[2].count(QRegularExpression("[LURD]")), 6);
    // Only the map is left in the folder, so nothing is written without -o.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"level.map"});
}

TEST_F(SolveCommand, ExitsWithOneWhenThereIsNoSolutionOrTheTimeRunsOut) {
    // Each crate can reach a target alone but not both at once, so the full search ends with
    // nothing found.
    const CommandRun none = solveCommand(
        {write("none.map", solvetest::mapOf({"#######", "#. . @#", "# $ $ #", "# #  ##", "#######"}))});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.startsWith("no solution: every position the crates can reach was searched ("))
        << none.out.toStdString();

    const QString out = m_dir.filePath("late.cwm");
    // A limit of a millionth of a second is printed with two decimals as 0.00, and a run that
    // gives up writes no movement file.
    const CommandRun late = solveCommand(
        {write("big.map", solvetest::mapOf({"##########", "#  .@   .#", "##$$    ##", "## $.  # #",
                                            "#.   $.# #", "#$$ .##  #", "#        #", "##########"})),
         "--time-limit", "0.000001", "-o", out});
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_TRUE(late.out.startsWith("gave up: the time limit of 0.00 s was reached ("))
        << late.out.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// Bad arguments give exit code 2, with the message on the error stream and nothing on standard
// output; the messages are matched with contains, so the "-3" case checks only the text before the
// quoted value.
TEST_F(SolveCommand, RefusesBadArgumentsAndUnreadableMaps) {
    const QString map = write("level.map", Solvable);
    struct Case {
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {{}, "no map given"},
        {{map, "--time-limit", "soon"}, "the time limit must be a positive number of seconds, not \"soon\""},
        {{map, "--time-limit", "-3"}, "the time limit must be a positive number of seconds"},
        {{map, "-o"}, "-o needs a value"},
        {{map, "--fast"}, "unknown option --fast"},
        {{map, map}, "only one map can be solved at a time"},
        {{m_dir.filePath("missing.map")}, m_dir.filePath("missing.map")},
        {{Sample, "-o", m_dir.filePath("all.cwm")}, "-o needs a single level: choose one with --level N"},
        {{Sample, "--lurd"}, "--lurd needs a single level: choose one with --level N"},
        {{Sample, "--level", "6"}, "The collection \"cosmos-sample\" has 5 levels: there is no level 6."},
        {{Sample, "--level", "0"}, "the level must be a whole number from 1 on, not \"0\""},
        {{map, "--level", "1"}, "is a level map of the game, not a collection"},
    };
    for (const Case& c : cases) {
        const CommandRun run = solveCommand(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(SolveCommand, SolvesALevelOfACollectionInLettersThatTheCheckerAccepts) {
    // Level 3 of the sample starts with crates on their targets and the worker on a target.
    const struct {
        const char* name;
        QStringList options;
    } cases[] = {
        {"letters to a file", {"--lurd", "-o", m_dir.filePath("level3.txt")}},
        {"a movement file", {"-o", m_dir.filePath("level3.cwm")}},
        {"letters printed", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are appended after the level choice, so with -o the output path is always
        // the last option.
        const CommandRun run = solveCommand(QStringList{Sample, "--level", "3"} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith("solved in ")) << run.out.toStdString();
        QString moves;
        if (c.options.contains("-o")) {
            moves = c.options.last();
            EXPECT_TRUE(run.out.endsWith("written to " + moves + "\n")) << run.out.toStdString();
        } else {
            // The printed letters are the last line; they are written to a file because the
            // checker reads its moves from a file.
            const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
            moves = write("printed.txt", lines.last().toUtf8());
        }
        QFile file(moves);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Only -o without --lurd gives a movement file of key bytes; both other cases give
        // letters.
        if (!c.options.contains("--lurd") && c.options.contains("-o")) {
            // A movement file holds the bytes of the arrow keys, 37 to 40, and no letters.
            EXPECT_FALSE(content.isEmpty());
            for (const char byte : content)
                EXPECT_TRUE(byte >= 37 && byte <= 40) << int(byte);
        } else {
            // Lower case letters are walks and upper case are pushes; a single trailing newline is
            // allowed.
            EXPECT_TRUE(QRegularExpression("^[lurdLURD]+\n?$").match(QString::fromUtf8(content)).hasMatch())
                << content.toStdString();
        }
        // The checker replays the moves on the same level and succeeds only if they complete it.
        const CommandRun check = checkCommand({Sample, "--level", "3", moves});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
        EXPECT_TRUE(check.out.endsWith(" pushes)\n")) << check.out.toStdString();
    }
}

TEST_F(SolveCommand, SolvesEveryLevelOfACollectionWithALineEachAndATotal) {
    // The expected lines name level 1 after the Title line that follows its board, and level 2
    // after the ";" line before its board. Level 2's crate stands against the bottom wall, where
    // the worker can never get below it, and level 3 has a crate but no target.
    const QByteArray levels = "Title: Three small ones\n"
                              "\n"
                              "######\n"
                              "#@$ .#\n"
                              "######\n"
                              "Title: One crate\n"
                              "\n"
                              "; Cornered\n"
                              "#####\n"
                              "#@ .#\n"
                              "# $ #\n"
                              "#####\n"
                              "\n"
                              "#####\n"
                              "#@$ #\n"
                              "#####\n";
    const QByteArray solvable = "######\n"
                                "#@$ .#\n"
                                "######\n"
                                "\n"
                                "#######\n"
                                "#@$ . #\n"
                                "# $  .#\n"
                                "#######\n";
    const struct {
        const char* name;
        QByteArray collection;
        int exitCode;
        QStringList lines; // each line's start; the last holds the total
    } cases[] = {
        {"one solvable, one lost, one unplayable",
         levels,
         1,
         {"level 1 \"One crate\": solved in 2 moves (2 pushes), ", "level 2 \"Cornered\": no solution: ",
          "level 3: Level 3 has 1 crate but 0 targets.", "solved 1 of 3 levels in "}},
        {"all solvable",
         solvable,
         0,
         {"level 1: solved in 2 moves (2 pushes), ", "level 2: solved in 8 moves (5 pushes), ",
          "solved 2 of 2 levels in "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A limit of 30 seconds is passed so that no level can end with a time limit instead of
        // the outcome checked below.
        const CommandRun run = solveCommand({write("levels.xsb", c.collection), "--time-limit", "30"});
        // Exit code 1 if any level is left unsolved, 0 if all are solved.
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // Even the level that cannot be played reports on standard output, so the error stream
        // stays empty.
        EXPECT_EQ(run.err, "");
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.lines.size()) << run.out.toStdString();
        // Only the start of each line is compared, because the states and times that follow differ
        // from run to run.
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(c.lines[i])) << lines[i].toStdString();
        // The total line ends with the time taken in seconds.
        EXPECT_TRUE(lines.last().endsWith(" s")) << lines.last().toStdString();
    }
}

} // namespace
