// Stuck crates: dead squares and frozen crates on small rooms, and the solver's view agreeing.
#include "board/Deadlocks.h"
#include "BoardText.h"

#include <gtest/gtest.h>

namespace {

struct StuckCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<int> stuck; // crate indices, in reading order of the drawing
};

// Every room is closed, so the worker's area is the inside of the room.
const StuckCase kStuckCases[] = {
    // Positions that are lost.
    {"a crate in a corner off a target",
     {"#######", //
      "#$   .#", //
      "#  @  #", //
      "#     #", //
      "#######"},
     {0}},
    {"a pair frozen along a wall that has a target",
     {"########", //
      "#. $$  #", //
      "#   @  #", //
      "#    . #", //
      "########"},
     {0, 1}},
    {"a crate along a wall with no target on that wall",
     {"#######", //
      "#  $  #", //
      "#  @  #", //
      "#   . #", //
      "#######"},
     {0}},
    // The crate on its target is held by walls alone, so only the other one is stuck.
    {"a crate off a target frozen against one on a target",
     {"#######", //
      "#*$  .#", //
      "#  @  #", //
      "#######"},
     {1}},
    {"a square of four in the open, one off its target",
     {"########", //
      "#      #", //
      "# **   #", //
      "# *$ @ #", //
      "#     .#", //
      "########"},
     {0, 1, 2, 3}},
    // Positions that look stuck but are not.
    {"a crate in a corner that is a target",
     {"#######", //
      "#*    #", //
      "# $@ .#", //
      "#     #", //
      "#######"},
     {}},
    {"a crate along a wall that has a target",
     {"#######", //
      "#.  $ #", //
      "#  @  #", //
      "#     #", //
      "#######"},
     {}},
    {"two crates side by side in the open",
     {"#######", //
      "#     #", //
      "# $$  #", //
      "#  @ .#", //
      "#.    #", //
      "#######"},
     {}},
    {"a pair along a wall, both on targets",
     {"#######", //
      "#.**  #", //
      "#  @  #", //
      "#######"},
     {}},
    {"a crate next to a corner, free to move along the wall",
     {"#######", //
      "# $  .#", //
      "#  @  #", //
      "#######"},
     {}},
};

} // namespace

TEST(StuckCrates, ATableOfPositions) {
    for (const StuckCase& c : kStuckCases) {
        SCOPED_TRACE(c.name);
        const LevelState state = levelFromText(c.rows, {2, 3});
        const Deadlocks deadlocks = Deadlocks::forLevel(state);
        EXPECT_EQ(deadlocks.stuckCrates(state), c.stuck);
        // The check leaves nothing behind: asking again gives the same answer.
        EXPECT_EQ(deadlocks.stuckCrates(state), c.stuck);
    }
}

// The dead squares of one room, cell by cell, with the push distances that find them.
TEST(StuckCrates, DeadSquaresComeFromPullingBackFromTheTargets) {
    const LevelState state = levelFromText({"#######", //
                                            "#.    #", //
                                            "#  @  #", //
                                            "#     #", //
                                            "#######"});
    const Deadlocks deadlocks = Deadlocks::forLevel(state);
    // The right-hand column and the bottom row have no target along their walls; a crate on the
    // left-hand column can still be pushed up into the target's corner.
    const std::vector<std::string> expected = {"#######", //
                                               "#.   x#", //
                                               "#    x#", //
                                               "#xxxxx#", //
                                               "#######"};
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 7; ++column) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
            const int cell = Deadlocks::cellOf(column, row);
            const char want = expected[static_cast<size_t>(row)][static_cast<size_t>(column)];
            EXPECT_EQ(deadlocks.isWall(cell), want == '#');
            // No push brings a crate into a wall either, so walls are dead squares too.
            EXPECT_EQ(deadlocks.isDead(cell), want == 'x' || want == '#');
            EXPECT_EQ(deadlocks.isTarget(cell), want == '.');
        }
    EXPECT_EQ(deadlocks.pushDistance(0, Deadlocks::cellOf(4, 1)), 3);
    EXPECT_EQ(deadlocks.pushDistance(0, Deadlocks::cellOf(1, 2)), 1);
    EXPECT_EQ(deadlocks.pushDistance(0, Deadlocks::cellOf(5, 2)), Deadlocks::kUnreachable);
}

// Walls to the crates are what the rules make walls: a crate code without a crate piece (a "5" of
// a map) holds a crate in place like a wall, and the cells the worker cannot walk to are walls too.
TEST(StuckCrates, WallsAreWhatTheRulesMakeThem) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<int> stuck;
    };
    const Case cases[] = {
        {"a piece-less crate code beside a crate on the wall",
         {"#######", //
          "#.%$  #", //
          "#  @ .#", //
          "#######"},
         {0}},
        {"a room the worker cannot reach",
         {"##########", //
          "#  @ #   #", //
          "# $  # . #", //
          "#.   #   #", //
          "##########"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelState state = levelFromText(c.rows);
        EXPECT_EQ(Deadlocks::forLevel(state).stuckCrates(state), c.stuck);
    }
    // Beyond the room, the walled-off target is no target at all.
    const LevelState state = levelFromText(cases[1].rows);
    EXPECT_EQ(Deadlocks::forLevel(state).targets().size(), 1u);
}
