// cratewright-levelgen: turns the level designs into the game's map files and their solutions.
#include "LevelDesign.h"
#include "solver/Solver.h"

#include "recordings/MovementRecording.h"
#include "shell/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kUsage =
    "usage: cratewright-levelgen DESIGNS MAPDIR [--solutions DIR] [--only N] [--list] [--check]\n"
    "       cratewright-levelgen DESIGNS MAPDIR --measure [--only N]\n";

// Enough positions for the push-optimal search to settle every shipped level.
constexpr std::size_t kMeasureStates = 4'000'000;

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed open, a
// short write or a failed commit leaves any earlier map in place and throws an Exception naming
// the path and Qt's error text.
void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString solutionDir;
    int only = 0;
    bool list = false;
    bool check = false;
    bool measure = false;
    // Flags are removed wherever they stand, and repeats are allowed, so that once options are
    // stripped only the positional arguments remain in args.
    if (args.removeAll(QStringLiteral("--list")) > 0) list = true;
    if (args.removeAll(QStringLiteral("--check")) > 0) check = true;
    if (args.removeAll(QStringLiteral("--measure")) > 0) measure = true;
    // Each option and its value are removed as a pair, and i is not advanced then because the next
    // argument shifts into slot i. A trailing --only or --solutions with no value stays in the
    // list and so trips the count check below. A later option overrides an earlier one, and a
    // non-numeric --only value converts to 0, which selects every level.
    for (qsizetype i = 0; i < args.size();) {
        if ((args[i] == QLatin1String("--solutions") || args[i] == QLatin1String("--only")) &&
            i + 1 < args.size()) {
            if (args[i] == QLatin1String("--solutions"))
                solutionDir = args[i + 1];
            else
                only = args[i + 1].toInt();
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    // Exactly the designs file and the map directory must be left.
    if (args.size() != 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    try {
        const QDir mapDir(args[1]);
        // Numbers are padded to two digits: 7 becomes "07" and 12 stays "12", while 100 keeps all
        // three digits.
        auto mapName = [](int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); };
        int failures = 0;
        auto mapPath = [&](int number) { return mapDir.filePath(mapName(number) + QStringLiteral(".map")); };
        // Measure mode only reads maps that already exist in MAPDIR and writes nothing; it returns
        // before the generating loop.
        if (measure) {
            // The shipped levels as a designer weighs them: effort is what the push-optimal search
            // stores, and it should rise from each level to the next.
            std::printf("level  crates  pushes  moves     effort  pushes/crate  crates-before-first-target  "
                        "seconds\n");
            std::size_t previousEffort = 0;
            int drops = 0;
            for (const solve::LevelDesign& design : solve::readDesigns(args[0])) {
                if (only != 0 && design.number != only) continue;
                const solve::LevelFigures figures =
                    solve::measureLevel(solve::loadLevel(mapPath(design.number)), kMeasureStates);
                const bool solved = figures.solution.outcome == solve::SolveOutcome::Solved;
                // A drop is counted only for a solved level. An unsettled level still passes its
                // effort on as previousEffort, so the next level is compared against it.
                const bool drop = solved && figures.effort <= previousEffort;
                // A "+" printed after the effort marks a level the search did not settle within
                // kMeasureStates.
                std::printf("%5d  %6d  %6d  %5d  %9zu%s  %12.1f  %26d  %7.2f%s\n", design.number,
                            figures.crates, figures.pushes, figures.moves, figures.effort, solved ? " " : "+",
                            figures.pushesPerCrate, figures.cratesBeforeFirstTarget, figures.solution.seconds,
                            drop ? "  (no more than the level before)" : "");
                std::fflush(stdout);
                drops += drop ? 1 : 0;
                failures += solved ? 0 : 1;
                previousEffort = figures.effort;
            }
            if (drops > 0) std::printf("%d level(s) no harder than the level before\n", drops);
            if (failures > 0)
                std::printf("%d level(s) not settled within %zu positions (marked +)\n", failures,
                            kMeasureStates);
            // The exit code is 1 if any level was unsettled or failed to rise in effort, and 0
            // otherwise.
            return failures + drops == 0 ? 0 : 1;
        }
        // Levels grow harder with the level number: the push-optimal search must store more
        // positions for each level than for the one before it, as shipped.
        std::size_t previousEffort = 0;
        // The design is taken by value so that its minEffort can be raised below without touching
        // the list.
        for (solve::LevelDesign design : solve::readDesigns(args[0])) {
            // With --only N, the shipped map of level N-1 is measured so that level N must still
            // beat its predecessor. This is skipped in check mode. If that map is missing,
            // previousEffort stays 0.
            if (only != 0 && design.number != only) {
                if (!check && design.number == only - 1 && QFile::exists(mapPath(design.number)))
                    previousEffort =
                        solve::measureLevel(solve::loadLevel(mapPath(design.number)), kMeasureStates).effort;
                continue;
            }
            const QString name = mapName(design.number);
            if (check) {
                // The committed map must be exactly what the design makes.
                QFile mapFile(mapDir.filePath(name + QStringLiteral(".map")));
                // A missing or unreadable map reads as an empty byte array, which then fails the
                // comparison instead of stopping the run.
                const QByteArray shippedMap =
                    mapFile.open(QIODevice::ReadOnly) ? mapFile.readAll() : QByteArray();
                // A design with no recorded pick whose drawing holds no crates is only searched
                // for the pick that reproduces the shipped map. This counts as a failure whether
                // or not a pick is found.
                if (design.pick < 0 && solve::levelFromDrawing(design.rows).crates.empty()) {
                    // Look for the candidate that makes the map, so its number can be recorded.
                    const int found = solve::findPick(design, shippedMap);
                    if (found >= 0)
                        std::printf("%s %s: no pick recorded; pick=%d makes the map\n", qPrintable(name),
                                    design.title.c_str(), found);
                    else
                        std::printf("%s %s: no pick recorded, and no candidate makes the map\n",
                                    qPrintable(name), design.title.c_str());
                    ++failures;
                    continue;
                }
                const solve::DesignedLevel made = solve::designLevel(design, false);
                // A recorded pick that the design did not end up using counts as a failure.
                if (design.pick >= 0 && made.trial != design.pick) {
                    std::printf("%s %s: pick=%d makes no level\n", qPrintable(name), design.title.c_str(),
                                design.pick);
                    ++failures;
                    continue;
                }
                // The comparison is byte for byte against the centred map the design produces.
                const bool same = shippedMap == solve::centredMap(made.level);
                std::printf("%s %s: %s\n", qPrintable(name), design.title.c_str(),
                            same ? "the map is what the design makes" : "the map differs from the design");
                failures += same ? 0 : 1;
                continue;
            }
            // The floor becomes one more than the level before: a previous effort of 5000 makes
            // the minimum at least 5001. A higher minEffort already in the design is kept.
            design.minEffort = std::max(design.minEffort, previousEffort + 1);
            solve::DesignedLevel made = solve::designLevel(design);
            // Listing sorts made.figures in place by demand, highest first, and prints at most 12;
            // the figures are not read again afterwards.
            if (list) {
                // The most demanding candidates whatever the windows, to choose the effort and move windows
                // by.
                std::sort(made.figures.begin(), made.figures.end(),
                          [](const auto& a, const auto& b) { return a.demand > b.demand; });
                for (std::size_t i = 0; i < made.figures.size() && i < 12; ++i)
                    std::printf("   candidate %4d: %4d moves %3d pushes %8zu states\n", made.figures[i].trial,
                                made.figures[i].moves, made.figures[i].pushes, made.figures[i].states);
            }
            if (made.solution.outcome != solve::SolveOutcome::Solved) {
                std::printf("%s %s: nothing solvable within the limits (%s)\n", qPrintable(name),
                            design.title.c_str(), made.solution.summary({}).c_str());
                ++failures;
                continue;
            }
            const QByteArray map = solve::centredMap(made.level);
            // Effort is the number of positions the design's own solve stored, not the count from
            // the re-solve below.
            const std::size_t effort = made.solution.states;
            // The map is written before the re-solve and the effort check, so a level that then
            // fails still leaves its new map on disk.
            writeFile(mapDir.filePath(name + QStringLiteral(".map")), map);

            // The shipped solution comes from the map as the game reads it, solved the way
            // cratewright-solve solves it.
            const solve::SolverOptions options;
            // Default options are used, so the shipped solution and its summary match a plain
            // cratewright-solve run on the written map.
            const solve::SolveResult shipped = solve::solveLevel(solve::levelFromMap(map), options);
            std::printf("%s %-16s %2zu crates, effort %zu, %s; pick=%d of %d in the window\n",
                        qPrintable(name), design.title.c_str(), made.level.crates.size(), effort,
                        shipped.summary(options).c_str(), made.trial, made.candidates);
            std::fflush(stdout);
            // On failure previousEffort is not updated, so the next level is compared with the
            // last level that passed. The "no harder" line is printed only when the re-solve
            // succeeded.
            if (shipped.outcome != solve::SolveOutcome::Solved || effort <= previousEffort) {
                if (shipped.outcome == solve::SolveOutcome::Solved)
                    std::printf("%s is no harder than the level before it\n", qPrintable(name));
                ++failures;
                continue;
            }
            previousEffort = effort;
            // A solution file is written only when --solutions was given and the level passed
            // every check.
            if (!solutionDir.isEmpty())
                MovementRecording(solve::keysAsBytes(shipped.keys))
                    .saveToFile(QDir(solutionDir).filePath(name + QStringLiteral(".cwm")));
        }
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cratewright-levelgen: %s\n", qPrintable(errorText(e)));
        return 2;
    }
}
