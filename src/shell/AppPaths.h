// AppPaths: where the game finds its data and keeps its settings and error logs.
#pragma once

#include <QProcessEnvironment>
#include <QString>

// The three folders the game works with, each with a trailing "/".
struct AppPaths {
    QString dataDirectory;     // map/, texture/, sound/, music/, images/
    QString settingsDirectory; // app.ini
    QString logDirectory;      // the exception logs

    friend bool operator==(const AppPaths&, const AppPaths&) = default;
};

// Decides the folders for a program in programDirectory:
// - the data lies beside the program when it is there (a build folder, a portable copy), and
//   otherwise in installedDataDirectory;
// - the settings and the logs stay beside the program when an app.ini is there already or the
//   folder can be written, as they always did; otherwise app.ini goes to the user's configuration
//   folder ($XDG_CONFIG_HOME, or ~/.config) and the logs to the user's state folder
//   ($XDG_STATE_HOME, or ~/.local/state), each in a folder "cratewright".
// Creates nothing: see createAppDirectories().
AppPaths resolveAppPaths(const QString& programDirectory, const QString& installedDataDirectory,
                         const QProcessEnvironment& environment);

// Creates the settings and log folders when they do not exist yet. Throws Exception naming the
// folder when one cannot be created.
void createAppDirectories(const AppPaths& paths);

// The folders of the running program: its own folder, the data folder it was installed with, the
// process environment. Decided once.
const AppPaths& appPaths();
