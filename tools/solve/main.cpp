// cratewright-solve: solves a level map and writes the solution as a movement file.
#include "solver/Solver.h"
#include "solver/SolverLevel.h"

#include "recordings/MovementRecording.h"
#include "shell/Exception.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

constexpr const char* Usage = "usage: cratewright-solve MAP [-o OUT.cwm] [--time-limit S]\n";

int usageError(const QString& message) {
    std::fprintf(stderr, "cratewright-solve: %s\n%s", qPrintable(message), Usage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);

    QString mapPath;
    QString outPath;
    solve::SolverOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            std::printf("%s", Usage);
            return 0;
        }
        if (arg == QLatin1String("-o") || arg == QLatin1String("--time-limit")) {
            if (i + 1 >= args.size()) return usageError(arg + QStringLiteral(" needs a value"));
            const QString value = args[++i];
            if (arg == QLatin1String("-o")) {
                outPath = value;
            } else {
                bool ok = false;
                const double seconds = value.toDouble(&ok);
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
        const solve::SolverLevel level = solve::loadLevel(mapPath);
        const solve::SolveResult result = solve::solveLevel(level, options);
        std::printf("%s\n", result.summary(options).c_str());
        if (result.outcome != solve::SolveOutcome::Solved) return 1;
        if (result.pushOptimal) std::printf("no solution needs fewer pushes\n");
        if (outPath.isEmpty()) {
            std::printf("%s\n", solve::keysAsLetters(level, result.keys).c_str());
        } else {
            MovementRecording(solve::keysAsBytes(result.keys)).saveToFile(outPath);
            std::printf("written to %s\n", qPrintable(outPath));
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cratewright-solve: %s\n", qPrintable(errorText(e)));
        return 2;
    }
}
