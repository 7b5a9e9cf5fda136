// AppPaths: the data, settings and log folders of the game, beside the program or the user's own.
#include "shell/AppPaths.h"

#include "shell/Exception.h"
#include "shell/ProgramDirectory.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr const char* kFolderName = "cratewright/";

// A folder the game may write its files into. access() is asked rather than the permission bits,
// so that a read-only mount counts as read-only whoever runs the game.
bool isWritableDirectory(const QString& path) {
    return QFileInfo(path).isDir() && ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

QString userFolder(const QProcessEnvironment& environment, const char* variable, const char* fallback) {
    const QString set = environment.value(QString::fromLatin1(variable));
    // A relative path in these variables is to be ignored, as the XDG base directory rules say.
    if (!set.isEmpty() && QDir::isAbsolutePath(set)) return withTrailingSlash(set);
    return withTrailingSlash(environment.value(QStringLiteral("HOME"), QDir::homePath())) +
           QString::fromLatin1(fallback);
}

} // namespace

AppPaths resolveAppPaths(const QString& programDirectory, const QString& installedDataDirectory,
                         const QProcessEnvironment& environment) {
    const QString program = withTrailingSlash(programDirectory);
    AppPaths paths;
    paths.dataDirectory = QFileInfo::exists(program + QStringLiteral("map/01.map"))
                              ? program
                              : withTrailingSlash(QDir::cleanPath(installedDataDirectory));
    const bool writable = isWritableDirectory(program);
    paths.settingsDirectory =
        QFileInfo::exists(program + QStringLiteral("app.ini")) || writable
            ? program
            : userFolder(environment, "XDG_CONFIG_HOME", ".config/") + QString::fromLatin1(kFolderName);
    // An app.ini kept in a read-only folder is still read from there, but a log can only be
    // written where the player may write.
    paths.logDirectory = writable ? program
                                  : userFolder(environment, "XDG_STATE_HOME", ".local/state/") +
                                        QString::fromLatin1(kFolderName);
    return paths;
}

void createAppDirectories(const AppPaths& paths) {
    for (const QString& folder : {paths.settingsDirectory, paths.logDirectory}) {
        if (QFileInfo(folder).isDir()) continue;
        if (!QDir().mkpath(folder))
            throw Exception(
                QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    }
}

const AppPaths& appPaths() {
    static const AppPaths paths = [] {
        const QString program = programDirectory();
        // The build records where the data is installed, relative to the program, so that an
        // installed tree can be moved as a whole (DESTDIR, another prefix).
        return resolveAppPaths(program, program + QStringLiteral(CW_INSTALLED_DATA_FROM_PROGRAM),
                               QProcessEnvironment::systemEnvironment());
    }();
    return paths;
}
