// Tests of cratewright-check, running the real program on maps and movement files in a temp dir.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The outcome of one run of the checker; exitCode stays -1 only if it is never filled from a
// finished process.
struct CheckRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets its own temporary directory in `dir`; the helpers write input files there and run
// the real program on them, so tests share no files.
class CheckTool : public ::testing::Test {
  protected:
    // WriteOnly truncates, so writing the same name twice (as "c.cwm" and "moves" are) replaces
    // the earlier content. The expectations are non-fatal, so a failed write is reported and the
    // test carries on. Returns the full path, ready to pass as an argument.
    QString write(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(content), content.size());
        return path;
    }

    // Runs the program at the build-time path CW_CHECK_BIN. A crash fails the NormalExit check
    // instead of showing up only as a wrong exit code. Both streams are decoded as UTF-8 for
    // comparison.
    CheckRun check(const QStringList& args) {
        QProcess process;
        process.start(QStringLiteral(CW_CHECK_BIN), args);
        // A program that blocks, for instance on a pipe, fails here after 30 seconds rather than
        // holding up the suite.
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Two crates: the first goes right onto its target with two pushes, the second needs the
    // worker to walk round behind it.
    QString twoCrates() { return write("two.map", "1111111\r\n1320401\r\n1020041\r\n1111111\r\n"); }

    // QTemporaryDir deletes itself and its files when the fixture is destroyed.
    QTemporaryDir dir;
};

// One-byte movement-file entries, joined with QByteArray's operator+ to build key sequences such
// as R + R + U.
const QByteArray R = "\x27", L = "\x25", U = "\x26", D = "\x28";

// Worked trace: RR pushes the first crate home and leaves the worker at column 3. U hits the wall
// and is refused. LL, D and RRR push the second crate home. That makes 2+2+1+3 = 8 moves and 2+3 =
// 5 pushes from nine keys.
TEST_F(CheckTool, ASolvingFileIsSolvedAndRefusedKeysAreNotCounted) {
    const QString moves = write("solve.cwm", R + R + U + L + L + D + R + R + R);
    const CheckRun run = check({twoCrates(), moves});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "#######\n"
                       "#   * #\n"
                       "#   @*#\n"
                       "#######\n"
                       "solved after 8 moves (5 pushes)\n");
}

