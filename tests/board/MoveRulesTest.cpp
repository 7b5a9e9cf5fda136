// Tests of the move rules on small boards: walks, pushes, refusals, C, completion, replay and edges.
#include "board/MoveRules.h"
#include "board/BoardText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;
using Kind = TMoveEffectKind;

constexpr uint16_t L = kKeyLeft, U = kKeyUp, R = kKeyRight, D = kKeyDown, C = kKeyFinish;

// One row of the rules table: a board, the keys pressed in order, and what the board, the facing,
// the counts and the last key must give.
struct RuleCase {
    const char* name;
    Rows start;
    std::vector<uint16_t> keys;
    Rows expected;
    uint8_t facing;
    int moves;
    int pushes;
    bool lastAccepted;
    bool lastCompletes;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class RulesTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RulesTable, BoardFacingAndCountsAfterTheKeys) {
    const RuleCase& c = GetParam();
    TLevelState state = levelFromText(c.start);
    const int width = static_cast<int>(c.start.front().size());
    const int height = static_cast<int>(c.start.size());
    TMoveResult last;
    for (uint16_t key : c.keys)
        last = state.pressKey(key);
    EXPECT_EQ(levelToText(state, width, height), c.expected);
    EXPECT_EQ(state.Facing, c.facing);
    EXPECT_EQ(state.MoveCount, c.moves);
    EXPECT_EQ(state.PushCount, c.pushes);
    EXPECT_EQ(last.Accepted, c.lastAccepted);
    EXPECT_EQ(last.Completes, c.lastCompletes);
}

