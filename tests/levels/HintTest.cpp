// Hints: the first push of a solution from the position in play, searched on a worker thread, and
// the game session asking for them, showing them and following them.
#include "SolverTestSupport.h"

#include "levels/GameSession.h"
#include "solver/Hint.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using solvetest::mapOf;

namespace {

constexpr GameKey L = GameKey::Left, R = GameKey::Right, U = GameKey::Up, D = GameKey::Down;

// The worker has to walk down beside the crate before the one push that finishes the level.
const std::vector<const char*> kWalkThenPush = {
    "#######",
    "#@    #",
    "# $.  #",
    "#######",
};

// A crate in a corner, off its target: lost from the start.
const std::vector<const char*> kCornered = {
    "######",
    "#$  .#",
    "#  @ #",
    "######",
};

// Each crate can reach a target alone, but not both at once: the search has to prove it, since no
// crate is stuck yet.
const std::vector<const char*> kOneWayOnly = {
    "#######", "#. . @#", "# $ $ #", "# #  ##", "#######",
};

LevelState stateOf(const std::vector<const char*>& rows) {
    return startLevelState(parseMapLevel(mapOf(rows)));
}

} // namespace

TEST(Hints, TheFirstPushOfASolutionWithTheWalkToIt) {
    const LevelState state = stateOf(kWalkThenPush);
    const Hint hint = findHint(state, hintSolverOptions());
    ASSERT_EQ(hint.outcome, Hint::Outcome::Found);
    EXPECT_EQ(hint.keys, (std::vector<GameKey>{D, R}));
    EXPECT_EQ(hint.crate, 0);
    EXPECT_EQ(hint.direction, Direction::Right);
    EXPECT_EQ(hint.crateCell(state), (Cell{2, 2}));
}