// RR pushes the first crate home; the U against the wall is not counted, so the result is 2 moves
// with one crate left off target.
TEST_F(CheckTool, AnUnfinishedFileIsNotSolved) {
    const CheckRun run = check({twoCrates(), write("half.cwm", R + R + U)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "#######\n"
                       "#  @* #\n"
                       "# $  .#\n"
                       "#######\n"
                       "not solved: 1 of 2 crates off target after 2 moves\n");
}

// With no movement file, the start board is printed with exit code 1 and nothing on stderr.
TEST_F(CheckTool, WithoutAMovementFileItReportsTheStart) {
    const CheckRun run = check({twoCrates()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "#######\n"
                       "#@$ . #\n"
                       "# $  .#\n"
                       "#######\n"
                       "not solved: 2 of 2 crates off target after 0 moves\n");
    EXPECT_EQ(run.err, "");
}

// The first eight keys solve the level as in the first test; the last two L keys are reported but
// not applied, and the exit code is still 0.
TEST_F(CheckTool, KeysAfterTheCompletionAreNotApplied) {
    const CheckRun run = check({twoCrates(), write("long.cwm", R + R + L + L + D + R + R + R + L + L)});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("#   @*#\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("2 keys after the level was complete were not applied"));
    EXPECT_TRUE(run.out.endsWith("solved after 8 moves (5 pushes)\n")) << run.out.toStdString();
}

TEST_F(CheckTool, CompletingWithTheFinishKeyIsNotASolution) {
    // C completes the level in the game (and counts as a move there), so the keys after it are not
    // applied; but the moves did not solve it, however many crates were left off their targets.
    const struct {
        const char* name;
        QByteArray moves;
        const char* last;
    } cases[] = {
        {"crates left off target", R + "C" + R,
         "completed with the finish key, not solved by moves: 2 of 2 crates off target after 2 moves\n"},
        {"one crate home", R + R + "C",
         "completed with the finish key, not solved by moves: 1 of 2 crates off target after 3 moves\n"},
    };
    // First case: R is one move, and C counts as the second move; the trailing R is not applied.
    // Second case: RR pushes one crate home, and C makes it 3 moves.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckRun run = check({twoCrates(), write("c.cwm", c.moves)});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(run.out.contains("solved after")) << run.out.toStdString();
        EXPECT_TRUE(run.out.endsWith(c.last)) << run.out.toStdString();
    }
    // Reruns the first case to check the singular wording for exactly one unapplied key.
    const CheckRun after = check({twoCrates(), write("c.cwm", R + "C" + R)});
    EXPECT_TRUE(after.out.contains("1 key after the level was complete was not applied"))
        << after.out.toStdString();
}

// Row "132405" starts as worker, crate, target, floor and a "5" cell. One R pushes the only real
// crate onto the target, which solves the level, while the "5" cell stays "%".
TEST_F(CheckTool, ACrateHomeOfTheMapWithoutACrateHasItsOwnSymbol) {
    // "5" sets the cell's code only; the real crate pushed home beside it shows as "*".
    const QString map = write("five.map", "111111\n132405\n111111\n");
    const CheckRun run = check({map, write("r.cwm", R)});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_EQ(run.out, "######\n"
                       "# @* %\n"
                       "######\n"
                       "solved after 1 moves (1 pushes)\n");
    // Run with no arguments, the program prints its usage to stderr, and that text is expected to
    // explain the "%" symbol.
    EXPECT_TRUE(check({}).err.contains("% a crate-on-target cell of the map without a crate"));
}

// A FIFO, /dev/zero and symlinks to it must be refused with exit code 2 before any reading.
// Otherwise the program would block or read forever, and the time limit in check would fail the
// test. The message names the path as it was given, including the link's own path.
TEST_F(CheckTool, AMapThatNeverEndsOrWaitsIsAnErrorAtOnce) {
    // ASSERT stops the test, because every case below depends on these files existing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.map")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.map")));
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.cwm")));
    const struct {
        QStringList args;
        QString named;
    } cases[] = {
        {{"/dev/zero"}, "/dev/zero"},
        {{dir.filePath("zero.map")}, dir.filePath("zero.map")},
        {{dir.filePath("pipe.map")}, dir.filePath("pipe.map")},
        {{twoCrates(), dir.filePath("zero.cwm")}, dir.filePath("zero.cwm")},
        {{twoCrates(), dir.filePath("pipe.map")}, dir.filePath("pipe.map")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CheckRun run = check(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains("Cannot open file \"" + c.named + "\". It is a "))
            << run.err.toStdString();
    }
}

// A missing map, a directory, a missing movement file and an empty argument list each give exit
// code 2. The last one prints both usage forms.
TEST_F(CheckTool, AMapItCannotReadIsAnErrorWithExit2) {
    const QString missing = dir.filePath("missing.map");
    CheckRun run = check({missing});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.contains("Cannot open file \"" + missing + "\"")) << run.err.toStdString();

    run = check({dir.path()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(dir.path())) << run.err.toStdString();

    run = check({twoCrates(), dir.filePath("missing.cwm")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("missing.cwm")) << run.err.toStdString();

    run = check({});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("usage: cratewright-check MAP [MOVES]\n"
                                 "       cratewright-check COLLECTION [--level N] [MOVES]\n"));
}

// The explicit length 16 keeps the embedded NUL byte. The literal is split after \x01 because a
// hex escape would otherwise swallow the following digits "24". In the expected board the worker
// ends at column 2 after one push right, so it started on the \x01 cell.
TEST_F(CheckTool, GarbageInAMapIsReadAsTheGameReadsIt) {
    // Bytes without a meaning leave their cells alone; a map without "3" warns and keeps the
    // worker where a new game creates it.
    const QString map = write("odd.map", QByteArray("1111\x00\xff\n1\x01"
                                                    "24\n1111",
                                                    16));
    const CheckRun run = check({map, write("r.cwm", R)});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("no worker start")) << run.err.toStdString();
    EXPECT_EQ(run.out, "####\n"
                       "# @*\n"
                       "####\n"
                       "solved after 1 moves (1 pushes)\n");
}

// A collection in the community's text format: level 1 is the two-crate map above with its
// published solution, level 2 the same board without one, level 3 a board without a worker.
QByteArray twoCrateCollection() {
    // Blank lines separate the levels. Level 1's solution has 8 letters, 5 of them capitals,
    // matching the 8 moves and 5 pushes in SolvedTwoCrates.
    return "Title: Check levels\n"
           "\n"
           "#######\n"
           "#@$ . #\n"
           "# $  .#\n"
           "#######\n"
           "Title: Two crates\n"
           "Solution: RRlldRRR\n"
           "\n"
           "; Unsolved\n"
           "#######\n"
           "#@$ . #\n"
           "# $  .#\n"
           "#######\n"
           "\n"
           "#####\n"
           "# $.#\n"
           "#####\n"
           "Title: Nobody\n";
}

// The expected output for any input that plays the two-crate board to its solution, whatever form
// the moves come in.
const char* const SolvedTwoCrates = "#######\n"
                                    "#   * #\n"
                                    "#   @*#\n"
                                    "#######\n"
                                    "solved after 8 moves (5 pushes)\n";

// The expected output when no key of the input moves the worker on the two-crate board.
const char* const UnsolvedTwoCrates = "#######\n"
                                      "#@$ . #\n"
                                      "# $  .#\n"
                                      "#######\n"
                                      "not solved: 2 of 2 crates off target after 0 moves\n";

TEST_F(CheckTool, MovesInLettersOrBytesPlayOnAMapOrALevelOfACollection) {
    // The board of a collection level is shown as its file draws it, without the playfield's
    // margin round the centred level, so it looks the same as the map's.
    const QString collection = write("levels.xsb", twoCrateCollection());
    const QString map = twoCrates();
    const struct {
        const char* name;
        QStringList levels;
        // An empty value means no file is written, so the program falls back to the level's own
        // Solution line, if it has one.
        QByteArray moves; // empty: no moves file at all
        int exitCode;
        QString out;
    } cases[] = {
        {"letters on a collection level", {collection}, "RRlldRRR", 0, SolvedTwoCrates},
        {"letters with counts and line breaks",
         {collection, "--level", "1"},
         "2Rll\nd3R\n",
         0,
         SolvedTwoCrates},
        {"a movement file on a collection level",
         {collection},
         R + R + U + L + L + D + R + R + R,
         0,
         SolvedTwoCrates},
        {"the level's own solution line", {collection}, "", 0, SolvedTwoCrates},
        {"letters on a map of the game", {map}, "RRlldRRR", 0, SolvedTwoCrates},
        {"letters that stop short",
         {collection},
         "RRu",
         1,
         "#######\n"
         "#  @* #\n"
         "# $  .#\n"
         "#######\n"
         "not solved: 1 of 2 crates off target after 2 moves\n"},
        // Text that is no solution in letters is taken for the bytes of a movement file, none of
        // which is a key of the game here.
        {"letters with a stray character", {collection}, "RRx", 1, UnsolvedTwoCrates},
        {"a level without a solution line", {collection, "--level", "2"}, "", 1, UnsolvedTwoCrates},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args = c.levels;
        // Every case reuses the name "moves", so each write overwrites the previous case's file.
        if (!c.moves.isEmpty()) args.append(write("moves", c.moves));
        const CheckRun run = check(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out);
        // None of these cases may warn; stderr must stay empty.
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(CheckTool, EveryPublishedSolutionOfTheSampleCollectionSolvesItsLevel) {
    // CW_SOURCE_DIR is fixed at build time, so the test finds the sample collection wherever it
    // runs.
    const QString sample = QStringLiteral(CW_SOURCE_DIR "/tests/data/collections/cosmos-sample.xsb");
    // The moves and capitals (pushes) of each published solution: the game must count the same.
    const char* const results[] = {
        "solved after 37 moves (6 pushes)\n",  "solved after 66 moves (10 pushes)\n",
        "solved after 79 moves (21 pushes)\n", "solved after 119 moves (26 pushes)\n",
        "solved after 98 moves (25 pushes)\n",
    };
    // Each level's output must end with the counts from results[level - 1]; exit code 0 alone
    // would not prove the counts agree.
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        const CheckRun run = check({sample, "--level", QString::number(level)});
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.endsWith(results[level - 1])) << run.out.toStdString();
    }
}

// Each bad choice of level exits with code 2 and prints nothing on stdout. The cases are: a level
// past the third, the worker-less level 3, a non-numeric or zero level, --level without a value,
// --level on a game map, and a solution containing the letter "x".
TEST_F(CheckTool, ALevelThatCannotBeChosenOrPlayedIsAnErrorWithExit2) {
    const QString collection = write("levels.xsb", twoCrateCollection());
    const struct {
        QStringList args;
        QString message;
    } cases[] = {
        {{collection, "--level", "4"},
         "The collection \"Check levels\" has 3 levels: there is no level 4.\n"},
        {{collection, "--level", "3"}, "Level 3 \"Nobody\" has no worker.\n"},
        {{collection, "--level", "0"}, "the level must be a whole number from 1 on, not \"0\"\nusage: "},
        {{collection, "--level", "two"}, "the level must be a whole number from 1 on, not \"two\"\nusage: "},
        {{collection, "--level"}, "--level needs a value\nusage: "},
        {{twoCrates(), "--level", "1"}, "is a level map of the game, not a collection"},
        {{write("broken.xsb", "#####\n#@$.#\n#####\nSolution: Rx\n")},
         "\"x\" is no move: a solution is written with the letters l, u, r and d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CheckRun run = check(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

} // namespace
