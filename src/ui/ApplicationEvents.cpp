// Turning the main window's state changes into the application's minimise and restore events.
#include "ui/ApplicationEvents.h"

#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

// Parented to the main window, so it is deleted along with it; the filter sees the window's events
// before the window handles them.
ApplicationEvents::ApplicationEvents(QWidget* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("ApplicationEvents"));
    mainWindow->installEventFilter(this);
}

bool ApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mainWindow && event->type() == QEvent::WindowStateChange) {
        // Only a change of the minimised bit counts: going from maximised to normal emits nothing,
        // and going from minimised to maximised emits restored.
        const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
        const bool is = m_mainWindow->windowState() & Qt::WindowMinimized;
        if (is && !was) emit minimized(this);
        if (was && !is) emit restored(this);
    }
    return false;
}
