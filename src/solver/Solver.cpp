// The solver's front: checks that a level can be searched, runs the push search in its passes, and
// turns the pushes found into the worker's keys.
#include "solver/Solver.h"

#include "solver/PushSearch.h"
#include "solver/Stopwatch.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace solve {

namespace {

// The shortest walk of the worker from `from` to `to` around walls and crates, as keys.
bool appendWalk(const PushBoard& board, const std::vector<std::uint8_t>& crateMap, int from, int to,
                std::vector<std::uint8_t>& keys) {
    std::vector<int> cameBy(PushBoard::kCells, -1);
    std::vector<int> queue{from};
    cameBy[static_cast<std::size_t>(from)] = 4;
    for (std::size_t i = 0; i < queue.size() && cameBy[static_cast<std::size_t>(to)] < 0; ++i)
        for (int d = 0; d < 4; ++d) {
            const int next = queue[i] + PushBoard::kStep[static_cast<std::size_t>(d)];
            if (cameBy[static_cast<std::size_t>(next)] >= 0 || board.isWall(next) ||
                crateMap[static_cast<std::size_t>(next)])
                continue;
            cameBy[static_cast<std::size_t>(next)] = d;
            queue.push_back(next);
        }
    if (cameBy[static_cast<std::size_t>(to)] < 0) return false;
    std::vector<std::uint8_t> walk;
    for (int cell = to; cell != from;) {
        const int d = cameBy[static_cast<std::size_t>(cell)];
        walk.push_back(PushBoard::kKey[static_cast<std::size_t>(d)]);
        cell -= PushBoard::kStep[static_cast<std::size_t>(d)];
    }
    keys.insert(keys.end(), walk.rbegin(), walk.rend());
    return true;
}

std::vector<std::uint8_t> keysOf(const PushBoard& board, const std::vector<Push>& pushes) {
    std::vector<std::uint8_t> crateMap(PushBoard::kCells, 0);
    for (int c : board.crates())
        crateMap[static_cast<std::size_t>(c)] = 1;
    std::vector<std::uint8_t> keys;
    int worker = board.workerStart();
    for (const Push& push : pushes) {
        const int step = PushBoard::kStep[static_cast<std::size_t>(push.direction)];
        // The search only makes pushes whose starting cell the worker can reach.
        appendWalk(board, crateMap, worker, push.from - step, keys);
        keys.push_back(PushBoard::kKey[static_cast<std::size_t>(push.direction)]);
        crateMap[static_cast<std::size_t>(push.from)] = 0;
        crateMap[static_cast<std::size_t>(push.from + step)] = 1;
        worker = push.from;
    }
    return keys;
}

// Searches forward from the optimal pass's positions and back from the solved position by turns,
// each until it has stored kTurn positions more, until one stores a position the other has, or
// together they store `stateLimit` positions. When the search by pulls runs out of positions, the
// forward search goes on alone.
constexpr std::size_t kTurn = 20'000;

PushSearch::End searchBothWays(PushSearch& forward, PushSearch& back, int weight, std::size_t stateLimit,
                               const PushSearch*& solvedBy) {
    forward.meet(&back);
    back.meet(&forward);
    bool backDone = false;
    for (bool first = true;; first = false) {
        const std::size_t before = forward.states() + back.states();
        if (before >= stateLimit) return PushSearch::End::StateLimit;
        const std::size_t room = backDone ? stateLimit - before : std::min(kTurn, stateLimit - before);
        PushSearch::End end = first ? forward.resume(weight, forward.states() + room)
                                    : forward.proceed(forward.states() + room);
        if (end != PushSearch::End::StateLimit) return end;
        const std::size_t stored = forward.states() + back.states();
        if (!backDone && stored < stateLimit) {
            // The search by pulls was made with room for its first turn.
            end = first ? back.run() : back.proceed(back.states() + std::min(kTurn, stateLimit - stored));
            if (end == PushSearch::End::Solved) solvedBy = &back;
            if (end == PushSearch::End::Exhausted)
                backDone = true;
            else if (end != PushSearch::End::StateLimit)
                return end;
        }
        // A search that stops without storing anything (its open positions all too deep) is
        // over.
        if (forward.states() + back.states() == before) return PushSearch::End::StateLimit;
    }
}

std::string formatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

} // namespace

