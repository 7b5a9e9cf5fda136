// Program entry: settings first, then the application, the main window and the event loop.
#include "shell/Dialogs.h"
#include "shell/Errors.h"
#include "shell/globals_unit.h"
#include "ui/QtDialogs.h"
#include "ui/TApplication.h"
#include "ui/MainWindow.h"

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
    // The settings object comes before anything else and goes after everything else.
    try {
        Globals = new TGlobals();
    } catch (const std::exception& e) {
        // Without its settings file the game cannot keep anything the player does; say so plainly
        // instead of vanishing.
        const QString text = errorText(e);
        std::fprintf(stderr, "Cratewright: %s\n", text.toLocal8Bit().constData());
        TApplication app(argc, argv);
        TQtDialogs dialogs;
        SetDialogs(&dialogs);
        Dialogs().MessageBox(TMsgIcon::Error, text, mbOK);
        SetDialogs(nullptr);
        return 1;
    }

    int exitCode = 0;
    {
        TApplication app(argc, argv);
        TQtDialogs dialogs;
        SetDialogs(&dialogs);
        try {
            auto form = std::make_unique<MainWindow>();
            form->show();
            exitCode = app.exec();
        } catch (std::exception& e) {
            ReportException(TSender(&app), e);
        }
        SetDialogs(nullptr);
    }

    delete Globals;
    Globals = nullptr;
    return exitCode;
}
