// Level designs: reading the design file, placing crates by backward pulls and centring the map.
#include "LevelDesign.h"

#include "solver/PushBoard.h"

#include "shell/Exception.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

namespace solve {

namespace {

// The visible playfield: 31 whole columns and a little less than 20 rows.
constexpr int kVisibleColumns = 31;
constexpr double kVisibleRows = 19.8;
constexpr int kMapRows = 20;

bool setOption(LevelDesign& design, const std::string& key, const std::string& value) {
    char* end = nullptr;
    const long long number = std::strtoll(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || number < 0) return false;
    if (key == "seed")
        design.seed = static_cast<std::uint32_t>(number);
    else if (key == "trials")
        design.trials = static_cast<int>(number);
    else if (key == "pulls")
        design.pulls = static_cast<int>(number);
    else if (key == "min-moves")
        design.minMoves = static_cast<int>(number);
    else if (key == "max-moves")
        design.maxMoves = static_cast<int>(number);
    else if (key == "pick")
        design.pick = static_cast<int>(number);
    else if (key == "min-effort")
        design.minEffort = static_cast<std::size_t>(number);
    else if (key == "max-effort")
        design.maxEffort = static_cast<std::size_t>(number);
    else if (key == "min-setup")
        design.minSetup = static_cast<int>(number);
    else if (key == "max-haul")
        design.maxHaul = static_cast<double>(number);
    else if (key == "max-states")
        design.maxStates = static_cast<std::size_t>(number);
    else
        return false;
    return true;
}

// A random number below `bound`, the same on every platform (the standard distributions are not).
std::uint32_t below(std::mt19937& random, std::uint32_t bound) {
    return static_cast<std::uint32_t>(random() % bound);
}

// Cells the worker can walk to from `from` without passing a crate.
std::vector<int> region(const PushBoard& board, const std::vector<std::uint8_t>& crateMap, int from) {
    std::vector<std::uint8_t> seen(PushBoard::kCells, 0);
    std::vector<int> cells{from};
    seen[static_cast<std::size_t>(from)] = 1;
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (int step : PushBoard::kStep) {
            const int next = cells[i] + step;
            if (seen[static_cast<std::size_t>(next)] || board.isWall(next) ||
                crateMap[static_cast<std::size_t>(next)])
                continue;
            seen[static_cast<std::size_t>(next)] = 1;
            cells.push_back(next);
        }
    return cells;
}

// One candidate: crates start on the targets and the worker pulls them away, so the position it
// leaves can always be pushed back. Empty when the pulls could not take every crate off target.
bool pullCandidate(const SolverLevel& drawn, const PushBoard& board, const LevelDesign& design,
                   std::mt19937& random, SolverLevel& out) {
    std::vector<int> crates = board.targets();
    std::vector<std::uint8_t> crateMap(PushBoard::kCells, 0);
    for (int c : crates)
        crateMap[static_cast<std::size_t>(c)] = 1;
    int worker = board.workerStart();
    int lastCrate = -1;
    int lastDirection = -1;

    struct Pull {
        int crate;     // index into crates
        int direction; // the worker walks this way, the crate follows it
    };
    auto offTargets = [&] {
        return std::none_of(crates.begin(), crates.end(), [&](int c) { return board.isTarget(c); });
    };
    // The pulls open to the worker where it stands now.
    auto available = [&] {
        const std::vector<int> reach = region(board, crateMap, worker);
        std::vector<std::uint8_t> reachMap(PushBoard::kCells, 0);
        for (int c : reach)
            reachMap[static_cast<std::size_t>(c)] = 1;
        std::vector<Pull> pulls;
        for (std::size_t i = 0; i < crates.size(); ++i)
            for (int d = 0; d < 4; ++d) {
                const int step = PushBoard::kStep[static_cast<std::size_t>(d)];
                const int stand = crates[i] + step;
                const int back = stand + step;
                if (reachMap[static_cast<std::size_t>(stand)] && !board.isWall(back) &&
                    !crateMap[static_cast<std::size_t>(back)])
                    pulls.push_back({static_cast<int>(i), d});
            }
        return pulls;
    };
    auto apply = [&](const Pull& pull, int sign) {
        const int step = PushBoard::kStep[static_cast<std::size_t>(pull.direction)];
        int& crate = crates[static_cast<std::size_t>(pull.crate)];
        crateMap[static_cast<std::size_t>(crate)] = 0;
        crate += sign * step;
        crateMap[static_cast<std::size_t>(crate)] = 1;
    };
    for (int made = 0; made < design.pulls * 3 && (made < design.pulls || !offTargets()); ++made) {
        std::vector<Pull> pulls = available();
        bool moved = false;
        while (!pulls.empty() && !moved) {
            // Keeping on with the same crate the same way gives long runs instead of jitter.
            auto straight = std::find_if(pulls.begin(), pulls.end(), [&](const Pull& p) {
                return p.crate == lastCrate && p.direction == lastDirection;
            });
            const auto chosen = straight != pulls.end() && below(random, 100) < 65
                                    ? straight
                                    : pulls.begin() + below(random, static_cast<std::uint32_t>(pulls.size()));
            const Pull pull = *chosen;
            pulls.erase(chosen);
            const int before = worker;
            apply(pull, 1);
            worker = crates[static_cast<std::size_t>(pull.crate)] +
                     PushBoard::kStep[static_cast<std::size_t>(pull.direction)];
            // A pull after which the worker is shut in with crates still on targets would spoil the
            // candidate; try another one instead.
            if (!offTargets() && available().empty()) {
                apply(pull, -1);
                worker = before;
                continue;
            }
            lastCrate = pull.crate;
            lastDirection = pull.direction;
            moved = true;
        }
        if (!moved) break;
    }
    if (!offTargets()) return false;

    // The worker may start anywhere in the area it ended in, but never on a target.
    std::vector<int> starts;
    for (int c : region(board, crateMap, worker))
        if (!board.isTarget(c)) starts.push_back(c);
    if (starts.empty()) return false;
    const int start = starts[below(random, static_cast<std::uint32_t>(starts.size()))];

    out = drawn;
    out.crates.clear();
    std::sort(crates.begin(), crates.end());
    for (int c : crates)
        out.crates.push_back(PushBoard::gridOf(c));
    out.hasWorker = true;
    out.worker = PushBoard::gridOf(start);
    return true;
}

// How demanding a solved candidate is: chiefly the positions the search had to weigh before it
// proved the fewest pushes, which is what makes a level a puzzle rather than a long walk. Pushes
// per crate count against it, since hauling a crate far is work, not thought.
double demand(const SolveResult& result, std::size_t crates) {
    const double haul =
        static_cast<double>(result.pushes) / static_cast<double>(std::max<std::size_t>(crates, 1));
    return 60.0 * std::log2(static_cast<double>(result.states) + 1.0) +
           0.1 * static_cast<double>(result.keys.size()) - 10.0 * haul;
}

} // namespace

std::vector<LevelDesign> readDesigns(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    std::vector<LevelDesign> designs;
    int lineNumber = 0;
    while (!file.atEnd()) {
        std::string line = file.readLine().toStdString();
        ++lineNumber;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        auto fail = [&](const std::string& why) {
            return Exception(
                QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(QString::fromStdString(why)));
        };
        if (line.rfind(";", 0) == 0) {
            std::istringstream words(line.substr(1));
            std::string word;
            words >> word;
            if (word == "level") {
                LevelDesign design;
                words >> design.number;
                if (!words) throw fail("a level needs its number");
                std::getline(words >> std::ws, design.title);
                designs.push_back(design);
            } else if (!word.empty() && word.find('=') != std::string::npos) {
                if (designs.empty()) throw fail("options before the first level");
                do {
                    const auto eq = word.find('=');
                    if (eq == std::string::npos ||
                        !setOption(designs.back(), word.substr(0, eq), word.substr(eq + 1)))
                        throw fail("unknown option " + word);
                } while (words >> word);
            }
            continue;
        }
        if (designs.empty()) {
            if (line.find_first_not_of(' ') == std::string::npos) continue;
            throw fail("a drawing before the first level");
        }
        designs.back().rows.push_back(line);
    }
    for (LevelDesign& design : designs)
        while (!design.rows.empty() && design.rows.back().find_first_not_of(' ') == std::string::npos)
            design.rows.pop_back();
    return designs;
}

SolverLevel levelFromDrawing(const std::vector<std::string>& rows) {
    SolverLevel level;
    for (std::size_t row = 0; row < rows.size() && row < SolverLevel::kRows; ++row)
        for (std::size_t column = 0; column < rows[row].size() && column < SolverLevel::kColumns; ++column) {
            const int c = static_cast<int>(column);
            const int r = static_cast<int>(row);
            switch (rows[row][column]) {
            case '#':
                level.set(c, r, Terrain::Wall);
                break;
            case '$':
                level.crates.push_back({c, r});
                break;
            case '.':
                level.set(c, r, Terrain::Target);
                break;
            case '@':
                level.hasWorker = true;
                level.worker = {c, r};
                break;
            default:
                break;
            }
        }
    return level;
}

DesignedLevel designLevel(const LevelDesign& design, bool solve) {
    DesignedLevel best;
    const SolverLevel drawn = levelFromDrawing(design.rows);
    SolverOptions options;
    options.timeLimitSeconds = 1e6; // the state limit alone decides, so every run gives the same levels
    options.maxStates = design.maxStates;
    options.optimalStates = design.maxStates;
    if (!drawn.hasWorker) throw Exception(QStringLiteral("Level %1 has no worker").arg(design.number));
    {
        // Every target must lie where the worker can go, or the map would show a cross that can
        // never be filled, and the crates counted for it would be missing.
        const PushBoard area(drawn);
        std::size_t targets = 0;
        for (Terrain t : drawn.terrain)
            targets += t == Terrain::Target ? 1 : 0;
        if (area.targets().size() != targets)
            throw Exception(
                QStringLiteral("Level %1 has targets the worker cannot reach").arg(design.number));
        // A crate reaches a target by a push from the cell before it, with the worker one further.
        for (int target : area.targets()) {
            bool fillable = false;
            for (int step : PushBoard::kStep)
                fillable = fillable || (!area.isWall(target - step) && !area.isWall(target - 2 * step));
            if (!fillable) {
                const GridCell cell = PushBoard::gridOf(target);
                throw Exception(QStringLiteral("Level %1: no push can reach the target at column %2, row %3")
                                    .arg(design.number)
                                    .arg(cell.column)
                                    .arg(cell.row));
            }
        }
        // The worker's area must stay inside the walls: the map around the drawing is floor.
        int left = SolverLevel::kColumns, top = SolverLevel::kRows, right = -1, bottom = -1;
        for (int row = 0; row < SolverLevel::kRows; ++row)
            for (int column = 0; column < SolverLevel::kColumns; ++column)
                if (drawn.at(column, row) == Terrain::Wall) {
                    left = std::min(left, column);
                    right = std::max(right, column);
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
        for (int row = 0; row < SolverLevel::kRows; ++row)
            for (int column = 0; column < SolverLevel::kColumns; ++column)
                if (!area.isWall(PushBoard::cellOf(column, row)) &&
                    (column <= left || column >= right || row <= top || row >= bottom))
                    throw Exception(QStringLiteral("Level %1 is not closed by walls").arg(design.number));
        if (!drawn.crates.empty() && drawn.crates.size() != targets)
            throw Exception(QStringLiteral("Level %1 has %2 crates and %3 targets")
                                .arg(design.number)
                                .arg(drawn.crates.size())
                                .arg(targets));
    }
    if (!drawn.crates.empty()) {
        best.level = drawn;
        if (solve) best.solution = solveLevel(drawn, options);
        best.candidates = best.solution.outcome == SolveOutcome::Solved ? 1 : 0;
        return best;
    }
    const PushBoard board(drawn);
    std::mt19937 random(design.seed);
    double bestDemand = -1.0;
    const int trials = design.pick >= 0 ? design.pick + 1 : design.trials;
    for (int trial = 0; trial < trials; ++trial) {
        SolverLevel candidate;
        // The random numbers depend on the pulls alone, so the candidates before a pick are made
        // again (cheaply) but not solved.
        if (!pullCandidate(drawn, board, design, random, candidate) ||
            (design.pick >= 0 && trial < design.pick))
            continue;
        if (!solve) {
            best.level = candidate;
            best.trial = trial;
            continue;
        }
        SolveResult result = solveLevel(candidate, options);
        if (result.outcome != SolveOutcome::Solved) continue;
        const int moves = static_cast<int>(result.keys.size());
        const double value = demand(result, candidate.crates.size());
        best.figures.push_back({trial, moves, result.pushes, result.states, value});
        const double haul = static_cast<double>(result.pushes) /
                            static_cast<double>(std::max<std::size_t>(candidate.crates.size(), 1));
        if (moves < design.minMoves || moves > design.maxMoves || result.states < design.minEffort ||
            result.states > design.maxEffort || haul > design.maxHaul ||
            (design.minSetup > 0 && cratesMovedBeforeFirstTarget(candidate, result.keys) < design.minSetup))
            continue;
        ++best.candidates;
        if (value > bestDemand) {
            bestDemand = value;
            best.trial = trial;
            best.level = candidate;
            best.solution = std::move(result);
        }
    }
    return best;
}

int findPick(const LevelDesign& design, const QByteArray& map) {
    const SolverLevel drawn = levelFromDrawing(design.rows);
    const PushBoard board(drawn);
    std::mt19937 random(design.seed);
    for (int trial = 0; trial < design.trials; ++trial) {
        SolverLevel candidate;
        if (pullCandidate(drawn, board, design, random, candidate) && centredMap(candidate) == map)
            return trial;
    }
    return -1;
}

int cratesMovedBeforeFirstTarget(const SolverLevel& level, const std::vector<std::uint8_t>& keys) {
    // Replay the keys to see which crate each push moves; the solution is legal, so no key is
    // refused and every step into a crate is a push.
    const PushBoard board(level);
    std::vector<int> crates;
    for (const GridCell& crate : level.crates)
        crates.push_back(PushBoard::cellOf(crate.column, crate.row));
    int worker = PushBoard::cellOf(level.worker.column, level.worker.row);
    std::vector<std::uint8_t> moved(crates.size(), 0);
    for (std::uint8_t key : keys) {
        const auto direction = static_cast<std::size_t>(key - PushBoard::kKey[0]);
        const int step = PushBoard::kStep[direction];
        worker += step;
        const auto pushed = std::find(crates.begin(), crates.end(), worker);
        if (pushed == crates.end()) continue;
        *pushed += step;
        if (board.isTarget(*pushed)) break;
        moved[static_cast<std::size_t>(pushed - crates.begin())] = 1;
    }
    return static_cast<int>(std::count(moved.begin(), moved.end(), 1));
}

LevelFigures measureLevel(const SolverLevel& level, std::size_t maxStates) {
    SolverOptions options;
    options.timeLimitSeconds = 1e6; // the state limit alone decides, so the figures are the same on every run
    options.maxStates = maxStates;
    options.optimalStates = maxStates;
    LevelFigures figures;
    figures.solution = solveLevel(level, options);
    figures.crates = static_cast<int>(level.crates.size());
    figures.effort = figures.solution.states;
    if (figures.solution.outcome != SolveOutcome::Solved) return figures;
    figures.moves = static_cast<int>(figures.solution.keys.size());
    figures.pushes = figures.solution.pushes;
    figures.pushesPerCrate = figures.crates > 0 ? static_cast<double>(figures.pushes) / figures.crates : 0.0;

    figures.cratesBeforeFirstTarget = cratesMovedBeforeFirstTarget(level, figures.solution.keys);
    return figures;
}

QByteArray centredMap(const SolverLevel& level) {
    int left = SolverLevel::kColumns, top = SolverLevel::kRows, right = -1, bottom = -1;
    for (int row = 0; row < SolverLevel::kRows; ++row)
        for (int column = 0; column < SolverLevel::kColumns; ++column)
            if (level.at(column, row) != Terrain::Floor) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    if (right < 0) throw Exception(QStringLiteral("The level has no walls"));
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    // The last row must show whole, so a level may take 19 rows of the 19.8 the window shows.
    if (width > kVisibleColumns || height > static_cast<int>(kVisibleRows))
        throw Exception(QStringLiteral("The level takes %1 x %2 cells; at most %3 x %4 show")
                            .arg(width)
                            .arg(height)
                            .arg(kVisibleColumns)
                            .arg(static_cast<int>(kVisibleRows)));
    const int shiftColumns = (kVisibleColumns - width) / 2 - left;
    const int shiftRows = static_cast<int>(std::floor((kVisibleRows - height) / 2.0 + 0.5)) - top;

    std::vector<std::string> lines(kMapRows, std::string(kVisibleColumns, '0'));
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            const Terrain terrain = level.at(column, row);
            char& out = lines[static_cast<std::size_t>(row + shiftRows)]
                             [static_cast<std::size_t>(column + shiftColumns)];
            if (terrain == Terrain::Wall)
                out = '1';
            else if (terrain == Terrain::Target)
                out = '4';
        }
    for (const GridCell& crate : level.crates)
        lines[static_cast<std::size_t>(crate.row + shiftRows)]
             [static_cast<std::size_t>(crate.column + shiftColumns)] = '2';
    if (level.hasWorker)
        lines[static_cast<std::size_t>(level.worker.row + shiftRows)]
             [static_cast<std::size_t>(level.worker.column + shiftColumns)] = '3';
    QByteArray map;
    for (const std::string& line : lines)
        map.append(line.c_str()).append('\n');
    return map;
}

} // namespace solve