TEST(Hints, PositionsWithoutAHint) {
    std::atomic<bool> stopped{true};
    solve::SolverOptions noTime = hintSolverOptions();
    noTime.timeLimitSeconds = 0;
    struct Case {
        const char* name;
        std::vector<const char*> rows;
        solve::SolverOptions options;
        Hint::Outcome outcome;
    } cases[] = {
        {"a crate in a corner", kCornered, hintSolverOptions(), Hint::Outcome::Lost},
        {"crates that block each other's way", kOneWayOnly, hintSolverOptions(), Hint::Outcome::Lost},
        {"no time to search", kWalkThenPush, noTime, Hint::Outcome::NotFoundInTime},
        {"asked to stop", kWalkThenPush, hintSolverOptions(&stopped), Hint::Outcome::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Hint hint = findHint(stateOf(c.rows), c.options);
        EXPECT_EQ(hint.outcome, c.outcome);
        EXPECT_TRUE(hint.keys.empty());
        EXPECT_EQ(hint.crate, -1);
    }
}

// The position in play, not the level's start: crates already moved, one of them onto a target,
// and a crate code without a crate piece that blocks like a wall.
TEST(Hints, TheSolverSeesThePositionInPlay) {
    LevelState state = startLevelState(parseMapLevel("1111111\r\n"
                                                     "1300001\r\n"
                                                     "1024001\r\n"
                                                     "1000241\r\n"
                                                     "1500001\r\n"
                                                     "1111111\r\n"));
    for (const GameKey key : {D, R}) // the first crate onto its target
        ASSERT_TRUE(state.press(key).accepted);
    const solve::SolverLevel level = solve::levelFromState(state);
    EXPECT_EQ(level.worker, (solve::GridCell{2, 2}));
    EXPECT_EQ(level.crates, (std::vector<solve::GridCell>{{3, 2}, {4, 3}}));
    EXPECT_EQ(level.at(3, 2), solve::Terrain::Target); // the crate that stands on its target
    EXPECT_EQ(level.at(2, 2), solve::Terrain::Floor);  // where it stood
    EXPECT_EQ(level.at(1, 4), solve::Terrain::Wall);   // the "5" without a crate piece

    const Hint hint = findHint(state, hintSolverOptions());
    ASSERT_EQ(hint.outcome, Hint::Outcome::Found);
    EXPECT_EQ(hint.crate, 1);
    EXPECT_EQ(hint.direction, Direction::Right);
}

// The session with a real worker thread: the results come through the event loop.
class SessionHints : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QObject::connect(&session, &GameSession::hintChanged,
                         [this](GameSession::HintStatus status) { statuses.push_back(status); });
        QObject::connect(&session, &GameSession::levelCompleted,
                         [this](int, const QString&) { ++completed; });
    }

    void start(const std::vector<const char*>& rows) {
        const QString path = dir.filePath("level.map");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mapOf(rows));
        file.close();
        session.startMapFile(path);
        statuses.clear();
    }

    // Lets the worker thread's result arrive; false when the search did not end in time.
    bool waitForSearch() {
        QElapsedTimer timer;
        timer.start();
        while (session.hintStatus() == GameSession::HintStatus::Searching && timer.elapsed() < 30'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return session.hintStatus() != GameSession::HintStatus::Searching;
    }

    // Events for a while, so a search that should have been dropped has the time to come back.
    static void settle() {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    int argc = 1;
    char name[8] = "test";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    GameSession session;
    std::vector<GameSession::HintStatus> statuses;
    int completed = 0;
};

using Status = GameSession::HintStatus;

TEST_F(SessionHints, ASecondAskWalksThereAndMakesThePushCountedAndRecorded) {
    start(kWalkThenPush);
    session.askForHint();
    EXPECT_EQ(session.hintStatus(), Status::Searching);
    ASSERT_TRUE(waitForSearch());
    ASSERT_EQ(session.hintStatus(), Status::Shown);
    EXPECT_EQ(session.hint().crate, 0);
    EXPECT_EQ(session.hint().direction, Direction::Right);
    EXPECT_EQ(session.moveCount(), 0); // showing a hint moves nothing

    session.askForHint();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(session.moveCount(), 2);
    EXPECT_EQ(session.recording()->bytes(), QByteArray("\x28\x27")); // down, right
    EXPECT_EQ(statuses, (std::vector<Status>{Status::Searching, Status::Shown, Status::None}));
}

TEST_F(SessionHints, AMoveOrALevelStartCancelsTheSearchAndDropsTheHint) {
    start(kWalkThenPush);
    session.askForHint();
    session.press(R); // before the result has come back
    EXPECT_EQ(session.hintStatus(), Status::None);
    settle();
    EXPECT_EQ(session.hintStatus(), Status::None);

    session.askForHint();
    ASSERT_TRUE(waitForSearch());
    ASSERT_EQ(session.hintStatus(), Status::Shown);
    session.undo();
    EXPECT_EQ(session.hintStatus(), Status::None);

    session.askForHint();
    start(kWalkThenPush);
    settle();
    EXPECT_EQ(session.hintStatus(), Status::None);
}

TEST_F(SessionHints, CancellingASearch) {
    start(kWalkThenPush);
    EXPECT_FALSE(session.cancelHintSearch());
    session.askForHint();
    EXPECT_TRUE(session.cancelHintSearch());
    EXPECT_EQ(session.hintStatus(), Status::None);
    settle();
    EXPECT_EQ(session.hintStatus(), Status::None);
    EXPECT_EQ(statuses, (std::vector<Status>{Status::Searching, Status::None}));
}

TEST_F(SessionHints, LostAndOutOfTime) {
    // A stuck crate is known at once, without a search.
    start(kCornered);
    session.askForHint();
    EXPECT_EQ(session.hintStatus(), Status::Lost);

    // The search proves it when no crate is stuck yet.
    start(kOneWayOnly);
    session.askForHint();
    ASSERT_TRUE(waitForSearch());
    EXPECT_EQ(session.hintStatus(), Status::Lost);

    solve::SolverOptions noTime = hintSolverOptions();
    noTime.timeLimitSeconds = 0;
    session.setHintOptions(noTime);
    start(kWalkThenPush);
    session.askForHint();
    ASSERT_TRUE(waitForSearch());
    EXPECT_EQ(session.hintStatus(), Status::NotFoundInTime);
}

TEST_F(SessionHints, AskingDuringAReplayEndsTheReplay) {
    start(kWalkThenPush);
    for (const GameKey key : {R, R, L, L})
        session.press(key);
    const QString path = dir.filePath("walk.cwm");
    session.saveRecording(path);
    start(kWalkThenPush);
    session.openRecording(path);
    ASSERT_TRUE(session.replayStep());
    session.askForHint();
    EXPECT_FALSE(session.replayStep()); // the keys not yet replayed are gone
    ASSERT_TRUE(waitForSearch());
    EXPECT_EQ(session.hintStatus(), Status::Shown);
}

// Following nothing but hints from the start finishes each of the first levels, and what was
// recorded is a solution by the game's rules.
TEST_F(SessionHints, FollowingHintsFromTheStartSolvesTheFirstLevels) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        session.setDataDirectory(QStringLiteral(CW_SOURCE_DIR "/data"));
        const QString map = session.levelMapPath(level);
        session.startMapFile(map);
        completed = 0;
        for (int pushes = 0; completed == 0 && pushes < 500; ++pushes) {
            session.askForHint();
            ASSERT_TRUE(waitForSearch());
            ASSERT_EQ(session.hintStatus(), Status::Shown);
            const Cell crate = session.hint().crateCell(session.state());
            const Direction direction = session.hint().direction;
            const int crateIndex = session.hint().crate;
            session.askForHint();
            if (completed == 0) {
                EXPECT_EQ(session.state().crates[size_t(crateIndex)], step(crate, direction));
            }
        }
        ASSERT_EQ(completed, 1);
        const QByteArray bytes = session.recording()->bytes();
        const solvetest::Replay replay =
            solvetest::replay(readMapLevel(map), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_EQ(replay.refusedKeys, 0);
        EXPECT_EQ(replay.completedAt, bytes.size() - 1);
    }
}
