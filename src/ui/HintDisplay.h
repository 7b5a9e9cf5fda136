// HintDisplay: what the hint key is doing, in the status bar, and Esc stopping a search.
#pragma once

#include "levels/GameSession.h"

#include <QObject>
#include <QString>

class QAction;
class StatusBar;

// Tells the player in the status bar what the hint key found: the search at work, the push to
// make, a lost position, or no hint in time. While the solver is at work Esc stops it (the stop
// action takes the key from the minimise action); otherwise Esc minimises the window as always.
// The crate itself is marked by the board view.
class HintDisplay : public QObject {
    Q_OBJECT
  public:
    // stopAction carries Esc while a search runs, minimizeAction at all other times. The display
    // belongs to `parent`, normally the main window that owns the session, the bar and the actions.
    HintDisplay(GameSession& session, StatusBar* statusBar, QAction* stopAction, QAction* minimizeAction,
                QObject* parent);

    // The status bar's text for a hint status; empty for none.
    static QString text(GameSession::HintStatus status, Direction direction);

  private:
    void show(GameSession::HintStatus status);

    GameSession& m_session;
    StatusBar* m_statusBar;
    QAction* m_stopAction;
    QAction* m_minimizeAction;
};
