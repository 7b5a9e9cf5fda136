// cratewright-server: takes the game's solution submissions, checks and stores them, and serves the
// best solutions as web pages with a replay player.
#include "server/ServerOptions.h"
#include "server/SharingServer.h"
#include "shell/AppPaths.h"
#include "shell/Exception.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::fputs(kServerUsage, stdout);
        return 0;
    }
    // The game's own levels, found the way the game finds them: beside the program (the build, a
    // portable copy), else where the game was installed.
    const QString defaultData = appPaths().dataDirectory;
    ServerSettings settings;
    try {
        settings = parseServerArguments(arguments, defaultData);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cratewright-server: %s\n", errorText(e).toLocal8Bit().constData());
        std::fputs(kServerUsage, stderr);
        return 2;
    }
    try {
        SharingServer server(settings);
        server.listen();
        const QString where = hostAndPort(server.address(), server.port());
        // The first line tells scripts and tests where the server is; the second is for the player.
        std::printf("Listening on http://%s/\n", where.toLocal8Bit().constData());
        std::printf("Put this line in app.ini under [general]:\nSubmitUrl=http://%s/submit\n",
                    where.toLocal8Bit().constData());
        std::fprintf(stderr, "Database: %s (schema version %d); levels from %s\n",
                     SolutionStore::describe(settings.database).toLocal8Bit().constData(),
                     server.store().schemaVersion(), settings.dataDirectory.toLocal8Bit().constData());
        std::fflush(stdout);
        std::fflush(stderr);
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cratewright-server: %s\n", errorText(e).toLocal8Bit().constData());
        return 2;
    }
}
