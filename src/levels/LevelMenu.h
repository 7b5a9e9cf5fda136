// The level menu: a button per level under the status bar's level item, locked until reached.
#pragma once

#include <QObject>

#include <vector>

class GameSession;
class QAction;
class QActionGroup;
class QMenu;

// Fills `menu` with the buttons "Level 1" to "Level 21" and keeps them in step with the session:
// the current level's button is down, a level the player has not reached shows a lock. While a
// collection is open the menu lists its levels instead, by number and title, all open.
class LevelMenu : public QObject {
    Q_OBJECT
  public:
    LevelMenu(QMenu* menu, const GameSession& session);

    // Puts the current level's button down again, after a choice that changed nothing.
    void showCurrentLevel();

  signals:
    // The player picked the button of `level`, open or locked.
    void levelChosen(int level);

  private:
    // Makes the buttons of the levels there are to choose from now.
    void fill();
    void showUnlocked(int level);

    const GameSession& m_session;
    QMenu* m_menu;
    QActionGroup* m_group;
    std::vector<QAction*> m_buttons; // level L at index L - 1
};
