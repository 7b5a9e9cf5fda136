// Measures the solver on every level of the four published test collections: levels solved, time,
// and the pushes of our solutions against the published ones.
//
// usage: bench_collections [LEVELS_DIR] [--time-limit S] [--collection NAME] [--level N]
//                          [--max-states N] [--optimal-states N] [--weight W]
// LEVELS_DIR defaults to $CW_LEVELS_DIR, else to the shared folder beside the source tree. Each
// level is searched on this one thread; every solution found is replayed by the game's own rules.
#include "levels/LevelCollection.h"
#include "recordings/MovementRecording.h"
#include "shell/Exception.h"
#include "solver/Hint.h"
#include "solver/Solver.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: bench_collections [LEVELS_DIR] [--time-limit S] [--collection NAME] "
                               "[--level N] [--max-states N] [--optimal-states N] [--weight W]\n";

const std::vector<QString> Collections = {QStringLiteral("minicosmos"), QStringLiteral("microcosmos"),
                                          QStringLiteral("nabocosmos"), QStringLiteral("sasquatch3")};

// The figures of one collection.
struct Tally {
    int total = 0;
    int solved = 0;
    int tooLarge = 0;
    int wrong = 0; // solutions the game's rules did not accept: a fault of the solver
    int optimal = 0;
    double seconds = 0;
    long ourPushes = 0;       // over the levels both we and the published solution solved
    long publishedPushes = 0; // the same levels
};

// The pushes of a published solution: its capital letters.
int pushesOf(const QString& lurd) {
    int pushes = 0;
    for (QChar c : lurd)
        if (c.isUpper()) ++pushes;
    return pushes;
}

// Replays the keys from the level's start by the game's rules: true when every key is accepted and
// the level completes exactly at the last one.
bool completesExactly(const MapLevel& map, const std::vector<std::uint8_t>& keys) {
    LevelState state = startLevelState(map);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::optional<GameKey> key = keyFromMovementByte(keys[i]);
        if (!key) return false;
        const MoveResult move = state.press(*key);
        if (!move.accepted || move.completes != (i + 1 == keys.size())) return false;
    }
    return !keys.empty();
}

const char* outcomeText(solve::SolveOutcome outcome) {
    switch (outcome) {
    case solve::SolveOutcome::Solved:
        return "solved";
    case solve::SolveOutcome::NoSolution:
        return "NO SOLUTION";
    case solve::SolveOutcome::TimeLimit:
        return "time limit";
    case solve::SolveOutcome::StateLimit:
        return "memory limit";
    case solve::SolveOutcome::Cancelled:
        return "cancelled";
    }
    return "?";
}

// Solves every level of the collection at `path`, or only level `onlyLevel` when it is positive.
Tally runCollection(const QString& path, const solve::SolverOptions& options, int onlyLevel) {
    Tally tally;
    const LevelCollection collection = readLevelCollection(path);
    const QString name = QFileInfo(path).completeBaseName();
    const int count = static_cast<int>(collection.levels.size());
    for (int number = 1; number <= count; ++number) {
        if (onlyLevel > 0 && number != onlyLevel) continue;
        ++tally.total;
        const CollectionLevel& level = collection.levels[static_cast<std::size_t>(number - 1)];
        const int published = level.solution.isEmpty() ? -1 : pushesOf(level.solution);
        MapLevel map;
        try {
            map = mapLevelOf(level, number);
        } catch (const Exception& e) {
            ++tally.tooLarge;
            std::printf("%s %3d: too large for the playfield (%s)\n", qPrintable(name), number,
                        qPrintable(e.message()));
            continue;
        }
        const solve::SolveResult result =
            solve::solveLevel(solve::levelFromState(startLevelState(map)), options);
        tally.seconds += result.seconds;
        std::string verdict = outcomeText(result.outcome);
        if (result.outcome == solve::SolveOutcome::Solved) {
            if (!completesExactly(map, result.keys)) {
                ++tally.wrong;
                verdict = "WRONG SOLUTION";
            } else {
                ++tally.solved;
                if (result.pushOptimal) ++tally.optimal;
                verdict += result.pushOptimal ? " (push-optimal)" : " (not proved push-optimal)";
                if (published >= 0) {
                    tally.ourPushes += result.pushes;
                    tally.publishedPushes += published;
                }
            }
        }
        std::printf("%s %3d: %-40s pushes %4d (published %4d) %9zu states %7.2f s\n", qPrintable(name),
                    number, verdict.c_str(),
                    result.outcome == solve::SolveOutcome::Solved ? result.pushes : 0, published,
                    result.states, result.seconds);
        std::fflush(stdout);
    }
    return tally;
}

