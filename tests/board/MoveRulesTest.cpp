// Tests of the move rules on small boards: walks, pushes, refusals, C, completion, replay and edges.
#include "board/MoveRules.h"
#include "board/BoardText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// Shorthand keys for the tables; C is the finish key.
constexpr GameKey L = GameKey::Left, U = GameKey::Up, R = GameKey::Right, D = GameKey::Down,
                  C = GameKey::Finish;
// Facings, named like the keys that turn the worker that way.
constexpr Direction FL = Direction::Left, FU = Direction::Up, FR = Direction::Right, FD = Direction::Down;

// One row of the rules table: a board, the keys pressed in order, and what the board, the facing,
// the counts and the last key must give.
struct RuleCase {
    const char* name;
    // In the board text, # is a wall, a space is floor, @ is the worker, + is the worker on a
    // target, $ is a crate, . is a target, * is a crate on a target, and % is a 5 cell without a
    // crate piece.
    Rows start;
    std::vector<GameKey> keys;
    Rows expected;
    // The expected facing after the keys; levelFromText starts the worker facing up, which a
    // refused first key leaves unchanged.
    Direction facing;
    int moves;
    int pushes;
    // lastAccepted and lastCompletes come from the result of the final key only.
    bool lastAccepted;
    bool lastCompletes;
};

// Lets gtest print a failing case by its name.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class RulesTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RulesTable, BoardFacingAndCountsAfterTheKeys) {
    const RuleCase& c = GetParam();
    LevelState state = levelFromText(c.start);
    // The width comes from the first row, so all rows of a case must have the same length.
    const int width = static_cast<int>(c.start.front().size());
    const int height = static_cast<int>(c.start.size());
    // Every case presses at least one key, so last holds a real result.
    MoveResult last;
    for (GameKey key : c.keys)
        last = state.press(key);
    EXPECT_EQ(levelToText(state, width, height), c.expected);
    EXPECT_EQ(state.facing, c.facing);
    EXPECT_EQ(state.moveCount, c.moves);
    EXPECT_EQ(state.pushCount, c.pushes);
    EXPECT_EQ(last.accepted, c.lastAccepted);
    EXPECT_EQ(last.completes, c.lastCompletes);
}