SolveResult solveLevel(const SolverLevel& level, const SolverOptions& options) {
    const Stopwatch clock(options.processorTime);
    SolveResult result;
    auto finish = [&](SolveOutcome outcome) {
        result.outcome = outcome;
        result.seconds = clock.elapsed();
        return result;
    };

    if (!level.hasWorker) {
        result.reason = "the map has no worker start";
        return finish(SolveOutcome::NoSolution);
    }
    const PushBoard board(level);
    if (board.walledOffCrates() > 0) {
        result.reason = std::to_string(board.walledOffCrates()) +
                        (board.walledOffCrates() == 1 ? " crate stands" : " crates stand") +
                        " where the worker can never reach";
        return finish(SolveOutcome::NoSolution);
    }
    if (board.crates().empty()) {
        result.reason = "the level has no crates, so only the C key can finish it";
        return finish(SolveOutcome::NoSolution);
    }
    if (board.crates().size() > board.targets().size()) {
        auto counted = [](std::size_t count, const std::string& noun) {
            return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
        };
        result.reason = "the level has " + counted(board.crates().size(), "crate") + " but only " +
                        counted(board.targets().size(), "target") + " the worker can reach";
        return finish(SolveOutcome::NoSolution);
    }

    // A push-optimal pass first; when it fills its share of memory, a weighted pass that trades
    // the guarantee of fewest pushes for speed on big levels.
    struct Pass {
        std::size_t states;
        int weight;
    };
    // An eighth of the memory goes to the tables of the forward search, the rest to the positions.
    const std::size_t tableBytes = options.memoryBytes / 8;
    result.stateLimit = std::min(options.maxStates,
                                 (options.memoryBytes - tableBytes) /
                                     PushSearch::bytesPerPosition(static_cast<int>(board.crates().size())));
    std::vector<Pass> passes;
    if (options.optimalStates > 0) passes.push_back({std::min(options.optimalStates, result.stateLimit), 1});
    if (options.optimalStates < result.stateLimit)
        passes.push_back({result.stateLimit, std::max(options.fallbackWeight, 2)});

    if (passes.empty()) return finish(SolveOutcome::StateLimit);

    // The weighted pass takes over the optimal pass's positions instead of starting from nothing.
    PushSearch search(board, passes.front().states, clock, options.timeLimitSeconds, passes.front().weight,
                      options.cancel, PushSearch::Way::Pushes, tableBytes);
    // When the solved position is one position, the weighted pass also walks back from it by pulls.
    std::unique_ptr<PushSearch> back;
    for (std::size_t p = 0; p < passes.size(); ++p) {
        const PushSearch* solvedBy = &search;
        PushSearch::End end;
        if (p == 0) {
            end = search.run();
        } else if (board.crates().size() != board.targets().size()) {
            end = search.resume(passes[p].weight, passes[p].states);
        } else {
            back = std::make_unique<PushSearch>(board, kTurn, clock, options.timeLimitSeconds,
                                                passes[p].weight, options.cancel, PushSearch::Way::Pulls, 0);
            end = searchBothWays(search, *back, passes[p].weight, passes[p].states, solvedBy);
        }
        result.states = search.states() + (back ? back->states() : 0);
        switch (end) {
        case PushSearch::End::Solved: {
            const std::vector<Push> pushes = solvedBy->solution();
            result.pushes = static_cast<int>(pushes.size());
            result.pushOptimal = passes[p].weight == 1;
            result.keys = keysOf(board, pushes);
            return finish(SolveOutcome::Solved);
        }
        case PushSearch::End::Exhausted:
            result.reason = "every position the crates can reach was searched";
            return finish(SolveOutcome::NoSolution);
        case PushSearch::End::TimeLimit:
            return finish(SolveOutcome::TimeLimit);
        case PushSearch::End::Cancelled:
            return finish(SolveOutcome::Cancelled);
        case PushSearch::End::StateLimit:
            if (p + 1 == passes.size()) return finish(SolveOutcome::StateLimit);
            break;
        }
    }
    return finish(SolveOutcome::StateLimit);
}

std::string SolveResult::summary(const SolverOptions& options) const {
    const std::string figures = std::to_string(states) + " states, " + formatSeconds(seconds);
    switch (outcome) {
    case SolveOutcome::Solved:
        // The weighted pass gives up the guarantee, and a player comparing solutions must know.
        return "solved in " + std::to_string(keys.size()) + " moves (" + std::to_string(pushes) +
               " pushes), " + figures +
               (pushOptimal ? "; no solution has fewer pushes" : "; a solution with fewer pushes may exist");
    case SolveOutcome::NoSolution:
        return "no solution: " + reason + " (" + figures + ")";
    case SolveOutcome::TimeLimit:
        return "gave up: the time limit of " + formatSeconds(options.timeLimitSeconds) + " was reached (" +
               figures + ")";
    case SolveOutcome::StateLimit:
        return "gave up: the memory limit of " + std::to_string(stateLimit) + " positions was reached (" +
               figures + ")";
    case SolveOutcome::Cancelled:
        return "stopped before the end (" + figures + ")";
    }
    return {};
}

QByteArray keysAsBytes(const std::vector<std::uint8_t>& keys) {
    return QByteArray(reinterpret_cast<const char*>(keys.data()), static_cast<qsizetype>(keys.size()));
}

std::string keysAsLetters(const SolverLevel& level, const std::vector<std::uint8_t>& keys) {
    const PushBoard board(level);
    std::vector<std::uint8_t> crateMap(PushBoard::kCells, 0);
    for (int c : board.crates())
        crateMap[static_cast<std::size_t>(c)] = 1;
    int worker = board.workerStart();
    std::string letters;
    for (std::uint8_t key : keys) {
        const auto it = std::find(PushBoard::kKey.begin(), PushBoard::kKey.end(), key);
        if (it == PushBoard::kKey.end()) continue;
        const auto d = static_cast<std::size_t>(it - PushBoard::kKey.begin());
        const int step = PushBoard::kStep[d];
        const int next = worker + step;
        const bool push = crateMap[static_cast<std::size_t>(next)] != 0;
        if (board.isWall(next) ||
            (push && (board.isWall(next + step) || crateMap[static_cast<std::size_t>(next + step)])))
            continue;
        if (push) {
            crateMap[static_cast<std::size_t>(next)] = 0;
            crateMap[static_cast<std::size_t>(next + step)] = 1;
        }
        worker = next;
        const char letter = "lurd"[d];
        letters.push_back(push ? static_cast<char>(letter - 'a' + 'A') : letter);
    }
    return letters;
}

} // namespace solve
