// Turning the main window's state changes into the application's minimise and restore events.
#include "ui/ApplicationEvents.h"

#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

TApplicationEvents::TApplicationEvents(QWidget* mainWindow) : QObject(mainWindow), FMainWindow(mainWindow) {
    setObjectName(QStringLiteral("ApplicationEvents"));
    mainWindow->installEventFilter(this);
}

bool TApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FMainWindow && event->type() == QEvent::WindowStateChange) {
        const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
        const bool is = FMainWindow->windowState() & Qt::WindowMinimized;
        if (is && !was) emit OnMinimize(this);
        if (was && !is) emit OnRestore(this);
    }
    return false;
}