// Tracing walk_all_four_ways from (2, 2): L to (1, 2), U to (1, 1), R to (2, 1) and (3, 1), D to
// (3, 2) and (3, 3), L to (2, 3), seven moves ending facing left. The table also shows that C is
// accepted, counts a move without a push and completes wherever the crates stand, that a plain
// walk does not complete, and that a refused push completes only when every crate already sits on
// a target.
INSTANTIATE_TEST_SUITE_P(
    MoveRules, RulesTable,
    ::testing::Values(
        RuleCase{"walk_right", {"#@ #"}, {R}, {"# @#"}, FR, 1, 0, true, false},
        RuleCase{"walk_all_four_ways",
                 {"#####", "#   #", "# @ #", "#   #", "#####"},
                 {L, U, R, R, D, D, L},
                 {"#####", "#   #", "#   #", "# @ #", "#####"},
                 FL,
                 7,
                 0,
                 true,
                 false},
        RuleCase{"walk_into_wall", {"#@ #"}, {L}, {"#@ #"}, FU, 0, 0, false, false},
        RuleCase{"push_onto_floor", {"#@$ .$ #"}, {R}, {"# @$.$ #"}, FR, 1, 1, true, false},
        RuleCase{"push_onto_target_not_last", {"#@$.$ .#"}, {R}, {"# @*$ .#"}, FR, 1, 1, true, false},
        RuleCase{"push_up_and_down_turn_the_worker",
                 {"###", "# #", "#$#", "#@#", "# #", "###"},
                 {U, D},
                 {"###", "#$#", "# #", "#@#", "# #", "###"},
                 FD,
                 2,
                 1,
                 true,
                 false},
        RuleCase{"push_into_wall", {"#@$#"}, {R}, {"#@$#"}, FU, 0, 0, false, false},
        RuleCase{"push_into_crate", {"#@$$ #"}, {R}, {"#@$$ #"}, FU, 0, 0, false, false},
        RuleCase{"push_into_crate_on_target", {"#@$* #"}, {R}, {"#@$* #"}, FU, 0, 0, false, false},
        RuleCase{"push_against_5_without_crate", {"#@% #"}, {R}, {"#@% #"}, FU, 0, 0, false, false},
        RuleCase{"push_crate_into_5_without_crate", {"#@$% #"}, {R}, {"#@$% #"}, FU, 0, 0, false, false},
        RuleCase{"target_keeps_its_code_under_the_worker", {"#@. #"}, {R}, {"# + #"}, FR, 1, 0, true, false},
        RuleCase{"target_keeps_its_code_after_the_worker_leaves",
                 {"#@. #"},
                 {R, R},
                 {"# .@#"},
                 FR,
                 2,
                 0,
                 true,
                 false},
        RuleCase{"crate_from_target_to_floor", {"#@* $.#"}, {R}, {"# +$$.#"}, FR, 1, 1, true, false},
        RuleCase{"crate_from_target_to_target", {"#@*.$.#"}, {R}, {"# +*$.#"}, FR, 1, 1, true, false},
        RuleCase{"last_crate_onto_its_target_completes", {"#@$.*#"}, {R}, {"# @**#"}, FR, 1, 1, true, true},
        RuleCase{
            "c_counts_and_completes_where_it_stands", {"#@$ .#"}, {R, C}, {"# @$.#"}, FR, 2, 1, true, true},
        RuleCase{"c_keeps_the_facing", {"# @ #"}, {L, C}, {"#@  #"}, FL, 2, 0, true, true},
        RuleCase{"c_on_a_target", {"#+$.#"}, {C}, {"#+$.#"}, FU, 1, 0, true, true},
        RuleCase{"level_without_crates_walks_without_completing",
                 {"#@ .#"},
                 {R, R},
                 {"#  +#"},
                 FR,
                 2,
                 0,
                 true,
                 false},
        RuleCase{"level_without_crates_completes_with_c", {"#@ .#"}, {R, C}, {"# @.#"}, FR, 2, 0, true, true},
        RuleCase{"refused_push_when_all_crates_are_on_targets_completes",
                 {"#@*#"},
                 {R},
                 {"#@*#"},
                 FU,
                 0,
                 0,
                 false,
                 true},
        RuleCase{"refused_push_toward_a_crate_off_target_does_not_complete",
                 {"#@$#.#"},
                 {R},
                 {"#@$#.#"},
                 FU,
                 0,
                 0,
                 false,
                 false},
        RuleCase{"walk_next_to_crates_on_targets_does_not_complete",
                 {"# @ #", "#*  #"},
                 {R},
                 {"#  @#", "#*  #"},
                 FR,
                 1,
                 0,
                 true,
                 false}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(MoveRulesResult, WalkMovesTheWorkerAndTurnsIt) {
    const LevelState state = levelFromText({"#@ #"});
    // applyMoveRules leaves its inputs as they are and returns the new worker, facing and board;
    // crate is -1 when no crate takes part.
    const MoveResult r = applyMoveRules(state.board, state.worker, state.facing, state.crates, R);
    EXPECT_TRUE(r.accepted);
    EXPECT_FALSE(r.pushed);
    EXPECT_EQ(r.worker, (Cell{2, 0}));
    EXPECT_EQ(r.facing, FR);
    EXPECT_EQ(r.crate, -1);
}

TEST(MoveRulesResult, PushOfTheLastCrateMovesItRewritesTwoCellsAndCompletes) {
    // Crates are numbered in reading order: the * at column 1 is crate 0 and the $ at column 3 is
    // crate 1, which goes onto the target at (4, 0) while crate 0 already sits on one, so the push
    // completes.
    const LevelState state = levelFromText({"#*@$.#"});
    const MoveResult r = applyMoveRules(state.board, state.worker, state.facing, state.crates, R);
    EXPECT_TRUE(r.pushed);
    EXPECT_TRUE(r.completes);
    EXPECT_EQ(r.crate, 1);
    EXPECT_EQ(r.crateTo, (Cell{4, 0}));
    EXPECT_EQ(r.worker, (Cell{3, 0}));
    EXPECT_EQ(r.facing, FR);
    // The input board is left alone; the new one comes with the result.
    EXPECT_EQ(state.board[3][0], CellCrate);
    EXPECT_EQ(r.board[3][0], CellFloor);
    EXPECT_EQ(r.board[4][0], CellCrateOnTarget);
}

TEST(MoveRulesResult, CStepsOntoTheWorkersOwnCellKeepingItsFacing) {
    LevelState state = levelFromText({"#@$.#"});
    state.facing = FL;
    // C keeps the worker on (1, 0) with its facing and completes, although the crate is not on the
    // target.
    const MoveResult r = applyMoveRules(state.board, state.worker, state.facing, state.crates, C);
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.finish);
    EXPECT_TRUE(r.completes);
    EXPECT_EQ(r.worker, (Cell{1, 0}));
    EXPECT_EQ(r.facing, FL);
}

TEST(MoveRulesResult, RefusedMovesChangeNothing) {
    // A wall, a crate against a wall, two crates in a row and a 5 cell: each refusal returns the
    // input board, worker and facing.
    for (const Rows& rows : {Rows{"#@#"}, Rows{"#@$#"}, Rows{"#@$$ #"}, Rows{"#@% #"}}) {
        const LevelState state = levelFromText(rows);
        const MoveResult r = applyMoveRules(state.board, state.worker, state.facing, state.crates, R);
        EXPECT_FALSE(r.accepted) << rows.front();
        EXPECT_FALSE(r.pushed) << rows.front();
        EXPECT_EQ(r.board, state.board);
        EXPECT_EQ(r.worker, state.worker);
        EXPECT_EQ(r.facing, state.facing);
    }
}

TEST(MoveRulesResult, RefusedPushWithAllCratesOnTargetsOnlyCompletes) {
    const LevelState state = levelFromText({"#@*#", "#  #"});
    const MoveResult r = applyMoveRules(state.board, state.worker, state.facing, state.crates, R);
    EXPECT_FALSE(r.accepted);
    // The refused push still names the crate it met, crate 0 at (2, 0), and completes because that
    // crate is already on a target.
    EXPECT_EQ(r.crate, 0);
    EXPECT_TRUE(r.completes);
}

TEST(MoveRulesReplay, ReplayedPushMovesPiecesButNeitherCountsNorCompletes) {
    LevelState state = levelFromText({"#@$.#"});
    // Replaying moves the pieces as usual, the crate onto the target, but keeps both counts at 0
    // and reports no completion.
    const MoveResult r = state.press(R, /*replaying=*/true);
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.pushed);
    EXPECT_FALSE(r.completes);
    EXPECT_EQ(levelToText(state, 5, 1), (Rows{"# @*#"}));
    EXPECT_EQ(state.moveCount, 0);
    EXPECT_EQ(state.pushCount, 0);
}

