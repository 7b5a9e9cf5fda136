// WindowMinimizer: minimising and restoring the main window, with the music paused meanwhile.
#pragma once

#include <QObject>

class ApplicationEvents;
class QAction;
class QWidget;
class MusicPlayer;

// The music pauses whenever the window is minimised, by Esc, the frame or the task bar, and resumes
// when it comes back. Esc itself minimises the window, or restores it when it is minimised.
class WindowMinimizer : public QObject {
    Q_OBJECT
  public:
    // minimizeAction is the window's Esc command; the minimiser belongs to window.
    WindowMinimizer(QWidget* window, QAction* minimizeAction, MusicPlayer& player);

    // What Esc does: the music pauses, and the window goes down or comes back.
    void minimizeOrRestore();
    // The watcher of the window's minimise and restore events.
    ApplicationEvents* applicationEvents() const { return m_events; }

  private:
    void pauseMusic();
    void resumeMusic();

    QWidget* m_window;
    MusicPlayer& m_player;
    ApplicationEvents* m_events;
};