void printTally(const QString& name, const Tally& t) {
    std::printf("%-12s solved %3d/%3d  too large %d  wrong %d  time %8.1f s  pushes ours %6ld vs published "
                "%6ld  push-optimal %3d\n",
                qPrintable(name), t.solved, t.total, t.tooLarge, t.wrong, t.seconds, t.ourPushes,
                t.publishedPushes, t.optimal);
}

} // namespace

int main(int argc, char** argv) {
    QString folder;
    if (const char* env = std::getenv("CW_LEVELS_DIR")) folder = QString::fromLocal8Bit(env);
    if (folder.isEmpty()) folder = QStringLiteral(CW_SOURCE_DIR "/../shared/levels");
    QString only;
    int onlyLevel = 0;
    solve::SolverOptions options;
    options.timeLimitSeconds = 10.0;
    // The machine is shared: the limit and the times are this thread's processor time.
    options.processorTime = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--time-limit" && hasValue) {
            options.timeLimitSeconds = std::atof(argv[++i]);
        } else if (arg == "--collection" && hasValue) {
            only = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--level" && hasValue) {
            onlyLevel = std::atoi(argv[++i]);
        } else if (arg == "--max-states" && hasValue) {
            options.maxStates = static_cast<std::size_t>(std::atoll(argv[++i]));
            options.optimalStates = std::min(options.optimalStates, options.maxStates);
        } else if (arg == "--optimal-states" && hasValue) {
            options.optimalStates = static_cast<std::size_t>(std::atoll(argv[++i]));
        } else if (arg == "--weight" && hasValue) {
            options.fallbackWeight = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-') {
            folder = QString::fromLocal8Bit(argv[i]);
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    if (!QDir(folder).exists()) {
        std::printf("skipped: no level folder at %s (pass it as an argument or in CW_LEVELS_DIR)\n",
                    qPrintable(folder));
        return 0;
    }
    std::printf("levels from %s, %.1f s of processor time per level, at most %zu positions (push-optimal "
                "pass %zu, then weight %d)\n",
                qPrintable(folder), options.timeLimitSeconds, options.maxStates, options.optimalStates,
                options.fallbackWeight);

    std::vector<std::pair<QString, Tally>> tallies;
    for (const QString& name : Collections) {
        if (!only.isEmpty() && name != only) continue;
        const QString path = folder + QStringLiteral("/") + name + QStringLiteral(".xsb");
        if (!QFileInfo::exists(path)) {
            std::printf("%s: missing, skipped\n", qPrintable(path));
            continue;
        }
        tallies.emplace_back(name, runCollection(path, options, onlyLevel));
    }
    std::printf("\n");
    Tally all;
    for (const auto& [name, t] : tallies) {
        printTally(name, t);
        all.total += t.total;
        all.solved += t.solved;
        all.tooLarge += t.tooLarge;
        all.wrong += t.wrong;
        all.optimal += t.optimal;
        all.seconds += t.seconds;
        all.ourPushes += t.ourPushes;
        all.publishedPushes += t.publishedPushes;
    }
    printTally(QStringLiteral("all"), all);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %.0f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return all.wrong == 0 ? 0 : 1;
}