TEST(MoveRulesReplay, ReplayedCNeitherCountsNorCompletes) {
    LevelState state = levelFromText({"#@$.#"});
    const MoveResult r = state.press(C, /*replaying=*/true);
    EXPECT_TRUE(r.accepted);
    EXPECT_FALSE(r.completes);
    EXPECT_EQ(state.moveCount, 0);
}

// Even with every crate on a target, a replayed refused push reports no completion.
TEST(MoveRulesReplay, ReplayedRefusedPushWithAllCratesOnTargetsDoesNotComplete) {
    LevelState state = levelFromText({"#@*#"});
    const MoveResult r = state.press(R, /*replaying=*/true);
    EXPECT_FALSE(r.accepted);
    EXPECT_FALSE(r.completes);
}

// A one-cell-wide strip along each edge of the board, the worker facing out of the board.
struct EdgeCase {
    const char* name;
    Rows rows;
    // The board cell where the first character of the text is placed.
    Cell origin;
    GameKey key;
};

class RulesAtTheEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(RulesAtTheEdge, AMoveOffTheBoardIsRefusedLikeAWall) {
    const EdgeCase& c = GetParam();
    LevelState state = levelFromText(c.rows, c.origin);
    // A full copy, so the state after the refused key can be compared part by part.
    const LevelState before = state;
    const MoveResult r = state.press(c.key);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(state.board, before.board);
    EXPECT_EQ(state.worker, before.worker);
    EXPECT_EQ(state.crates, before.crates);
    EXPECT_EQ(state.moveCount, 0);
}

