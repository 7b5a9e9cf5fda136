// Level designs: hand-drawn shapes from the design file, crates placed by pulling them backwards
// from their targets, and the finished map text centred in the playfield.
#pragma once

#include "solver/Solver.h"
#include "solver/SolverLevel.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace solve {

// One level of the design file. The drawing uses the usual letters: '#' wall, ' ' floor,
// '$' crate, '.' target, '@' worker. A design with crates is used as drawn; one without crates
// gets them from the generator, which starts with a crate on every target and the worker on '@'.
struct LevelDesign {
    int number = 0;
    std::string title;
    std::vector<std::string> rows;
    std::uint32_t seed = 1;
    int trials = 200; // candidate placements tried
    int pulls = 30;   // pulls made for each candidate
    int minMoves = 0; // candidates with shorter solutions are not taken
    int maxMoves = 100000;
    std::size_t minEffort = 0; // candidates whose push-optimal search stores fewer positions are not taken
    std::size_t maxEffort = 100'000'000;
    double maxHaul = 1000.0;         // candidates needing more pushes per crate are not taken
    std::size_t maxStates = 400'000; // a candidate the solver cannot settle within this is dropped
    // Candidates whose push-optimal solution fills a target before it has moved this many crates
    // are not taken: a hard level should make the player clear the way first.
    int minSetup = 0;
    int pick = -1; // the candidate chosen by an earlier search, taken without searching again
};

// Reads the design file: a line "; level NN Title" opens a level, lines "; key=value ..." set its
// options, every other line until the next level is a row of its drawing. Throws Exception.
std::vector<LevelDesign> readDesigns(const QString& path);

// The drawing as a level, without centring.
SolverLevel levelFromDrawing(const std::vector<std::string>& rows);

// What the generator made of one design.
struct DesignedLevel {
    SolverLevel level;
    SolveResult solution;
    int candidates = 0; // solvable candidates that were weighed
    int trial = -1;     // the number of the chosen candidate, for "pick"
    // Figures of every solvable candidate, in the order they were made, for a designer's look.
    struct Figures {
        int trial;
        int moves;
        int pushes;
        std::size_t states;
        double demand;
    };
    std::vector<Figures> figures;
};

// Places the crates of a design without crates and keeps the most demanding candidate; a design
// with crates is only solved. With "pick" the candidate of that number is taken straight away.
// The result has no solution when nothing solvable was found, or when `solve` is false (then only
// the level of a drawing or a pick is made, which is quick).
DesignedLevel designLevel(const LevelDesign& design, bool solve = true);

// The number of the candidate of a design without crates whose map is `map`, or -1.
int findPick(const LevelDesign& design, const QByteArray& map);

// What a designer weighs in a finished level, from its push-optimal solution.
struct LevelFigures {
    SolveResult solution; // the push-optimal pass alone; not Solved when it ran out of positions
    int crates = 0;
    int moves = 0;
    int pushes = 0;
    std::size_t effort = 0;          // positions the push-optimal search stored
    double pushesPerCrate = 0.0;     // high when crates are hauled a long way
    int cratesBeforeFirstTarget = 0; // distinct crates pushed before a push first ends on a target
};

// How many distinct crates a solution moves before one of its pushes first ends on a target.
int cratesMovedBeforeFirstTarget(const SolverLevel& level, const std::vector<std::uint8_t>& keys);

// Solves the level with the push-optimal pass only, keeping at most `maxStates` positions, and
// takes its figures. Effort is what this pass stored, so it says how hard the level is to prove
// rather than how the solver's later passes happen to fare.
LevelFigures measureLevel(const SolverLevel& level, std::size_t maxStates);

// The map text of a level drawn at the top left of the board, moved so that it sits in the
// middle of the visible playfield: 31 columns and 20 rows, lines of '0' to '4' ending in LF.
// Throws Exception when the level does not fit.
QByteArray centredMap(const SolverLevel& level);

} // namespace solve
