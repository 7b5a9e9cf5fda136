// The main window: it owns the whole game state and every component the player sees.
#pragma once

#include "audio/MediaPlayer.h"
#include "audio/Mixer.h"
#include "audio/SoundBuffer.h"
#include "levels/GameSession.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QTimer;
class BoardView;
class LevelMenu;
class TEffectLabel;
class TImage;
class TRibbon;
class TStatusBar;
// The ribbon's items, the bar manager, the image lists and the application events.
class QLineEdit;
class TApplicationEvents;
class TBarManager;
class TImageList;
class TRibbonComboBox;
class TRibbonGroup;
class TRibbonLargeButton;
class TRibbonMaskEdit;
class TRibbonSlider;

class T_frm_main : public QWidget {
    Q_OBJECT
public:
    // The size of the client area; the window cannot be resized.
    static constexpr int kClientWidth = 1018;
    static constexpr int kClientHeight = 810;
    static constexpr int kImageTop = 147;
    static constexpr int kStatusBarTop = 782;

    explicit T_frm_main(QWidget* parent = nullptr);
    ~T_frm_main() override;

    // Components, named as the window describes them.
    TRibbon* Ribbon;
    TImage* Image;
    TEffectLabel* lblIntro;
    TStatusBar* dxStatusBar;
    QMenu* PopUpMenu2;
    QTimer* Timer_replay;
    QTimer* timer_form;

    // ActionList1: every command of the window, each a QAction named as the command.
    QAction* act_Refresh;
    QAction* act_finish;
    QAction* act_minimize;
    QAction* act_open;
    QAction* act_Save_File;
    QAction* act_setSoundCombo;
    QAction* act_sound_device_change;
    QAction* act_music_device_change;
    QAction* act_sound_volume_change;
    QAction* act_music_volume_change;
    QAction* act_set_focus_form;

    // The music player; invisible.
    TMediaPlayer midi_player;

    bool FDevicesUpdating = false;

    // The game itself; the window shows it and hands it the player's keys.
    GameSession& session() { return m_session; }
    const GameSession& session() const { return m_session; }
    const BoardView& boardView() const { return *m_boardView; }
    // The level-finished sound; none once the window has closed.
    const TSoundBuffer* finishSound() const { return m_finishSound.get(); }
    // The folder the levels, their pictures, sounds and music are read from; the program's own
    // folder unless a test points the game elsewhere. It ends with "/".
    void setDataDirectory(const QString& directory);
    // The pane colour of the current colour scheme, behind the victory dialog's award picture.
    QColor SkinPaneColor() const;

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

    // The ribbon, colour schemes, player details, focus timer, minimise and restore, links and mixer
    // lines; they live in _frm_main_Ribbon.cpp.
    void dxBlueClick();
    void dxBlackClick();
    void dxSilverClick();
    void dxCaramelClick();
    void dxLilianClick();
    void dxXmasClick();
    void dxRibonClick();
    void dxHelpClick();
    void dxVelmorantClick();
    void cxNickPropertiesEditValueChanged(QObject* Sender);
    void cxEmailPropertiesEditValueChanged(QObject* Sender);
    void act_set_focus_formExecute(QObject* Sender);
    void MainManagerClickItem(QObject* Sender, QObject* item);
    void timer_formTimer();
    void act_minimizeExecute(QObject* Sender);
    void ApplicationEventsRestore(QObject* Sender);
    void act_setSoundComboExecute();
    void act_sound_device_changeExecute(QObject* Sender);
    void act_music_device_changeExecute(QObject* Sender);
    void act_sound_volume_changeExecute(QObject* Sender);
    void act_music_volume_changeExecute(QObject* Sender);

public:
    // The ribbon's bar manager, image lists, groups and items, and the application events.
    TBarManager* MainManager = nullptr;
    TApplicationEvents* ApplicationEvents = nullptr;
    TImageList* cxSmallImages = nullptr;
    TImageList* cxLargeImages = nullptr;
    TRibbonGroup* MainManagerBar4 = nullptr;
    TRibbonGroup* SoundBar = nullptr;
    TRibbonGroup* dxMusic = nullptr;
    TRibbonGroup* dxUserBar = nullptr;
    TRibbonGroup* MainManagerBar3 = nullptr;
    TRibbonLargeButton* dxBlue = nullptr;
    TRibbonLargeButton* dxBlack = nullptr;
    TRibbonLargeButton* dxSilver = nullptr;
    TRibbonLargeButton* dxCaramel = nullptr;
    TRibbonLargeButton* dxLilian = nullptr;
    TRibbonLargeButton* dxXmas = nullptr;
    TRibbonLargeButton* dxRibon = nullptr;
    TRibbonLargeButton* dxHelp = nullptr;
    TRibbonSlider* cxWavControl = nullptr;
    TRibbonSlider* cxSWSynth = nullptr;
    TRibbonComboBox* cb_Sound = nullptr;
    TRibbonComboBox* cb_music = nullptr;
    QLineEdit* cxNick = nullptr;
    TRibbonMaskEdit* cxEmail = nullptr;
    // The audio mixer whose lines the "Sound" and "Music" groups choose.
    std::unique_ptr<TAudioMixer> FMixer;
    // The regular expression that cxEmail holds its text to.
    static QString EmailExpression();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createActions();
    void createComponents();
    void createGame();
    void releaseGame();
    // Runs one step of the window's creation; a failing step is reported and the next one runs,
    // so the window is always left complete enough to play.
    void runCreationStep(const std::function<void()>& step);
    // Runs the work of a slot, an event handler or a timer. An error never travels on into Qt's
    // dispatch: it goes to the exception handler, which logs it and shows it when it is meant for
    // the player.
    void guarded(const std::function<void()>& work);

    void chooseLevel(int level);
    void showLevel(int level);
    // The completion sequence: music off, finish sound, victory dialog, next level.
    void completeLevel(int level, const QString& nextCode);
    void winGame();
    // Lets waiting events (paints, timer ticks, keys) run in the middle of a sequence.
    void processPendingMessages();
    void showMoveCount(int count);

    // The ribbon's part of the window (_frm_main_Ribbon.cpp).
    void createRibbonGroups();
    void showPlayerDetails();
    void ApplyColorScheme(const QString& name);
    void lineChanged(QObject* Sender, TRibbonComboBox* list, TRibbonSlider* slider, bool stopWhenAbsent,
                     QString* setting);
    void volumeChanged(QObject* Sender, TRibbonComboBox* list);

    bool FCentred = false;
    QString m_dataDirectory;
    QString m_musicFile;
    GameSession m_session;
    BoardView* m_boardView = nullptr;
    LevelMenu* m_levelMenu = nullptr;
    std::unique_ptr<TSoundBuffer> m_finishSound; // the level-finished sound
};
