// cratewright-solve: solves a level map or the levels of a collection and writes the solution as a
// movement file or in letters.
#include "solver/Hint.h"
#include "solver/Solver.h"
#include "solver/SolverLevel.h"

#include "levels/LevelCollection.h"
#include "recordings/MovementRecording.h"
#include "shell/Exception.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

constexpr const char* kUsage =
    "usage: cratewright-solve MAP [-o OUT] [--lurd] [--time-limit S]\n"
    "       cratewright-solve COLLECTION [--level N] [-o OUT] [--lurd] [--time-limit S]\n"
    "MAP is a level map of the game; COLLECTION is a file of levels in the community's text\n"
    "format (.xsb, .sok, .txt). --level picks level N of a collection; without it every level\n"
    "is solved in turn, one line each, then a total (exit 0 only when all are solved).\n"
    "The solution goes to OUT as a movement file, or in letters with --lurd (l u r d, capitals\n"
    "for pushes); without -o its letters are printed. --time-limit bounds each level's search.\n";

// Returning 2 lets main hand the result straight back as the exit status for every argument error.
int usageError(const QString& message) {
    std::fprintf(stderr, "cratewright-solve: %s\n%s", qPrintable(message), kUsage);
    return 2;
}

// Writes the letters of a solution as a text file of one line.
void saveLetters(const QString& path, const std::string& letters) {
    QSaveFile file(path);
    // With the direct-write fallback, QSaveFile writes straight into the target file when it
    // cannot create a temporary file beside it.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray text = QByteArray::fromStdString(letters) + '\n';
    if (file.write(text) != text.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

// The solver's view of level `number` of a collection, as the game would start it.
solve::SolverLevel solverLevelOf(const LevelCollection& collection, int number) {
    // The number is 1-based and is passed on both for the lookup and to the map conversion.
    // Exceptions from any step reach the caller: solveAll catches Exception, and main catches
    // std::exception.
    return solve::levelFromState(startLevelState(mapLevelOf(collectionLevel(collection, number), number)));
}

// Solves one level and reports it the way the command always has: the result, whether it is
// push-optimal, and the solution written to outPath or printed in letters.
int solveOne(const solve::SolverLevel& level, const solve::SolverOptions& options, const QString& outPath,
             bool letters) {
    const solve::SolveResult result = solve::solveLevel(level, options);
    std::printf("%s\n", result.summary(options).c_str());
    // An unsolved level exits with 1 before anything is written.
    if (result.outcome != solve::SolveOutcome::Solved) return 1;
    if (result.pushOptimal) std::printf("no solution needs fewer pushes\n");
    // Without -o the letters are printed whether or not --lurd was given.
    if (outPath.isEmpty()) {
        std::printf("%s\n", solve::keysAsLetters(level, result.keys).c_str());
    } else {
        if (letters)
            saveLetters(outPath, solve::keysAsLetters(level, result.keys));
        else
            MovementRecording(solve::keysAsBytes(result.keys)).saveToFile(outPath);
        std::printf("written to %s\n", qPrintable(outPath));
    }
    return 0;
}

// Solves every level of the collection in turn: one line for each, and the total at the end. A
// level the game cannot play counts as not solved, with the reason on its line.
int solveAll(const LevelCollection& collection, const solve::SolverOptions& options) {
    QElapsedTimer clock;
    clock.start();
    const int count = static_cast<int>(collection.levels.size());
    int solved = 0;
    for (int number = 1; number <= count; ++number) {
        const CollectionLevel& level = collection.levels[static_cast<size_t>(number - 1)];
        const QString name = level.title.isEmpty()
                                 ? QStringLiteral("level %1").arg(number)
                                 : QStringLiteral("level %1 \"%2\"").arg(number).arg(level.title);
        QString outcome;
        try {
            const solve::SolveResult result = solve::solveLevel(solverLevelOf(collection, number), options);
            if (result.outcome == solve::SolveOutcome::Solved) ++solved;
            outcome = QString::fromStdString(result.summary(options));
        } catch (const Exception& e) {
            outcome = e.message();
        }
        std::printf("%s: %s\n", qPrintable(name), qPrintable(outcome));
        std::fflush(stdout);
    }
    // Elapsed milliseconds are divided by 1000, so 2345 ms prints as 2.35 s.
    std::printf("solved %d of %d levels in %.2f s\n", solved, count,
                static_cast<double>(clock.elapsed()) / 1000);
    // An empty collection gives "0 of 0" and still exits 0.
    return solved == count ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);

    QString mapPath;
    QString outPath;
    std::optional<int> chosenLevel;
    bool letters = false;
    solve::SolverOptions options;
    // Options may appear in any order. Options that take a value consume the next argument through
    // ++i, so that value is never read as a map path.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            std::printf("%s", kUsage);
            return 0;
        }
        if (arg == QLatin1String("--lurd")) {
            letters = true;
        } else if (arg == QLatin1String("-o") || arg == QLatin1String("--time-limit") ||
                   arg == QLatin1String("--level")) {
            if (i + 1 >= args.size()) return usageError(arg + QStringLiteral(" needs a value"));
            const QString value = args[++i];
            if (arg == QLatin1String("-o")) {
                outPath = value;
            } else if (arg == QLatin1String("--level")) {
                bool ok = false;
                const int number = value.toInt(&ok);
                if (!ok || number < 1)
                    return usageError(
                        QStringLiteral("the level must be a whole number from 1 on, not \"%1\"").arg(value));
                chosenLevel = number;
            } else {
                bool ok = false;
                const double seconds = value.toDouble(&ok);
                // The test !(seconds > 0) also rejects NaN, which plain comparisons would let
                // through; the upper bound is 1e7 seconds.
                if (!ok || !(seconds > 0) || seconds > 1e7)
                    return usageError(
                        QStringLiteral("the time limit must be a positive number of seconds, not \"%1\"")
                            .arg(value));
                options.timeLimitSeconds = seconds;
            }
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return usageError(QStringLiteral("unknown option %1").arg(arg));
        } else if (mapPath.isEmpty()) {
            mapPath = arg;
        } else {
            return usageError(QStringLiteral("only one map can be solved at a time"));
        }
    }
    if (mapPath.isEmpty()) return usageError(QStringLiteral("no map given"));

    try {
        // A file not read as a collection is treated as a game map from here on.
        const std::optional<LevelCollection> collection = readLevelCollectionIfAny(mapPath);
        if (collection && !chosenLevel) {
            // One output file cannot hold the solutions of many levels, and the lines of the whole
            // collection have no room for them.
            if (!outPath.isEmpty() || letters)
                return usageError(
                    QStringLiteral("%1 needs a single level: choose one with --level N")
                        .arg(outPath.isEmpty() ? QStringLiteral("--lurd") : QStringLiteral("-o")));
            return solveAll(*collection, options);
        }
        if (!collection && chosenLevel)
            throw Exception(QStringLiteral("\"%1\" is a level map of the game, not a collection: it has no "
                                           "levels to choose from with --level.")
                                .arg(mapPath));
        // chosenLevel is always set when collection is present here, because the collection case
        // without a level has already returned.
        const solve::SolverLevel level =
            collection ? solverLevelOf(*collection, *chosenLevel) : solve::loadLevel(mapPath);
        return solveOne(level, options, outPath, letters);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cratewright-solve: %s\n", qPrintable(errorText(e)));
        return 2;
    }
}
