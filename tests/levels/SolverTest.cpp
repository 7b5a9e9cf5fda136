// Tests of the level solver: small hand-made boards, deadlock detection, the reasons it gives up,
// and agreement with an exhaustive search on random small boards.
#include "solver/Solver.h"
#include "SolverTestSupport.h"
#include "levels/LevelCollection.h"
#include "solver/CorralDeadlocks.h"
#include "solver/Hint.h"
#include "solver/PushBoard.h"
#include "solver/PushSearch.h"
#include "solver/SolverLevel.h"
#include "solver/Stopwatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>

using namespace solve;
using solvetest::mapOf;
using solvetest::replay;

namespace {

SolverOptions quick() {
    SolverOptions options;
    options.timeLimitSeconds = 30;
    return options;
}

// The crate cells as the freeze test takes them: a non-zero byte on every crate.
std::vector<std::uint8_t> cratesMap(std::initializer_list<GridCell> crates) {
    std::vector<std::uint8_t> map(PushBoard::kCells, 0);
    for (const GridCell& c : crates)
        map[static_cast<std::size_t>(PushBoard::cellOf(c.column, c.row))] = 1;
    return map;
}

// Breadth-first search over every position (worker cell and crate cells) counting pushes only:
// slow, but with nothing clever in it to get wrong.
int exhaustivePushes(const SolverLevel& level) {
    using Position = std::vector<int>; // worker, then the sorted crate cells
    auto index = [](int column, int row) { return row * SolverLevel::kColumns + column; };
    Position start{index(level.worker.column, level.worker.row)};
    for (const GridCell& c : level.crates)
        start.push_back(index(c.column, c.row));
    std::sort(start.begin() + 1, start.end());
    std::map<Position, int> pushes{{start, 0}};
    std::deque<Position> queue{start};
    const int dc[4] = {-1, 0, 1, 0};
    const int dr[4] = {0, -1, 0, 1};
    while (!queue.empty()) {
        const Position here = queue.front();
        queue.pop_front();
        const int cost = pushes[here];
        bool solved = true;
        for (std::size_t i = 1; i < here.size(); ++i)
            solved = solved && level.at(here[i] % SolverLevel::kColumns, here[i] / SolverLevel::kColumns) ==
                                   Terrain::Target;
        if (solved) return cost;
        const int column = here[0] % SolverLevel::kColumns;
        const int row = here[0] / SolverLevel::kColumns;
        for (int d = 0; d < 4; ++d) {
            const int nc = column + dc[d], nr = row + dr[d];
            if (level.at(nc, nr) == Terrain::Wall) continue;
            Position next = here;
            next[0] = index(nc, nr);
            int step = 0;
            const auto crate = std::find(next.begin() + 1, next.end(), index(nc, nr));
            if (crate != next.end()) {
                const int bc = nc + dc[d], br = nr + dr[d];
                if (level.at(bc, br) == Terrain::Wall ||
                    std::find(next.begin() + 1, next.end(), index(bc, br)) != next.end())
                    continue;
                *crate = index(bc, br);
                std::sort(next.begin() + 1, next.end());
                step = 1;
            }
            const auto known = pushes.find(next);
            if (known != pushes.end() && known->second <= cost + step) continue;
            pushes[next] = cost + step;
            if (step)
                queue.push_back(next);
            else
                queue.push_front(next);
        }
    }
    return -1;
}

// The level drawn in map text, for a replay by the game's rules.
QByteArray mapOfLevel(const SolverLevel& level) {
    std::vector<std::string> rows(SolverLevel::kRows, std::string(SolverLevel::kColumns, '#'));
    for (int row = 0; row < SolverLevel::kRows; ++row)
        for (int column = 0; column < SolverLevel::kColumns; ++column)
            if (level.at(column, row) != Terrain::Wall)
                rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                    level.at(column, row) == Terrain::Target ? '.' : ' ';
    for (const GridCell& c : level.crates)
        rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = '$';
    rows[static_cast<std::size_t>(level.worker.row)][static_cast<std::size_t>(level.worker.column)] = '@';
    std::vector<const char*> text;
    for (const std::string& row : rows)
        text.push_back(row.c_str());
    return mapOf(text);
}

// Whether the pushes, made one after another from the level's start, can each be made (the worker
// walks to the cell behind the crate, the cell ahead is free) and leave every crate on a target.
bool pushesSolve(const SolverLevel& level, const std::vector<Push>& pushes) {
    const PushBoard board(level);
    std::vector<std::uint8_t> crate(PushBoard::kCells, 0);
    for (int c : board.crates())
        crate[static_cast<std::size_t>(c)] = 1;
    int worker = board.workerStart();
    for (const Push& push : pushes) {
        const int step = PushBoard::kStep[static_cast<std::size_t>(push.direction)];
        const int to = push.from + step;
        if (!crate[static_cast<std::size_t>(push.from)] || board.isWall(to) ||
            crate[static_cast<std::size_t>(to)])
            return false;
        std::vector<std::uint8_t> seen(PushBoard::kCells, 0);
        std::vector<int> queue{worker};
        seen[static_cast<std::size_t>(worker)] = 1;
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (int s : PushBoard::kStep) {
                const auto next = static_cast<std::size_t>(queue[i] + s);
                if (board.isWall(queue[i] + s) || crate[next] || seen[next]) continue;
                seen[next] = 1;
                queue.push_back(queue[i] + s);
            }
        if (!seen[static_cast<std::size_t>(push.from - step)]) return false;
        crate[static_cast<std::size_t>(push.from)] = 0;
        crate[static_cast<std::size_t>(to)] = 1;
        worker = push.from;
    }
    return std::all_of(board.targets().begin(), board.targets().end(),
                       [&](int t) { return crate[static_cast<std::size_t>(t)] != 0; });
}

struct SolvableCase {
    const char* name;
    std::vector<const char*> rows;
    int pushes; // the fewest pushes that solve it, worked out by hand
    friend void PrintTo(const SolvableCase& c, std::ostream* os) { *os << c.name; }
};

class SolvableBoards : public ::testing::TestWithParam<SolvableCase> {};

TEST_P(SolvableBoards, FindsTheFewestPushesAndTheGameAcceptsEveryKey) {
    const SolvableCase& c = GetParam();
    const QByteArray map = mapOf(c.rows);
    ASSERT_EQ(exhaustivePushes(levelFromMap(map)), c.pushes);
    const SolveResult result = solveLevel(levelFromMap(map), quick());
    ASSERT_EQ(result.outcome, SolveOutcome::Solved) << result.summary(quick());
    EXPECT_EQ(result.pushes, c.pushes);
    EXPECT_TRUE(result.pushOptimal);
    const auto played = replay(map, result.keys);
    EXPECT_EQ(played.refusedKeys, 0);
    EXPECT_EQ(played.pushes, c.pushes);
    EXPECT_EQ(played.completedAt, static_cast<int>(result.keys.size()) - 1);
    const std::string expected = "solved in " + std::to_string(result.keys.size()) + " moves (" +
                                 std::to_string(c.pushes) + " pushes), " + std::to_string(result.states) +
                                 " states, ";
    EXPECT_EQ(result.summary(quick()).rfind(expected, 0), 0u) << result.summary(quick());
    const std::string claim = " s; no solution has fewer pushes";
    EXPECT_TRUE(result.summary(quick()).ends_with(claim)) << result.summary(quick());
}

INSTANTIATE_TEST_SUITE_P(
    Solver, SolvableBoards,
    ::testing::Values(
        SolvableCase{"OnePush", {"#####", "#@$.#", "#####"}, 1},
        // The worker has to walk round the crate to push it the other way.
        SolvableCase{"WalkRound", {"######", "#    #", "#.$@ #", "######"}, 1},
        // The crate goes up, then the worker walks round to push it right along the top.
        SolvableCase{
            "AroundACorner", {"########", "#     .#", "# # ####", "#  $  #", "#  @  #", "#######"}, 5},
        // The far target has to be filled first, or the near crate blocks the way.
        SolvableCase{"OrderMatters", {"########", "#@$ $..#", "#      #", "########"}, 5},
        SolvableCase{"ThreeCrates",
                     {"  #####", "###   ###", "#   $ . #", "# @ $ . #", "#   $ . #", "###   ###", "  #####"},
                     6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Solver, ProvesABoardUnsolvableAfterSearchingEveryPosition) {
    // Each crate can reach a target alone, but not both at once.
    const QByteArray map = mapOf({"#######", "#. . @#", "# $ $ #", "# #  ##", "#######"});
    ASSERT_EQ(exhaustivePushes(levelFromMap(map)), -1);
    const SolveResult result = solveLevel(levelFromMap(map), quick());
    EXPECT_EQ(result.outcome, SolveOutcome::NoSolution);
    EXPECT_GT(result.states, 1u);
    EXPECT_TRUE(result.keys.empty());
    EXPECT_EQ(
        result.summary(quick()).rfind("no solution: every position the crates can reach was searched (", 0),
        0u);
}

TEST(Solver, LeavesACrateSealedOnItsTargetAlone) {
    // The crate on the target below can never be reached, and never has to be: it is done already.
    // A crate off its target out there still makes the level unsolvable, as BrokenLevels shows.
    const LevelCollection collection =
        parseLevelCollection("#######\n#@$ . #\n#######\n #*#\n ###\n", QStringLiteral("sealed"));
    const LevelState start = startLevelState(mapLevelOf(collectionLevel(collection, 1), 1));
    const SolveResult result = solveLevel(levelFromState(start), quick());
    ASSERT_EQ(result.outcome, SolveOutcome::Solved) << result.summary(quick());
    EXPECT_EQ(result.pushes, 2);
    EXPECT_TRUE(result.pushOptimal);
    LevelState state = start;
    for (std::size_t i = 0; i < result.keys.size(); ++i) {
        const MoveResult move = state.press(static_cast<GameKey>(result.keys[i] - 37));
        EXPECT_TRUE(move.accepted) << "key " << i;
        EXPECT_EQ(move.completes, i + 1 == result.keys.size()) << "key " << i;
    }
}

struct BrokenLevelCase {
    const char* name;
    std::vector<const char*> rows;
    const char* summary;
    friend void PrintTo(const BrokenLevelCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenLevels : public ::testing::TestWithParam<BrokenLevelCase> {};

TEST_P(BrokenLevels, SayWhyTheyCannotBeSolved) {
    const SolveResult result = solveLevel(levelFromMap(mapOf(GetParam().rows)), quick());
    EXPECT_EQ(result.outcome, SolveOutcome::NoSolution);
    EXPECT_EQ(result.summary(quick()).rfind(GetParam().summary, 0), 0u) << result.summary(quick());
}

INSTANTIATE_TEST_SUITE_P(
    Solver, BrokenLevels,
    ::testing::Values(
        BrokenLevelCase{
            "NoWorker", {"#####", "# $.#", "#####"}, "no solution: the map has no worker start ("},
        BrokenLevelCase{"NoCrates",
                        {"#####", "#@ .#", "#####"},
                        "no solution: the level has no crates, so only the C key can finish it ("},
        BrokenLevelCase{"MoreCratesThanTargets",
                        {"######", "#@$$.#", "######"},
                        "no solution: the level has 2 crates but only 1 target the worker can reach ("},
        BrokenLevelCase{"CrateWalledOff",
                        {"#########", "#@ .#$ .#", "# $ #####", "#####"},
                        "no solution: 1 crate stands where the worker can never reach ("},
        // A crate in a corner can never move again.
        BrokenLevelCase{"CrateInACorner",
                        {"######", "#$  .#", "# @  #", "######"},
                        "no solution: every position the crates can reach was searched ("}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Solver, GivesUpWhenTheTimeOrTheMemoryRunsOut) {
    // Six crates that take the search some thousands of positions.
    const QByteArray map = mapOf({"##########", "#  .@   .#", "##$$    ##", "## $.  # #", "#.   $.# #",
                                  "#$$ .##  #", "#        #", "##########"});
    SolverOptions hurried;
    hurried.timeLimitSeconds = 1e-9;
    const SolveResult late = solveLevel(levelFromMap(map), hurried);
    EXPECT_EQ(late.outcome, SolveOutcome::TimeLimit);
    EXPECT_EQ(late.summary(hurried).rfind("gave up: the time limit of 0.00 s was reached (", 0), 0u);

    SolverOptions small;
    small.maxStates = 20;
    small.optimalStates = 10;
    const SolveResult full = solveLevel(levelFromMap(map), small);
    EXPECT_EQ(full.outcome, SolveOutcome::StateLimit);
    EXPECT_EQ(full.summary(small).rfind("gave up: the memory limit of 20 positions was reached (", 0), 0u);
    // The weighted pass goes on with the optimal pass's positions instead of storing its own: the
    // two share the room (the last expansion may add a few positions past the limit).
    EXPECT_LT(full.states, small.optimalStates + small.maxStates);

    // A byte budget allows as many positions as the seven eighths the tables leave hold at their
    // dearest.
    SolverOptions tight;
    tight.memoryBytes = 32 * PushSearch::bytesPerPosition(6);
    const SolveResult squeezed = solveLevel(levelFromMap(map), tight);
    EXPECT_EQ(squeezed.outcome, SolveOutcome::StateLimit);
    EXPECT_EQ(squeezed.stateLimit, 28u);
    EXPECT_EQ(squeezed.summary(tight).rfind("gave up: the memory limit of 28 positions was reached (", 0),
              0u);
}

TEST(Solver, FallsBackToAWeightedSearchWhenTheOptimalPassRunsOutOfRoom) {
    const QByteArray map = mapOf(
        {"##########", "#        #", "# $ $ $  #", "#  $ $ $ #", "#  ......#", "#   @    #", "##########"});
    SolverOptions options;
    options.optimalStates = 50;
    const SolveResult result = solveLevel(levelFromMap(map), options);
    ASSERT_EQ(result.outcome, SolveOutcome::Solved);
    EXPECT_FALSE(result.pushOptimal);
    EXPECT_TRUE(result.summary(options).ends_with(" s; a solution with fewer pushes may exist"))
        << result.summary(options);
    const auto played = replay(map, result.keys);
    EXPECT_EQ(played.refusedKeys, 0);
    EXPECT_EQ(played.completedAt, static_cast<int>(result.keys.size()) - 1);
}

TEST(PushBoardTest, DeadSquaresAreThoseNoPushCanTakeToATarget) {
    // In a room with one target in the middle row, only that row away from the side walls is alive:
    // a crate against a wall without a target can only slide along it.
    const SolverLevel level = levelFromMap(mapOf({"#######", "#     #", "# .   #", "#   @ #", "#######"}));
    const PushBoard board(level);
    std::set<std::pair<int, int>> alive;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 7; ++column) {
            const int cell = PushBoard::cellOf(column, row);
            if (!board.isWall(cell) && !board.isDead(cell)) alive.insert({column, row});
        }
    EXPECT_EQ(alive, (std::set<std::pair<int, int>>{{2, 2}, {3, 2}, {4, 2}}));

    // Along a wall that has a target, the cells between the corners stay alive; corners never do.
    const PushBoard wall(levelFromMap(mapOf({"#######", "#  .  #", "#     #", "#   @ #", "#######"})));
    for (int column = 2; column <= 4; ++column)
        EXPECT_FALSE(wall.isDead(PushBoard::cellOf(column, 1))) << column;
    EXPECT_TRUE(wall.isDead(PushBoard::cellOf(1, 1)));
    EXPECT_TRUE(wall.isDead(PushBoard::cellOf(5, 1)));
    EXPECT_TRUE(wall.isDead(PushBoard::cellOf(1, 3)));
}

TEST(PushBoardTest, FreezeDeadlocksNeedEveryFrozenCrateOnATarget) {
    const PushBoard open(levelFromMap(
        mapOf({"########", "#      #", "#      #", "#      #", "#  ....#", "#  @   #", "########"})));
    // Four crates in a square hold each other on both axes.
    const auto square = cratesMap({{2, 1}, {3, 1}, {2, 2}, {3, 2}});
    EXPECT_TRUE(open.isFrozenDeadlock(square, PushBoard::cellOf(3, 2)));
    // Three of them leave every crate free to move one way or another.
    const auto three = cratesMap({{2, 2}, {3, 2}, {2, 3}});
    EXPECT_FALSE(open.isFrozenDeadlock(three, PushBoard::cellOf(2, 2)));

    // Two crates side by side against a wall, on live cells (the wall has a target).
    const PushBoard wall(
        levelFromMap(mapOf({"#######", "#    .#", "#     #", "#  .. #", "# @   #", "#######"})));
    const auto pair = cratesMap({{2, 1}, {3, 1}});
    EXPECT_FALSE(wall.isDead(PushBoard::cellOf(2, 1)));
    EXPECT_TRUE(wall.isFrozenDeadlock(pair, PushBoard::cellOf(3, 1)));
    EXPECT_TRUE(wall.isFrozenDeadlock(pair, PushBoard::cellOf(2, 1)));
    // Alone, the crate can still slide along the wall to the target.
    const auto single = cratesMap({{2, 1}});
    EXPECT_FALSE(wall.isFrozenDeadlock(single, PushBoard::cellOf(2, 1)));

    // Frozen crates that all stand on targets are no deadlock: that part of the level is done.
    const PushBoard done(
        levelFromMap(mapOf({"#######", "#..  .#", "#     #", "#     #", "# @   #", "#######"})));
    EXPECT_FALSE(done.isFrozenDeadlock(cratesMap({{1, 1}, {2, 1}}), PushBoard::cellOf(2, 1)));
    // One of them off its target is.
    const PushBoard half(
        levelFromMap(mapOf({"#######", "#. . .#", "#     #", "#     #", "# @   #", "#######"})));
    // The crate off its target is held by the one in the corner; the test starts from the crate
    // whose freeze depends on others (the solver looks at the pushed crate and its neighbours).
    EXPECT_TRUE(half.isFrozenDeadlock(cratesMap({{1, 1}, {2, 1}}), PushBoard::cellOf(2, 1)));
}

// A walled room of 4 to 6 cells each way with a few walls inside, one to three crates, as many
// targets and the worker, all placed at random.
SolverLevel randomSmallLevel(std::mt19937& random) {
    SolverLevel level;
    const int width = 4 + static_cast<int>(random() % 3), height = 4 + static_cast<int>(random() % 3);
    for (int r = 0; r < height + 2; ++r)
        for (int c = 0; c < width + 2; ++c)
            level.set(c, r,
                      r == 0 || c == 0 || r == height + 1 || c == width + 1 ? Terrain::Wall : Terrain::Floor);
    for (int k = static_cast<int>(random() % 6); k > 0; --k)
        level.set(1 + static_cast<int>(random() % width), 1 + static_cast<int>(random() % height),
                  Terrain::Wall);
    std::set<std::pair<int, int>> used;
    auto pick = [&] {
        for (;;) {
            const int c = 1 + static_cast<int>(random() % width), r = 1 + static_cast<int>(random() % height);
            if (level.at(c, r) == Terrain::Floor && used.insert({c, r}).second) return GridCell{c, r};
        }
    };
    const int crates = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < crates; ++k)
        level.crates.push_back(pick());
    for (int k = 0; k < crates; ++k) {
        const GridCell t = pick();
        level.set(t.column, t.row, Terrain::Target);
    }
    level.hasWorker = true;
    level.worker = pick();
    return level;
}

TEST(Solver, AgreesWithAnExhaustiveSearchOnRandomSmallBoards) {
    std::mt19937 random(20240611);
    int solvable = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const SolverLevel level = randomSmallLevel(random);
        const int expected = exhaustivePushes(level);
        const SolveResult result = solveLevel(level, quick());
        if (expected < 0) {
            EXPECT_EQ(result.outcome, SolveOutcome::NoSolution) << "trial " << trial;
            continue;
        }
        ++solvable;
        ASSERT_EQ(result.outcome, SolveOutcome::Solved) << "trial " << trial;
        EXPECT_EQ(result.pushes, expected) << "trial " << trial;
        // The keys do what the solver says under a straightforward simulation of pushing.
        const std::string letters = keysAsLetters(level, result.keys);
        EXPECT_EQ(letters.size(), result.keys.size()) << "trial " << trial;
        EXPECT_EQ(
            std::count_if(letters.begin(), letters.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }),
            expected)
            << "trial " << trial;

        // Walked back from the solved position by pulls alone, the fewest pulls are the fewest
        // pushes, and undone they solve the level.
        const PushBoard board(level);
        const Stopwatch clock(false);
        PushSearch back(board, 1'000'000, clock, 30, 1, nullptr, PushSearch::Way::Pulls);
        ASSERT_EQ(back.run(), PushSearch::End::Solved) << "trial " << trial;
        EXPECT_EQ(static_cast<int>(back.solution().size()), expected) << "trial " << trial;
        EXPECT_TRUE(pushesSolve(level, back.solution())) << "trial " << trial;

        // Two searches told of each other, one each way, taking turns of a position or two: they
        // meet in between, and the pushes through the position they share solve the level.
        PushSearch forward(board, 2, clock, 30, 3, nullptr);
        PushSearch backward(board, 2, clock, 30, 3, nullptr, PushSearch::Way::Pulls);
        forward.meet(&backward);
        backward.meet(&forward);
        PushSearch::End ahead = forward.run(), behind = backward.run();
        while (ahead == PushSearch::End::StateLimit && behind == PushSearch::End::StateLimit) {
            ahead = forward.proceed(forward.states() + 2);
            if (ahead == PushSearch::End::StateLimit) behind = backward.proceed(backward.states() + 2);
        }
        ASSERT_TRUE(ahead == PushSearch::End::Solved || behind == PushSearch::End::Solved)
            << "trial " << trial;
        const PushSearch& met = ahead == PushSearch::End::Solved ? forward : backward;
        EXPECT_GE(static_cast<int>(met.solution().size()), expected) << "trial " << trial;
        EXPECT_TRUE(pushesSolve(level, met.solution())) << "trial " << trial;

        // The weighted pass searches both ways at once; wherever the two meet, the game plays the
        // solution to the end.
        SolverOptions weighted = quick();
        weighted.optimalStates = 1;
        const SolveResult both = solveLevel(level, weighted);
        ASSERT_EQ(both.outcome, SolveOutcome::Solved) << "trial " << trial;
        EXPECT_GE(both.pushes, expected) << "trial " << trial;
        const auto played = replay(mapOfLevel(level), both.keys);
        EXPECT_EQ(played.refusedKeys, 0) << "trial " << trial;
        EXPECT_EQ(played.completedAt, static_cast<int>(both.keys.size()) - 1) << "trial " << trial;
    }
    // The boards must exercise both answers.
    EXPECT_GT(solvable, 30);
    EXPECT_LT(solvable, 270);
}

TEST(CorralDeadlocksTest, CallsAStartLostOnlyWhenNoSolutionExists) {
    // Every corral of the start of many random boards: an area of floor the worker cannot walk to,
    // with the crates next to it for its fence.
    std::mt19937 random(7);
    int lost = 0, alive = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const SolverLevel level = randomSmallLevel(random);
        const PushBoard board(level);
        if (board.walledOffCrates() > 0 || board.crates().size() != board.targets().size()) continue;
        std::vector<std::uint8_t> crateMap(PushBoard::kCells, 0), area(PushBoard::kCells, 0);
        for (int c : board.crates())
            crateMap[static_cast<std::size_t>(c)] = 1;
        auto fill = [&](int from) {
            std::vector<std::uint16_t> cells{static_cast<std::uint16_t>(from)};
            area[static_cast<std::size_t>(from)] = 1;
            for (std::size_t i = 0; i < cells.size(); ++i)
                for (int step : PushBoard::kStep) {
                    const auto next = static_cast<std::size_t>(cells[i] + step);
                    if (board.isWall(static_cast<int>(next)) || crateMap[next] || area[next]) continue;
                    area[next] = 1;
                    cells.push_back(static_cast<std::uint16_t>(next));
                }
            return cells;
        };
        const std::vector<std::uint16_t> region = fill(board.workerStart());
        const int worker = *std::min_element(region.begin(), region.end());
        for (int cell = 0; cell < PushBoard::kCells; ++cell) {
            if (board.isWall(cell) || crateMap[static_cast<std::size_t>(cell)] ||
                area[static_cast<std::size_t>(cell)])
                continue;
            const std::vector<std::uint16_t> corral = fill(cell);
            std::set<std::uint16_t> around;
            for (auto c : corral)
                for (int step : PushBoard::kStep)
                    if (crateMap[static_cast<std::size_t>(c + step)])
                        around.insert(static_cast<std::uint16_t>(c + step));
            const std::vector<std::uint16_t> fence(around.begin(), around.end());
            CorralDeadlocks::Cells crateCells;
            for (int c : board.crates())
                crateCells.set(static_cast<std::size_t>(c));
            CorralDeadlocks corrals(board, PushSearch::kTableBytes / 4);
            if (!corrals.isDead(fence, corral, worker, crateCells)) {
                ++alive;
                continue;
            }
            ++lost;
            EXPECT_EQ(exhaustivePushes(level), -1) << "trial " << trial;
            // What was learned holds wherever the worker stands in its region, and not inside the
            // corral, which is another position.
            EXPECT_TRUE(corrals.matches(crateCells, fence.front(), region.back())) << "trial " << trial;
            EXPECT_FALSE(corrals.matches(crateCells, fence.front(), corral.front())) << "trial " << trial;
        }
    }
    EXPECT_GT(lost, 20);
    EXPECT_GT(alive, 20);
}

} // namespace
