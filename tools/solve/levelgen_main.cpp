// cratewright-levelgen: turns the level designs into the game's map files and their solutions.
#include "LevelDesign.h"
#include "Solver.h"

#include "recordings/MovementRecording.h"
#include "shell/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace {

constexpr const char* Usage = "usage: cratewright-levelgen DESIGNS MAPDIR [--solutions DIR] [--only N]\n";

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
    if (args.size() != 2) {
        std::fprintf(stderr, "%s", Usage);
        return 2;
    }
    try {
        const QDir mapDir(args[1]);
        int failures = 0;
        for (const solve::LevelDesign& design : solve::readDesigns(args[0])) {
            if (only != 0 && design.number != only) continue;
            const QString name = QStringLiteral("%1").arg(design.number, 2, 10, QLatin1Char('0'));
            const solve::DesignedLevel made = solve::designLevel(design);
            if (made.solution.outcome != solve::SolveOutcome::Solved) {
                std::printf("%s %s: nothing solvable within the limits (%s)\n", qPrintable(name),
                            design.title.c_str(), made.solution.summary({}).c_str());
                ++failures;
                continue;
            }
            const QByteArray map = solve::centredMap(made.level);
            writeFile(mapDir.filePath(name + QStringLiteral(".map")), map);

            // The shipped solution comes from the map as the game reads it, solved the way
            // cratewright-solve solves it.
            const solve::SolverOptions options;
            const solve::SolveResult shipped = solve::solveLevel(solve::levelFromMap(map), options);
            std::printf("%s %-16s %2zu crates, %s; design search kept 1 of %d\n", qPrintable(name),
                        design.title.c_str(), made.level.crates.size(), shipped.summary(options).c_str(),
                        made.candidates);
            std::fflush(stdout);
            if (shipped.outcome != solve::SolveOutcome::Solved) {
                ++failures;
                continue;
            }
            if (!solutionDir.isEmpty())
                TMovementRecording(solve::keysAsBytes(shipped.keys))
                    .SaveToFile(QDir(solutionDir).filePath(name + QStringLiteral(".cwm")));
        }
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cratewright-levelgen: %s\n", qPrintable(errorText(e)));
        return 2;
    }
}