INSTANTIATE_TEST_SUITE_P(
    MoveRules, RulesTable,
    ::testing::Values(
        RuleCase{"walk_right", {"#@ #"}, {R}, {"# @#"}, R, 1, 0, true, false},
        RuleCase{"walk_all_four_ways",
                 {"#####", "#   #", "# @ #", "#   #", "#####"},
                 {L, U, R, R, D, D, L},
                 {"#####", "#   #", "#   #", "# @ #", "#####"},
                 L,
                 7,
                 0,
                 true,
                 false},
        RuleCase{"walk_into_wall", {"#@ #"}, {L}, {"#@ #"}, U, 0, 0, false, false},
        RuleCase{"push_onto_floor", {"#@$ .$ #"}, {R}, {"# @$.$ #"}, R, 1, 1, true, false},
        RuleCase{"push_onto_target_not_last", {"#@$.$ .#"}, {R}, {"# @*$ .#"}, R, 1, 1, true, false},
        RuleCase{"push_up_and_down_turn_the_worker",
                 {"###", "# #", "#$#", "#@#", "# #", "###"},
                 {U, D},
                 {"###", "#$#", "# #", "#@#", "# #", "###"},
                 D,
                 2,
                 1,
                 true,
                 false},
        RuleCase{"push_into_wall", {"#@$#"}, {R}, {"#@$#"}, U, 0, 0, false, false},
        RuleCase{"push_into_crate", {"#@$$ #"}, {R}, {"#@$$ #"}, U, 0, 0, false, false},
        RuleCase{"push_into_crate_on_target", {"#@$* #"}, {R}, {"#@$* #"}, U, 0, 0, false, false},
        RuleCase{"push_against_5_without_crate", {"#@% #"}, {R}, {"#@% #"}, U, 0, 0, false, false},
        RuleCase{"push_crate_into_5_without_crate", {"#@$% #"}, {R}, {"#@$% #"}, U, 0, 0, false, false},
        RuleCase{"target_keeps_its_code_under_the_worker", {"#@. #"}, {R}, {"# + #"}, R, 1, 0, true, false},
        RuleCase{"target_keeps_its_code_after_the_worker_leaves",
                 {"#@. #"},
                 {R, R},
                 {"# .@#"},
                 R,
                 2,
                 0,
                 true,
                 false},
        RuleCase{"crate_from_target_to_floor", {"#@* $.#"}, {R}, {"# +$$.#"}, R, 1, 1, true, false},
        RuleCase{"crate_from_target_to_target", {"#@*.$.#"}, {R}, {"# +*$.#"}, R, 1, 1, true, false},
        RuleCase{"last_crate_onto_its_target_completes", {"#@$.*#"}, {R}, {"# @**#"}, R, 1, 1, true, true},
        RuleCase{
            "c_counts_and_completes_where_it_stands", {"#@$ .#"}, {R, C}, {"# @$.#"}, R, 2, 1, true, true},
        RuleCase{"c_keeps_the_facing", {"# @ #"}, {L, C}, {"#@  #"}, L, 2, 0, true, true},
        RuleCase{"c_on_a_target", {"#+$.#"}, {C}, {"#+$.#"}, U, 1, 0, true, true},
        RuleCase{"level_without_crates_walks_without_completing",
                 {"#@ .#"},
                 {R, R},
                 {"#  +#"},
                 R,
                 2,
                 0,
                 true,
                 false},
        RuleCase{"level_without_crates_completes_with_c", {"#@ .#"}, {R, C}, {"# @.#"}, R, 2, 0, true, true},
        RuleCase{"refused_push_when_all_crates_are_on_targets_completes",
                 {"#@*#"},
                 {R},
                 {"#@*#"},
                 U,
                 0,
                 0,
                 false,
                 true},
        RuleCase{"refused_push_toward_a_crate_off_target_does_not_complete",
                 {"#@$#.#"},
                 {R},
                 {"#@$#.#"},
                 U,
                 0,
                 0,
                 false,
                 false},
        RuleCase{"walk_next_to_crates_on_targets_does_not_complete",
                 {"# @ #", "#*  #"},
                 {R},
                 {"#  @#", "#*  #"},
                 R,
                 1,
                 0,
                 true,
                 false},
        RuleCase{"other_keys_are_ignored",
                 {"#@ #"},
                 {0, 13, 27, 65, 99, 116, 37 + 256, 67 + 256},
                 {"#@ #"},
                 U,
                 0,
                 0,
                 false,
                 false}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

std::vector<Kind> kinds(const TMoveResult& result) {
    std::vector<Kind> out;
    for (const TMoveEffect& e : result.Effects)
        out.push_back(e.Kind);
    return out;
}

TEST(MoveRulesEffects, WalkPlacesTheWorkerWithItsFacingThenCountsRecordsAndShows) {
    TLevelState state = levelFromText({"#@ #"});
    const TMoveResult r = applyMoveRules(state.Board, state.Worker, state.Facing, state.Crates, R);
    ASSERT_EQ(r.Effects.size(), 4);
    EXPECT_EQ(r.Effects[0], (TMoveEffect{Kind::PlaceWorker, {2, 0}, R, -1}));
    EXPECT_EQ(kinds(r),
              (std::vector<Kind>{Kind::PlaceWorker, Kind::CountMove, Kind::RecordKey, Kind::ShowCount}));
    EXPECT_EQ(r.Effects[2].Value, R);
    EXPECT_EQ(r.Worker, (TCell{2, 0}));
}

TEST(MoveRulesEffects, PushOfTheLastCrateRunsInTheFixedOrder) {
    // Crate sound and move, then the worker, then the two cells, then count and record, and only
    // then the completion.
    TLevelState state = levelFromText({"#*@$.#"});
    const TMoveResult r = applyMoveRules(state.Board, state.Worker, state.Facing, state.Crates, R);
    EXPECT_EQ(kinds(r),
              (std::vector<Kind>{Kind::MoveCrate, Kind::MoveWorker, Kind::SetCell, Kind::SetCell,
                                 Kind::CountMove, Kind::RecordKey, Kind::ShowCount, Kind::Complete}));
    EXPECT_EQ(r.Effects[0], (TMoveEffect{Kind::MoveCrate, {4, 0}, 0, 1}));
    EXPECT_EQ(r.Effects[1].Cell, (TCell{3, 0}));
    EXPECT_EQ(r.Effects[2], (TMoveEffect{Kind::SetCell, {4, 0}, CellCrateOnTarget, -1}));
    EXPECT_EQ(r.Effects[3], (TMoveEffect{Kind::SetCell, {3, 0}, CellFloor, -1}));
    EXPECT_EQ(r.Effects[5].Value, R);
    EXPECT_TRUE(r.Pushed);
    EXPECT_EQ(r.Crate, 1);
    EXPECT_EQ(r.CrateTo, (TCell{4, 0}));
    // The input board is left alone; the new one comes with the result.
    EXPECT_EQ(state.Board[3][0], CellCrate);
    EXPECT_EQ(r.Board[3][0], CellFloor);
    EXPECT_EQ(r.Board[4][0], CellCrateOnTarget);
}

TEST(MoveRulesEffects, CWalksOntoTheWorkersOwnCellWithTheStepAndRecords67) {
    TLevelState state = levelFromText({"#@$.#"});
    state.Facing = kKeyLeft;
    const TMoveResult r = applyMoveRules(state.Board, state.Worker, state.Facing, state.Crates, C);
    EXPECT_EQ(kinds(r), (std::vector<Kind>{Kind::PlaceWorker, Kind::CountMove, Kind::RecordKey,
                                           Kind::ShowCount, Kind::Complete}));
    EXPECT_EQ(r.Effects[0], (TMoveEffect{Kind::PlaceWorker, {1, 0}, kKeyLeft, -1}));
    EXPECT_EQ(r.Effects[2].Value, 67);
    EXPECT_TRUE(r.Finish);
}

TEST(MoveRulesEffects, RefusedMovesHaveNoEffectsAtAll) {
    for (const Rows& rows : {Rows{"#@#"}, Rows{"#@$#"}, Rows{"#@$$ #"}, Rows{"#@% #"}}) {
        TLevelState state = levelFromText(rows);
        const TMoveResult r = applyMoveRules(state.Board, state.Worker, state.Facing, state.Crates, R);
        EXPECT_TRUE(r.Known);
        EXPECT_FALSE(r.Accepted);
        EXPECT_TRUE(r.Effects.empty()) << rows.front();
        EXPECT_EQ(r.Board, state.Board);
        EXPECT_EQ(r.Worker, state.Worker);
    }
}

TEST(MoveRulesEffects, RefusedPushWithAllCratesOnTargetsOnlyCompletes) {
    TLevelState state = levelFromText({"#@*#", "#  #"});
    const TMoveResult r = applyMoveRules(state.Board, state.Worker, state.Facing, state.Crates, R);
    EXPECT_FALSE(r.Accepted);
    EXPECT_EQ(r.Crate, 0);
    EXPECT_EQ(kinds(r), (std::vector<Kind>{Kind::Complete}));
}

TEST(MoveRulesModifiers, ShiftAndCtrlMoveExactlyLikeTheBareKey) {
    const Qt::KeyboardModifiers held[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                          Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier};
    for (uint16_t key : {L, U, R, D, C}) {
        TLevelState state = levelFromText({"#####", "# . #", "#$@$#", "# * #", "#####"});
        const TMoveResult bare = applyMoveRules(state.Board, state.Worker, state.Facing, state.Crates, key);
        for (Qt::KeyboardModifiers modifiers : held) {
            const TMoveResult withMods =
                applyMoveRules(state.Board, state.Worker, state.Facing, state.Crates, key, modifiers);
            EXPECT_EQ(withMods.Board, bare.Board) << key;
            EXPECT_EQ(withMods.Worker, bare.Worker) << key;
            EXPECT_EQ(withMods.Facing, bare.Facing) << key;
            EXPECT_EQ(kinds(withMods), kinds(bare)) << key;
        }
    }
}

TEST(MoveRulesReplay, ReplayedPushMovesPiecesButNeitherCountsRecordsNorCompletes) {
    TLevelState state = levelFromText({"#@$.#"});
    const TMoveResult r = state.pressKey(R, {}, /*replaying=*/true);
    EXPECT_TRUE(r.Accepted);
    EXPECT_FALSE(r.Completes);
    EXPECT_EQ(kinds(r), (std::vector<Kind>{Kind::MoveCrate, Kind::MoveWorker, Kind::SetCell, Kind::SetCell}));
    EXPECT_EQ(levelToText(state, 5, 1), (Rows{"# @*#"}));
    EXPECT_EQ(state.MoveCount, 0);
}

TEST(MoveRulesReplay, ReplayedCOnlyStartsTheStepSound) {
    TLevelState state = levelFromText({"#@$.#"});
    const TMoveResult r = state.pressKey(C, {}, /*replaying=*/true);
    EXPECT_EQ(kinds(r), (std::vector<Kind>{Kind::PlaceWorker}));
    EXPECT_FALSE(r.Completes);
    EXPECT_EQ(state.MoveCount, 0);
}

TEST(MoveRulesReplay, ReplayedRefusedPushWithAllCratesOnTargetsDoesNotComplete) {
    TLevelState state = levelFromText({"#@*#"});
    const TMoveResult r = state.pressKey(R, {}, /*replaying=*/true);
    EXPECT_TRUE(r.Effects.empty());
    EXPECT_FALSE(r.Completes);
}

// A one-cell-wide strip along each edge of the board, the worker facing out of the board.
struct EdgeCase {
    const char* name;
    Rows rows;
    TCell origin;
    uint16_t key;
};

class RulesAtTheEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(RulesAtTheEdge, AMoveOffTheBoardIsRefusedLikeAWall) {
    const EdgeCase& c = GetParam();
    TLevelState state = levelFromText(c.rows, c.origin);
    const TLevelState before = state;
    const TMoveResult r = state.pressKey(c.key);
    EXPECT_TRUE(r.Known);
    EXPECT_FALSE(r.Accepted);
    EXPECT_TRUE(r.Effects.empty());
    EXPECT_EQ(state.Board, before.Board);
    EXPECT_EQ(state.Worker, before.Worker);
    EXPECT_EQ(state.Crates, before.Crates);
    EXPECT_EQ(state.MoveCount, 0);
}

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
    TLevelState state = levelFromText({" @$ "}, {29, 20});
    state.pressKey(R);
    EXPECT_EQ(state.Worker, (TCell{31, 20}));
    EXPECT_EQ(state.Crates[0], (TCell{32, 20}));
    EXPECT_EQ(state.Board[32][20], CellCrate);
}

TEST(MoveRulesLookups, CrateAtFindsTheFirstCrateInListOrder) {
    const std::vector<TCell> crates{{3, 4}, {5, 6}, {3, 4}};
    EXPECT_EQ(CrateAt(crates, 3, 4), 0);
    EXPECT_EQ(CrateAt(crates, 5, 6), 1);
    EXPECT_EQ(CrateAt(crates, 4, 3), -1);
    EXPECT_EQ(CrateAt({}, 0, 0), -1);
}

TEST(MoveRulesLookups, AllCratesOnTargetsCountsCratePiecesOnly) {
    EXPECT_TRUE(AllCratesOnTargets(levelFromText({"* *"}).Board, levelFromText({"* *"}).Crates));
    EXPECT_FALSE(AllCratesOnTargets(levelFromText({"* $"}).Board, levelFromText({"* $"}).Crates));
    // A "5" without a piece is not a crate; with no crate pieces at all the answer is yes.
    const TLevelState onlyFive = levelFromText({"% ."});
    EXPECT_TRUE(AllCratesOnTargets(onlyFive.Board, onlyFive.Crates));
    const TLevelState fiveAndCrate = levelFromText({"% $ ."});
    EXPECT_FALSE(AllCratesOnTargets(fiveAndCrate.Board, fiveAndCrate.Crates));
}

TEST(MoveRulesStart, StartStateFromAMapPlacesTheWorkerFacingUpOrKeepsItWhereItWas) {
    const TMapLevel withStart = parseMapLevel("1111\n1321\n1111\n");
    const TLevelState a = startLevelState(withStart, {7, 7}, kKeyLeft);
    EXPECT_EQ(a.Worker, (TCell{1, 1}));
    EXPECT_EQ(a.Facing, kKeyUp);
    EXPECT_EQ(a.Crates, (std::vector<TCell>{{2, 1}}));

    const TMapLevel withoutStart = parseMapLevel("1111\n1021\n1111\n");
    const TLevelState b = startLevelState(withoutStart, {7, 7}, kKeyLeft);
    EXPECT_EQ(b.Worker, (TCell{7, 7}));
    EXPECT_EQ(b.Facing, kKeyLeft);
}

} // namespace
