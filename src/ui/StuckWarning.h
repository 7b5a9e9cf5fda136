// StuckWarning: the status bar's warning while the game session knows the level is lost.
#pragma once

#include <QList>
#include <QObject>

class GameSession;
class StatusBar;

// Shows the status bar's warning while some crate is stuck, and hides it once the position is no
// longer known to be lost (after an undo or a fresh start). The crates themselves are marked by the
// board view.
class StuckWarning : public QObject {
    Q_OBJECT
  public:
    // The warning belongs to `parent`, normally the main window that owns the session and the bar.
    StuckWarning(const GameSession& session, StatusBar* statusBar, QObject* parent);

  private:
    void show(const QList<int>& crates);

    StatusBar* m_statusBar;
};
