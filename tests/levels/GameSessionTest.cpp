// The game session without any window: level start, keys, the recording and its replay,
// completion, the level codes and maps that fail half-way.
#include "levels/GameSession.h"
#include "recordings/Lurd.h"
#include "shell/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Worker at (1,1); one crate at (2,2) left of its target at (3,2), with a wall behind the target;
// the corridor of row 1 ends in a wall at column 5.
const char* const kSmallLevel = "1111111\r\n"
                                "1300011\r\n"
                                "1024101\r\n"
                                "1111111\r\n";

// Two crates and two targets, neither crate on its target: crate (2,2) goes onto the target (3,2)
// with a push to the right from (1,2) and off it again with the next one; crate (4,3) goes onto
// the target (5,3) from (3,3). No single push finishes this level.
const char* const kUndoLevel = "1111111\r\n"
                               "1300001\r\n"
                               "1024001\r\n"
                               "1000241\r\n"
                               "1111111\r\n";

constexpr GameKey L = GameKey::Left, U = GameKey::Up, R = GameKey::Right, D = GameKey::Down,
                  C = GameKey::Finish;

std::string cellText(Cell cell) {
    return std::to_string(cell.column) + "," + std::to_string(cell.row);
}

class GameSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath("map")));
        writeMap(1, kSmallLevel);
        writeMap(2, kSmallLevel);
        session.setDataDirectory(dir.path());
        // Everything the session reports, in order, as short lines.
        QObject::connect(&session, &GameSession::levelStarted,
                         [this](int level) { events.push_back("start " + std::to_string(level)); });
        QObject::connect(&session, &GameSession::workerMoved,
                         [this](Cell cell, std::optional<Direction>, bool stepped) {
                             events.push_back((stepped ? "step " : "follow ") + cellText(cell));
                         });
        QObject::connect(&session, &GameSession::cratePushed, [this](int crate, Cell cell) {
            events.push_back("push " + std::to_string(crate) + " " + cellText(cell));
        });
        QObject::connect(&session, &GameSession::moveCountChanged,
                         [this](int count) { events.push_back("count " + std::to_string(count)); });
        QObject::connect(&session, &GameSession::levelCompleted, [this](int level, const QString& code) {
            events.push_back("complete " + std::to_string(level) + " " + code.toStdString());
        });
        QObject::connect(&session, &GameSession::levelUnlocked,
                         [this](int level) { events.push_back("unlock " + std::to_string(level)); });
    }

    void writeMap(int level, const QByteArray& text) {
        QFile f(dir.filePath(QString("map/%1.map").arg(level, 2, 10, QChar('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Writes a movement file into the test's folder and opens it for the replay.
    void openMoves(const QByteArray& bytes) {
        QFile file(dir.filePath("moves.cwm"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        session.openRecording(dir.filePath("moves.cwm"));
    }

    void press(std::initializer_list<GameKey> keys) {
        for (GameKey key : keys)
            session.press(key);
    }

    QByteArray recorded() const { return session.recording() ? session.recording()->bytes() : QByteArray(); }

    QTemporaryDir dir;
    GameSession session;
    std::vector<std::string> events;
};

TEST_F(GameSessionTest, KeysDoNothingBeforeTheFirstLevel) {
    press({R, C});
    EXPECT_TRUE(session.inputLocked());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(session.recording(), nullptr);
    EXPECT_FALSE(session.state().facing) << "the worker is not drawn before it is placed";
}

TEST_F(GameSessionTest, StartingALevelSetsUpBoardPiecesSceneryAndAnEmptyRecording) {
    session.startLevel();
    EXPECT_EQ(events, (std::vector<std::string>{"start 1", "count 0"}));
    EXPECT_FALSE(session.inputLocked());
    const LevelState& state = session.state();
    EXPECT_EQ(state.worker, (Cell{1, 1}));
    EXPECT_EQ(state.facing, Direction::Up);
    EXPECT_EQ(state.crates, (std::vector<Cell>{{2, 2}}));
    EXPECT_EQ(state.board[1][1], CellFloor) << "the worker's cell is not written";
    EXPECT_EQ(state.board[2][2], CellCrate);
    EXPECT_EQ(state.board[3][2], CellTarget);
    EXPECT_EQ(session.scenery().walls.size(), 20u);
    EXPECT_EQ(session.scenery().crosses, (std::vector<Cell>{{3, 2}}));
    ASSERT_NE(session.recording(), nullptr);
    EXPECT_EQ(session.recording()->size(), 0);
}

TEST_F(GameSessionTest, AcceptedKeysAreCountedAndRecordedRefusedOnesAreNot) {
    session.startLevel();
    events.clear();
    press({R, R, R, R}); // the fourth meets the wall
    EXPECT_EQ(session.moveCount(), 3);
    EXPECT_EQ(recorded(), QByteArray("\x27\x27\x27"));
    EXPECT_EQ(events, (std::vector<std::string>{"step 2,1", "count 1", "step 3,1", "count 2", "step 4,1",
                                                "count 3"}));
}

TEST_F(GameSessionTest, APushMovesTheCrateBeforeTheWorkerAndCompletesTheLevel) {
    session.startLevel();
    events.clear();
    press({L, D}); // refused, then down beside the crate
    press({R});    // the crate lands on its target: the level is complete
    EXPECT_EQ(events, (std::vector<std::string>{"step 1,2", "count 1", "push 0 3,2", "follow 2,2", "count 2",
                                                "unlock 2", "complete 1 Pallet"}));
    EXPECT_EQ(recorded(), QByteArray("\x28\x27"));
    EXPECT_EQ(session.state().pushCount, 1);
    EXPECT_EQ(session.state().facing, Direction::Right);
    EXPECT_TRUE(session.isUnlocked(2));
}

TEST_F(GameSessionTest, CFinishesTheLevelWhereverTheCratesStand) {
    session.startLevel();
    events.clear();
    press({C});
    EXPECT_EQ(events.back(), "complete 1 Pallet");
    EXPECT_EQ(recorded(), QByteArray("\x43"));
    EXPECT_EQ(session.moveCount(), 1);
}

TEST_F(GameSessionTest, ARefusedPushAgainstCratesAllOnTargetsCompletesTheLevel) {
    // Keeping this quirk: bumping into a crate when every crate is home counts as finishing.
    writeMap(1, "11111\r\n13241\r\n11111\r\n");
    session.startLevel();
    press({R}); // the crate goes onto the target
    ASSERT_EQ(events.back(), "complete 1 Pallet");
    events.clear();
    press({R}); // against the wall behind it: refused, but every crate is home
    EXPECT_EQ(events, (std::vector<std::string>{"complete 1 Pallet"}));
    EXPECT_EQ(session.moveCount(), 1) << "the refused push is not counted";
}

TEST_F(GameSessionTest, ReplayMovesThePiecesWithoutCountingRecordingOrCompleting) {
    session.startLevel();
    openMoves("\x28\x27\x01\x43");
    events.clear();
    EXPECT_TRUE(session.replayStep());
    EXPECT_TRUE(session.replayStep()); // the push onto the target
    EXPECT_TRUE(session.replayStep()); // a byte that is no key
    EXPECT_TRUE(session.replayStep()); // C
    EXPECT_FALSE(session.replayStep()) << "the recording is used up";
    EXPECT_EQ(events, (std::vector<std::string>{"step 1,2", "push 0 3,2", "follow 2,2", "step 2,2"}));
    EXPECT_EQ(session.moveCount(), 0);
    EXPECT_EQ(recorded(), QByteArray("\x28\x27\x01\x43")) << "replayed keys are not written";
}

TEST_F(GameSessionTest, AKeyTypedBetweenReplayedKeysOverwritesTheNextOne) {
    // The recording and the replay share one position, so the player's key takes the place of the
    // next recorded key; the replay then goes on after it.
    session.startLevel();
    openMoves("\x27\x27\x27");
    ASSERT_TRUE(session.replayStep());
    press({L});
    EXPECT_EQ(recorded(), QByteArray("\x27\x25\x27"));
    EXPECT_EQ(session.moveCount(), 1);
    ASSERT_TRUE(session.replayStep());
    EXPECT_FALSE(session.replayStep());
    EXPECT_EQ(session.state().worker, (Cell{2, 1}));
}

TEST_F(GameSessionTest, SavingWritesTheRecordingAndBeforeTheFirstLevelAnEmptyFile) {
    session.saveRecording(dir.filePath("empty.cwm"));
    EXPECT_EQ(MovementRecording::loadFromFile(dir.filePath("empty.cwm")).size(), 0);
    session.startLevel();
    press({R, R, D});
    session.saveRecording(dir.filePath("three.cwm"));
    EXPECT_EQ(MovementRecording::loadFromFile(dir.filePath("three.cwm")).bytes(), QByteArray("\x27\x27\x28"));
}

TEST_F(GameSessionTest, AnUnreadableRecordingLeavesTheLevelsRecordingAlone) {
    session.startLevel();
    press({R});
    EXPECT_THROW(session.openRecording(dir.filePath("no-such.cwm")), Exception);
    EXPECT_EQ(recorded(), QByteArray("\x27"));
}

TEST_F(GameSessionTest, AMapThatFailsHalfWayKeepsWhatWasReadAndReportsTheError) {
    EXPECT_THROW(session.startMapFile(dir.filePath("map/none.map")), Exception);
    EXPECT_EQ(events, (std::vector<std::string>{"start 1", "count 0"})) << "the level starts all the same";
    EXPECT_FALSE(session.inputLocked());
    EXPECT_TRUE(session.state().crates.empty());
    EXPECT_EQ(session.state().worker, (Cell{1, 1})) << "without a start the worker stays where it was";
    EXPECT_FALSE(session.levelHasWorkerStart());
}

TEST_F(GameSessionTest, AMapWithoutAWorkerStartLeavesTheWorkerWhereTheLastLevelLeftIt) {
    writeMap(2, "1111111\r\n1000021\r\n1111111\r\n");
    session.startLevel();
    press({R, R});
    ASSERT_TRUE(session.unlockWithCode(2, "Pallet"));
    ASSERT_TRUE(session.chooseLevel(2));
    session.startLevel();
    EXPECT_EQ(session.state().worker, (Cell{3, 1}));
    EXPECT_EQ(session.state().facing, Direction::Right);
    EXPECT_EQ(session.state().crates, (std::vector<Cell>{{5, 1}}));
}

TEST_F(GameSessionTest, LevelCodesOpenLevelsAndOnlyOpenLevelsCanBeChosen) {
    EXPECT_TRUE(session.isUnlocked(1));
    EXPECT_FALSE(session.isUnlocked(2));
    EXPECT_FALSE(session.chooseLevel(2)) << "locked";
    EXPECT_FALSE(session.unlockWithCode(2, "pallet")) << "codes are case-sensitive";
    EXPECT_FALSE(session.unlockWithCode(3, "Pallet")) << "each level has its own code";
    EXPECT_FALSE(session.unlockWithCode(22, "Pallet"));
    EXPECT_TRUE(session.unlockWithCode(2, "Pallet"));
    EXPECT_EQ(events, (std::vector<std::string>{"unlock 2"}));
    EXPECT_FALSE(session.chooseLevel(1)) << "already the current level";
    EXPECT_TRUE(session.chooseLevel(2));
    EXPECT_EQ(session.level(), 2);
    EXPECT_EQ(session.levelCode(21), "Beacon");
    EXPECT_EQ(session.levelCode(1), "");
}

TEST_F(GameSessionTest, AdvancingPastTheLastLevelWinsTheGameAndStartsOver) {
    for (int level = 1; level < kLastLevel; ++level)
        EXPECT_FALSE(session.advanceLevel()) << level;
    EXPECT_EQ(session.level(), kLastLevel);
    EXPECT_TRUE(session.advanceLevel());
    EXPECT_EQ(session.level(), kFirstLevel);
}

TEST_F(GameSessionTest, CompletingTheLastLevelHasNoNextCode) {
    writeMap(21, kSmallLevel);
    for (int level = 2; level <= kLastLevel; ++level)
        session.unlockWithCode(level, session.levelCode(level));
    ASSERT_TRUE(session.chooseLevel(21));
    session.startLevel();
    events.clear();
    press({C});
    EXPECT_EQ(events.back(), "complete 21 ");
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

class GameSessionUndoTest : public GameSessionTest {
  protected:
    void SetUp() override {
        GameSessionTest::SetUp();
        writeMap(3, kUndoLevel);
        QObject::connect(&session, &GameSession::moveTakenBack,
                         [this](Cell worker, std::optional<Direction>, int crate, Cell crateCell) {
                             events.push_back("back " + cellText(worker) + " " + std::to_string(crate) + " " +
                                              cellText(crateCell));
                         });
        QObject::connect(&session, &GameSession::undoAvailabilityChanged, [this](bool canUndo, bool canRedo) {
            events.push_back(std::string("undo ") + (canUndo ? "yes" : "no") + " redo " +
                             (canRedo ? "yes" : "no"));
        });
        session.startMapFile(undoLevelPath());
        events.clear();
    }

    QString undoLevelPath() const { return dir.filePath("map/03.map"); }

    // The state a fresh session reaches with the first `accepted` moves that `keys` makes.
    static void expectSameAsFreshPlay(const GameSession& played, const QString& map,
                                      const std::vector<GameKey>& keys, qint64 accepted) {
        GameSession fresh;
        fresh.startMapFile(map);
        for (GameKey key : keys) {
            if (fresh.recording()->size() == accepted) break;
            fresh.press(key);
        }
        ASSERT_EQ(fresh.recording()->size(), accepted);
        const LevelState& a = played.state();
        const LevelState& b = fresh.state();
        EXPECT_EQ(a.worker, b.worker);
        EXPECT_EQ(a.facing, b.facing);
        EXPECT_EQ(a.crates, b.crates);
        EXPECT_TRUE(a.board == b.board);
        EXPECT_EQ(a.moveCount, b.moveCount);
        EXPECT_EQ(a.pushCount, b.pushCount);
        EXPECT_EQ(played.recording()->bytes(), fresh.recording()->bytes());
        EXPECT_EQ(played.recording()->position(), played.recording()->size());
    }
};

TEST_F(GameSessionUndoTest, UndoAndRedoLeaveTheLevelAsPlayingTheKeptMovesDoes) {
    struct Case {
        const char* name;
        std::vector<GameKey> keys;
        int undos;
        int redos;
    };
    const Case cases[] = {
        {"walks, onto a target and off it", {R, R, D, R}, 2, 0},
        {"a push onto a target", {D, R}, 1, 0},
        {"a push off a target", {D, R, R}, 1, 0},
        {"two pushes", {D, R, R}, 2, 0},
        {"the other crate onto its target", {D, D, R, R, R, U}, 2, 0},
        {"back to the start", {D, R, R, U, L}, 5, 0},
        {"more undos than moves, refused keys left out", {U, R, U, L, L}, 4, 0},
        {"redo after undo", {D, R, R, U}, 3, 2},
        {"redo of everything taken back", {D, D, R, R, R}, 5, 5},
        {"more redos than moves taken back", {D, R}, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.startMapFile(undoLevelPath());
        for (GameKey key : c.keys)
            session.press(key);
        const qint64 made = session.recording()->size();
        events.clear();
        int undone = 0;
        for (int i = 0; i < c.undos; ++i)
            undone += session.undo() ? 1 : 0;
        EXPECT_EQ(undone, std::min<qint64>(c.undos, made));
        // Taking back is silent: the view only puts the pieces back.
        for (const std::string& event : events)
            EXPECT_TRUE(event.starts_with("back ") || event.starts_with("count ") ||
                        event.starts_with("undo "))
                << event;
        events.clear();
        int redone = 0;
        for (int i = 0; i < c.redos; ++i)
            redone += session.redo() ? 1 : 0;
        EXPECT_EQ(redone, std::min(c.redos, undone));
        const auto sounds = std::count_if(events.begin(), events.end(), [](const std::string& event) {
            return event.starts_with("step ") || event.starts_with("follow ");
        });
        EXPECT_EQ(sounds, redone) << "a redo moves the worker as the move did";
        const qint64 kept = made - undone + redone;
        expectSameAsFreshPlay(session, undoLevelPath(), c.keys, kept);
        EXPECT_EQ(session.canUndo(), kept > 0);
        EXPECT_EQ(session.canRedo(), kept < made);
    }
}

TEST_F(GameSessionUndoTest, UndoReportsThePiecesItPutsBackAndTheAvailability) {
    press({D, R});
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(events,
              (std::vector<std::string>{"step 1,2", "count 1", "undo yes redo no", "push 0 3,2", "follow 2,2",
                                        "count 2", "back 1,2 0 2,2", "count 1", "undo yes redo yes"}));
    EXPECT_EQ(session.state().facing, Direction::Down);
    EXPECT_EQ(session.state().board[2][2], CellCrate);
    EXPECT_EQ(session.state().board[3][2], CellTarget);
    events.clear();
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(events, (std::vector<std::string>{"back 1,1 -1 1,2", "count 0", "undo no redo yes"}));
    EXPECT_EQ(session.state().facing, Direction::Up);
    EXPECT_EQ(recorded(), QByteArray());
}

TEST_F(GameSessionUndoTest, UndoWithNothingToTakeBackDoesNothing) {
    EXPECT_FALSE(session.undo());
    EXPECT_FALSE(session.redo());
    press({U}); // into the wall: refused, nothing to take back
    EXPECT_FALSE(session.undo());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(session.state().worker, (Cell{1, 1}));

    GameSession notStarted;
    EXPECT_FALSE(notStarted.undo());
    EXPECT_FALSE(notStarted.redo());
}

TEST_F(GameSessionUndoTest, ANewMoveDropsTheMovesWaitingForRedo) {
    press({R, R, R});
    session.undo();
    session.undo();
    ASSERT_TRUE(session.canRedo());
    press({D}); // down from (2,1): a different way on
    EXPECT_FALSE(session.canRedo());
    EXPECT_FALSE(session.redo());
    EXPECT_EQ(recorded(), QByteArray("\x27\x28"));
    EXPECT_EQ(session.moveCount(), 2);
    EXPECT_EQ(events.back(), "undo yes redo no");
}

TEST_F(GameSessionUndoTest, StartingALevelOrOpeningARecordingClearsTheHistory) {
    press({R, R});
    session.undo();
    session.startMapFile(undoLevelPath());
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(session.canRedo());
    EXPECT_NE(std::find(events.begin(), events.end(), "undo no redo no"), events.end());

    press({R, R});
    openMoves(QByteArray("\x28"));
    EXPECT_FALSE(session.canUndo()) << "the moves made before are not in the opened recording";
    EXPECT_FALSE(session.undo());
    EXPECT_EQ(session.state().worker, (Cell{3, 1}));
}

TEST_F(GameSessionUndoTest, CompletingALevelLeavesNothingToUndo) {
    session.startLevel(); // level 1: one push finishes it
    press({D, R});
    ASSERT_EQ(events.back(), "complete 1 Pallet");
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(session.undo());
    EXPECT_EQ(session.state().crates, (std::vector<Cell>{{3, 2}}));
}

TEST_F(GameSessionUndoTest, UndoDuringAReplayEndsItAndTakesBackTheLastReplayedMove) {
    openMoves(QByteArray("\x28\x27\x27\x26"));
    ASSERT_TRUE(session.replayStep()); // down
    ASSERT_TRUE(session.replayStep()); // the push onto the target
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(recorded(), QByteArray("\x28")) << "the keys not yet replayed are dropped";
    EXPECT_FALSE(session.replayStep()) << "the replay has ended";
    EXPECT_EQ(session.state().worker, (Cell{1, 2}));
    EXPECT_EQ(session.state().crates[0], (Cell{2, 2}));
    EXPECT_EQ(session.moveCount(), 0) << "replayed moves were never counted";
    ASSERT_TRUE(session.redo());
    EXPECT_EQ(recorded(), QByteArray("\x28\x27"));
    EXPECT_EQ(session.moveCount(), 0);
    EXPECT_EQ(session.state().crates[0], (Cell{3, 2}));
}

TEST_F(GameSessionUndoTest, UndoAfterAKeyTypedDuringAReplayTakesBackThatKey) {
    openMoves(QByteArray("\x28\x27\x27"));
    ASSERT_TRUE(session.replayStep()); // down, replayed
    press({U});                        // typed: overwrites the push
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(recorded(), QByteArray("\x28"));
    EXPECT_EQ(session.state().worker, (Cell{1, 2}));
    EXPECT_EQ(session.state().facing, Direction::Down);
    EXPECT_EQ(session.moveCount(), 0);
    EXPECT_FALSE(session.replayStep());
}

} // namespace

// The stuck crates are looked for and reported at each level start, and after each push reported
// only when the list changes: a push against the left wall, where no target is, leaves the crate stuck until
// the level starts afresh.
TEST_F(GameSessionTest, APushThatLosesTheLevelReportsTheStuckCrateUntilTheLevelStartsAgain) {
    writeMap(1, "1111111\r\n1000041\r\n1020031\r\n1000001\r\n1111111\r\n");
    std::vector<QList<int>> reports;
    QObject::connect(&session, &GameSession::stuckCratesChanged,
                     [&reports](const QList<int>& crates) { reports.push_back(crates); });
    session.startLevel();
    EXPECT_TRUE(session.stuckCrates().isEmpty());
    press({L, L}); // walks up to the crate
    EXPECT_EQ(reports, (std::vector<QList<int>>{{}}));
    press({L}); // pushes it against the wall
    ASSERT_EQ(session.state().pushCount, 1);
    EXPECT_EQ(session.stuckCrates(), QList<int>{0});
    press({U, L}); // walks on: the position is no better, and nothing new is reported
    EXPECT_EQ(reports, (std::vector<QList<int>>{{}, {0}}));
    session.startLevel();
    EXPECT_TRUE(session.stuckCrates().isEmpty());
    EXPECT_EQ(reports, (std::vector<QList<int>>{{}, {0}, {}}));
}

TEST_F(GameSessionTest, TakingBackThePushThatStuckACrateClearsTheWarningAndRedoBringsItBack) {
    writeMap(1, "1111111\r\n1000041\r\n1020031\r\n1000001\r\n1111111\r\n");
    session.startLevel();
    press({L, L, L}); // the third key pushes the crate against the wall
    ASSERT_EQ(session.stuckCrates(), QList<int>{0});
    ASSERT_TRUE(session.undo());
    EXPECT_TRUE(session.stuckCrates().isEmpty());
    ASSERT_TRUE(session.redo());
    EXPECT_EQ(session.stuckCrates(), QList<int>{0});
}

// A collection of levels from elsewhere: the levels are all open and have no codes, finishing one
// goes on to the next and the last one back to the first; the game's own levels wait meanwhile.
TEST_F(GameSessionTest, ACollectionHasItsOwnLevelFlowAndTheGamesOwnPlaceIsKept) {
    session.unlockWithCode(2, session.levelCode(2));
    ASSERT_TRUE(session.chooseLevel(2));
    session.startLevel();
    events.clear();

    const LevelCollection collection = parseLevelCollection(
        "; A\n#####\n#@$.#\n#####\n\n; B\n######\n#@ $.#\n######\n\n; C\n####\n#@.#\n####\n", "Small Ones");
    session.openCollection(collection, 2);
    EXPECT_TRUE(session.inCollection());
    EXPECT_EQ(session.level(), 2);
    EXPECT_EQ(session.levelCount(), 3);
    session.startLevel();
    EXPECT_EQ(session.state().crates.size(), 1u);
    press({R, R}); // the walk and the push home
    EXPECT_EQ(events, (std::vector<std::string>{"start 2", "count 0", "step 15,9", "count 1", "push 0 17,9",
                                                "follow 16,9", "count 2", "complete 2 "}));
    EXPECT_TRUE(session.isUnlocked(3)) << "every level of a collection is open";
    EXPECT_EQ(session.levelCode(3), "");

    EXPECT_FALSE(session.advanceLevel());
    EXPECT_EQ(session.level(), 3);
    // The third level cannot be played: it starts on what could be made of it, and says why.
    try {
        session.startLevel();
        ADD_FAILURE() << "the level started without an error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Level 3 \"C\" has no crates.");
    }
    EXPECT_FALSE(session.inputLocked());
    EXPECT_TRUE(session.advanceLevel()) << "after the last level the collection starts over";
    EXPECT_EQ(session.level(), 1);
    EXPECT_TRUE(session.chooseLevel(3));
    EXPECT_FALSE(session.chooseLevel(4));

    session.closeCollection();
    EXPECT_FALSE(session.inCollection());
    EXPECT_EQ(session.level(), 2) << "back at the game's own level the player had reached";
    EXPECT_FALSE(session.isUnlocked(3));
    EXPECT_FALSE(session.levelCode(3).isEmpty());
}

// A published level that starts with crates on their targets and the worker on one, played by its
// published solution through the session, as a pasted solution is.
TEST_F(GameSessionTest, APublishedSolutionPlaysThroughTheSession) {
    const LevelCollection collection =
        readLevelCollection(QStringLiteral(CW_SOURCE_DIR "/tests/data/collections/cosmos-sample.xsb"));
    session.openCollection(collection, 3);
    session.startLevel();
    const CollectionLevel& level = collection.levels[2];
    ASSERT_EQ(level.title, "MicroCosmos 06");
    events.clear();
    session.openMoves(movementFromLurd(level.solution));
    while (session.replayStep()) {
    }
    EXPECT_TRUE(session.state().solved());
    EXPECT_EQ(session.moveCount(), 0) << "replayed keys are not counted";
}
