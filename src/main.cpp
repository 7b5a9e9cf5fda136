// Program entry: settings first, then the exception handler, the application, the main window and
// the event loop.
#include "shell/AppPaths.h"
#include "shell/Dialogs.h"
#include "shell/Exception.h"
#include "shell/ExceptionHandler.h"
#include "shell/Guarded.h"
#include "shell/Settings.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
    // The settings come before anything else and go after the window: the window reads them while
    // it is made and changes them while the game runs, and they are saved when they go.
    std::unique_ptr<Settings> settings;
    const AppPaths& paths = appPaths();
    try {
        createAppDirectories(paths);
        settings = std::make_unique<Settings>(paths.settingsDirectory);
    } catch (const std::exception& e) {
        // Without its settings file the game cannot keep anything the player does; say so plainly
        // instead of vanishing.
        const QString text = errorText(e);
        std::fprintf(stderr, "Cratewright: %s\n", text.toLocal8Bit().constData());
        Application app(argc, argv);
        QtDialogs dialogs;
        installDialogs(&dialogs);
        activeDialogs().messageBox(MessageIcon::Error, text, OkButton);
        installDialogs(nullptr);
        return 1;
    }

    int exitCode = 0;
    {
        // The log is named after the day the game started: beside app.ini when the program's
        // folder holds it, otherwise in the user's state folder.
        ExceptionHandler handler(paths.logDirectory);
        installExceptionHandler(&handler);
        {
            Application app(argc, argv);
            QtDialogs dialogs;
            installDialogs(&dialogs);
            guarded(&app, [&] {
                auto form = std::make_unique<MainWindow>(*settings);
                form->show();
                exitCode = app.exec();
            });
            // The settings are saved when they go. They go while the application and its dialogs
            // still exist, so that a save that fails reaches the player in a message box.
            settings.reset();
            installDialogs(nullptr);
        }
        installExceptionHandler(nullptr);
    }
    return exitCode;
}
