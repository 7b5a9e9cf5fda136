// The application object and its catch-all for errors thrown by event handlers.
#include "ui/Application.h"

#include "shell/ExceptionHandler.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Cratewright"));
    setApplicationVersion(QStringLiteral("1.2"));
    // The desktop's menu entry names this file, so the window and the entry share one icon.
    setDesktopFileName(QStringLiteral("example.velmorant.Cratewright"));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Entry points wrap their own work with guarded(); this is the last net for anything that
    // still slips through, so an error never takes the event loop down.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException(ErrorSource(receiver));
    }
    return true;
}
