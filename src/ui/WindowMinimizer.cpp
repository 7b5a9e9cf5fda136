// WindowMinimizer: the Esc command and the music around minimising and restoring.
#include "ui/WindowMinimizer.h"

#include "audio/MusicPlayer.h"
#include "shell/Guarded.h"
#include "ui/ApplicationEvents.h"

#include <QAction>
#include <QWidget>

WindowMinimizer::WindowMinimizer(QWidget* window, QAction* minimizeAction, MusicPlayer& player)
    : QObject(window), m_window(window), m_player(player), m_events(new ApplicationEvents(window)) {
    setObjectName(QStringLiteral("WindowMinimizer"));
    connect(minimizeAction, &QAction::triggered, this,
            [this] { guarded(this, [this] { minimizeOrRestore(); }); });
    connect(m_events, &ApplicationEvents::minimized, this,
            [this] { guarded(this, [this] { pauseMusic(); }); });
    connect(m_events, &ApplicationEvents::restored, this,
            [this] { guarded(this, [this] { resumeMusic(); }); });
}

void WindowMinimizer::minimizeOrRestore() {
    pauseMusic();
    const Qt::WindowStates state = m_window->windowState() & ~Qt::WindowActive;
    if (state == Qt::WindowNoState)
        m_window->showMinimized();
    else if (state & Qt::WindowMinimized)
        m_window->showNormal();
}

void WindowMinimizer::pauseMusic() {
    if (m_player.mode() == PlayerMode::Playing) m_player.pause();
}

void WindowMinimizer::resumeMusic() {
    // A player without an open piece (its last piece failed to open) has nothing to resume; that is no
    // error for the player to hear about.
    if (m_player.isOpen()) m_player.resume();
}
