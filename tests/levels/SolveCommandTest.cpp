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

struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CommandRun solveCommand(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(CW_SOLVE_BIN), args);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class SolveCommand : public ::testing::Test {
  protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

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

    const QByteArray keys = MovementRecording::loadFromFile(out).bytes();
    ASSERT_EQ(keys.size(), 14);
    const auto played = solvetest::replay(Solvable, std::vector<std::uint8_t>(keys.begin(), keys.end()));
    EXPECT_EQ(played.refusedKeys, 0);
    EXPECT_EQ(played.completedAt, 13);
}

TEST_F(SolveCommand, PrintsTheSolutionInLettersWithoutAnOutputFile) {
    const CommandRun run = solveCommand({write("level.map", Solvable)});
    EXPECT_EQ(run.exitCode, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2].size(), 14);
    EXPECT_EQ(lines[2].count(QRegularExpression("[LURD]")), 6);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"level.map"});
}

TEST_F(SolveCommand, ExitsWithOneWhenThereIsNoSolutionOrTheTimeRunsOut) {
    const CommandRun none = solveCommand(
        {write("none.map", solvetest::mapOf({"#######", "#. . @#", "# $ $ #", "# #  ##", "#######"}))});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.startsWith("no solution: every position the crates can reach was searched ("))
        << none.out.toStdString();

    const QString out = m_dir.filePath("late.cwm");
    const CommandRun late = solveCommand(
        {write("big.map", solvetest::mapOf({"##########", "#  .@   .#", "##$$    ##", "## $.  # #",
                                            "#.   $.# #", "#$$ .##  #", "#        #", "##########"})),
         "--time-limit", "0.000001", "-o", out});
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_TRUE(late.out.startsWith("gave up: the time limit of 0.00 s was reached ("))
        << late.out.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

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
    };
    for (const Case& c : cases) {
        const CommandRun run = solveCommand(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
