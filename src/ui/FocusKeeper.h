// FocusKeeper: hands the keyboard back to the main window a little after the player used the ribbon.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

// As in any ribbon application, clicks on the ribbon's buttons or the status bar leave the keyboard
// focus where it is. After each use of the ribbon the keeper waits 1.2 seconds and then gives the
// focus back to the window, so the arrow keys move the worker again instead of a slider. A click on
// the playfield gives it back at once.
//
// The fields the player types in (the nick, the e-mail address, the editable music list) are
// watched: while the wait runs, each keystroke in one of them starts it anew, and the wait never
// ends by taking the keyboard from the field when that field was typed in during the wait's last
// interval. Typing alone starts no wait, so a player who clicked straight into a field keeps it
// however long the pauses between the words.
class FocusKeeper : public QObject {
    Q_OBJECT
  public:
    // The keeper belongs to window; the window takes the focus from code and with Tab only.
    explicit FocusKeeper(QWidget* window);

    // Starts the wait, or starts it anew when it is running.
    void restart();
    // Ends the wait: the window takes the keys again when another widget has them.
    void handBack();
    // Watches the keystrokes that reach field, a text edit or a list the player can type in.
    void watchTyping(QWidget* field);
    // The timer of the wait, "timer_form".
    QTimer* timer() const { return m_timer; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The end of a wait: the keys go back to the window unless the player is typing in a field.
    void waitEnded();

    QWidget* m_window;
    QTimer* m_timer;
    // The watched field typed in last, and the time since that keystroke.
    QPointer<QWidget> m_typedIn;
    QElapsedTimer m_sinceKeystroke;
};
