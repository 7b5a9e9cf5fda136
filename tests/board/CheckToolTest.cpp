// Tests of cratewright-check, running the real program on maps and movement files in a temp dir.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct CheckRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class CheckTool : public ::testing::Test {
  protected:
    QString write(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(content), content.size());
        return path;
    }

    CheckRun check(const QStringList& args) {
        QProcess process;
        process.start(QStringLiteral(CW_CHECK_BIN), args);
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Two crates: the first goes right onto its target with two pushes, the second needs the
    // worker to walk round behind it.
    QString twoCrates() { return write("two.map", "1111111\r\n1320401\r\n1020041\r\n1111111\r\n"); }

    QTemporaryDir dir;
};

const QByteArray R = "\x27", L = "\x25", U = "\x26", D = "\x28";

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

TEST_F(CheckTool, AnUnfinishedFileIsNotSolved) {
    const CheckRun run = check({twoCrates(), write("half.cwm", R + R + U)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "#######\n"
                       "#  @* #\n"
                       "# $  .#\n"
                       "#######\n"
                       "not solved: 1 of 2 crates off target after 2 moves\n");
}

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

TEST_F(CheckTool, KeysAfterTheCompletionAreNotApplied) {
    const CheckRun run = check({twoCrates(), write("long.cwm", R + R + L + L + D + R + R + R + L + L)});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("#   @*#\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("2 keys after the level was complete were not applied"));
    EXPECT_TRUE(run.out.endsWith("solved after 8 moves (5 pushes)\n")) << run.out.toStdString();
}

TEST_F(CheckTool, CFinishesTheLevelAsInTheGame) {
    const CheckRun run = check({twoCrates(), write("c.cwm", R + "C")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("finished with the C key, 2 of 2 crates off target"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("solved after 2 moves (1 pushes)\n")) << run.out.toStdString();
}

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
    EXPECT_TRUE(run.err.contains("usage: cratewright-check MAP [MOVES.cwm]"));
}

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

} // namespace