// The board runs from column 0 to 32 and from row 0 to 20: origin (31, 5) puts the second
// character on column 32, and origin (5, 19) with two rows puts the lower row on row 20.
INSTANTIATE_TEST_SUITE_P(MoveRules, RulesAtTheEdge,
                         ::testing::Values(EdgeCase{"walk_left_off_column_0", {"@ "}, {0, 5}, L},
                                           EdgeCase{"walk_up_off_row_0", {"@", " "}, {5, 0}, U},
                                           EdgeCase{"walk_right_off_column_32", {" @"}, {31, 5}, R},
                                           EdgeCase{"walk_down_off_row_20", {" ", "@"}, {5, 19}, D},
                                           EdgeCase{"push_left_off_column_0", {"$@"}, {0, 5}, L},
                                           EdgeCase{"push_up_off_row_0", {"$", "@"}, {5, 0}, U},
                                           EdgeCase{"push_right_off_column_32", {"@$"}, {31, 5}, R},
                                           EdgeCase{"push_down_off_row_20", {"@", "$"}, {5, 19}, D}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MoveRulesEdge, TheLastColumnAndRowAreOrdinaryCellsOfTheBoard) {
    // Column 32 and row 20 have no pixels but belong to the board: walking and pushing into them
    // works like anywhere else.
    LevelState state = levelFromText({" @$ "}, {29, 20});
    // The worker starts at (30, 20) and the crate at (31, 20); one push right moves them to
    // columns 31 and 32.
    state.press(R);
    EXPECT_EQ(state.worker, (Cell{31, 20}));
    // Both the crate's list entry and the board cell follow it into column 32.
    EXPECT_EQ(state.crates[0], (Cell{32, 20}));
    EXPECT_EQ(state.board[32][20], CellCrate);
}

TEST(MoveRulesLookups, CrateAtFindsTheFirstCrateInListOrder) {
    // (3, 4) appears twice; crateAt returns the lower index.
    const std::vector<Cell> crates{{3, 4}, {5, 6}, {3, 4}};
    EXPECT_EQ(crateAt(crates, 3, 4), 0);
    EXPECT_EQ(crateAt(crates, 5, 6), 1);
    // Swapped coordinates do not match, and an empty list gives -1.
    EXPECT_EQ(crateAt(crates, 4, 3), -1);
    EXPECT_EQ(crateAt({}, 0, 0), -1);
}

TEST(MoveRulesLookups, AllCratesOnTargetsCountsCratePiecesOnly) {
    // The board and the crate list come from two parses of the same text, which give equal values.
    EXPECT_TRUE(allCratesOnTargets(levelFromText({"* *"}).board, levelFromText({"* *"}).crates));
    EXPECT_FALSE(allCratesOnTargets(levelFromText({"* $"}).board, levelFromText({"* $"}).crates));
    // A "5" without a piece is not a crate; with no crate pieces at all the answer is yes.
    const LevelState onlyFive = levelFromText({"% ."});
    EXPECT_TRUE(allCratesOnTargets(onlyFive.board, onlyFive.crates));
    const LevelState fiveAndCrate = levelFromText({"% $ ."});
    EXPECT_FALSE(allCratesOnTargets(fiveAndCrate.board, fiveAndCrate.crates));
}

TEST(MoveRulesStart, StartStateFromAMapPlacesTheWorkerFacingUpOrKeepsItWhereItWas) {
    const MapLevel withStart = parseMapLevel("1111\n1321\n1111\n");
    // The map's start cell replaces the given (7, 7) and the facing becomes up; the 2 at (2, 1)
    // becomes the only crate.
    const LevelState a = startLevelState(withStart, {7, 7}, FL);
    EXPECT_EQ(a.worker, (Cell{1, 1}));
    EXPECT_EQ(a.facing, FU);
    EXPECT_EQ(a.crates, (std::vector<Cell>{{2, 1}}));

    const MapLevel withoutStart = parseMapLevel("1111\n1021\n1111\n");
    // Without a 3 in the map, the worker keeps the cell and facing passed in.
    const LevelState b = startLevelState(withoutStart, {7, 7}, FL);
    EXPECT_EQ(b.worker, (Cell{7, 7}));
    EXPECT_EQ(b.facing, FL);
}

} // namespace
