// FocusKeeper: hands the keyboard back to the main window a little after the player used the ribbon.
#pragma once

#include <QObject>

class QTimer;
class QWidget;

// As in any ribbon application, clicks on the ribbon's buttons, the playfield or the status bar leave
// the keyboard focus where it is. After each use of the ribbon the keeper waits 1.2 seconds and then
// gives the focus back to the window, so the arrow keys move the worker again instead of a slider.
class FocusKeeper : public QObject {
    Q_OBJECT
  public:
    // The keeper belongs to window; the window takes the focus from code and with Tab only.
    explicit FocusKeeper(QWidget* window);

    // Starts the wait, or starts it anew when it is running.
    void restart();
    // Ends the wait: the window takes the keys again when another widget has them.
    void handBack();
    // The timer of the wait, "timer_form".
    QTimer* timer() const { return m_timer; }

  private:
    QWidget* m_window;
    QTimer* m_timer;
};
