// The main window: the ribbon, the playfield and the status bar, the keys and the commands of the
// game, all showing the game session and handing it the player's input.
#pragma once

#include "audio/MusicPlayer.h"
#include "audio/SoundBuffer.h"
#include "levels/GameSession.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class BoardView;
class EffectLabel;
class LevelMenu;
class PlayfieldImage;
class QAction;
class QMenu;
class QTimer;
class Ribbon;
class Settings;
class SettingsRibbon;
class StatusBar;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    // The size of the client area; the window cannot be resized.
    static constexpr int kClientWidth = 1018;
    static constexpr int kClientHeight = 810;
    static constexpr int kImageTop = 147;
    static constexpr int kStatusBarTop = 782;

    // The settings outlive the window; the player's details and mixer lines are kept in them.
    explicit MainWindow(Settings& settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The game itself; the window shows it and hands it the player's keys.
    GameSession& session() { return m_session; }
    const GameSession& session() const { return m_session; }
    const BoardView& boardView() const { return *m_boardView; }
    // The music of the intro and of the level in play.
    MusicPlayer& music() { return m_music; }
    // The level-finished sound; none once the window has closed.
    const SoundBuffer* finishSound() const { return m_finishSound.get(); }
    // The folder the levels, their pictures, sounds and music are read from; the program's own
    // folder unless a test points the game elsewhere. It ends with "/".
    void setDataDirectory(const QString& directory);

  public slots:
    // F5: the current level starts afresh, with its music.
    void restartLevel();
    // The game's "Close": asks first.
    void confirmClose();
    void saveMovements();
    // Opens a movement file and replays it on the board, two keys a second.
    void openMovements();
    // One tick of the replay timer: the next recorded key, or the end of the replay.
    void replayStep();
    // Takes back the last move; a replay in progress ends first.
    void undoMove();
    void redoMove();
    // The hint key: looks for the next push, or makes the one shown; a replay in progress ends first.
    void askForHint();
    // "Open Levels": a collection file of levels in the community's text format, at its first level.
    void openLevels();
    // Ctrl+V: levels copied from elsewhere open as a collection; a solution in letters is replayed
    // on the level in play like a movement file.
    void paste();
    // Ctrl+C: the moves of the level so far, in letters.
    void copyMoves();
    // Back to the game's own levels, at the one the player had reached.
    void showOwnLevels();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void createActions();
    void createComponents();
    void createRibbonParts();
    void createGame();
    void releaseGame();
    // Runs one step of the window's creation; a failing step is reported and the next one runs,
    // so the window is always left complete enough to play.
    void runCreationStep(const std::function<void()>& step);

    // Opens `collection` at `level` and starts it; `file` is remembered for the next run (none for
    // pasted levels).
    void playCollection(LevelCollection collection, const QString& file, int level);
    // The collection of the last run, when there was one, at its level; it starts with F5.
    void reopenLastCollection();
    void chooseLevel(int level);
    void showLevel(int level);
    void showMoveCount(int count);
    // The completion sequence: music off, finish sound, victory dialog, next level.
    void completeLevel(int level, const QString& nextCode);
    void winGame();
    // Lets waiting events (paints, timer ticks, keys) run in the middle of a sequence.
    void processPendingMessages();

    // The parts of the window; their object names are the ones the window always had.
    Ribbon* m_ribbon = nullptr;                 // "Ribbon"
    SettingsRibbon* m_settingsRibbon = nullptr; // the "Settings" tab
    PlayfieldImage* m_playfield = nullptr;      // "Image"
    EffectLabel* m_intro = nullptr;             // "lblIntro"
    StatusBar* m_statusBar = nullptr;           // "dxStatusBar"
    QMenu* m_levelPopup = nullptr;              // "PopUpMenu2"
    QTimer* m_replayTimer = nullptr;            // "Timer_replay"
    // The commands the player can give, each a QAction named as it always was.
    QAction* m_restartAction = nullptr;    // "act_Refresh", F5
    QAction* m_closeAction = nullptr;      // "act_finish"
    QAction* m_minimizeAction = nullptr;   // "act_minimize", Esc
    QAction* m_openAction = nullptr;       // "act_open"
    QAction* m_saveAction = nullptr;       // "act_Save_File"
    QAction* m_undoAction = nullptr;       // "act_undo", Ctrl+Z and Backspace
    QAction* m_redoAction = nullptr;       // "act_redo", Ctrl+Y and Ctrl+Shift+Z
    QAction* m_hintAction = nullptr;       // "act_hint", H
    QAction* m_stopHintAction = nullptr;   // "act_stop_hint", Esc while the solver looks for a hint
    QAction* m_openLevelsAction = nullptr; // "act_open_levels"
    QAction* m_ownLevelsAction = nullptr;  // "act_own_levels", only while a collection is open
    QAction* m_pasteAction = nullptr;      // "act_paste", Ctrl+V
    QAction* m_copyAction = nullptr;       // "act_copy", Ctrl+C

    Settings& m_settings;
    MusicPlayer m_music;
    QString m_musicFile;
    QString m_dataDirectory;
    GameSession m_session;
    BoardView* m_boardView = nullptr;
    LevelMenu* m_levelMenu = nullptr;
    std::unique_ptr<SoundBuffer> m_finishSound; // the level-finished sound
    bool m_centred = false;
};
