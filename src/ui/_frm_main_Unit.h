// The main window: it owns the whole game state and every component the player sees.
#pragma once

#include "audio/MediaPlayer.h"
#include "audio/Mixer.h"
#include "audio/SoundBuffer.h"
#include "board/Board.h"
#include "board/Element_Unit.h"
#include "levels/LevelCodes.h"
#include "recordings/MovementRecording.h"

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
class Settings;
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

    explicit T_frm_main(Settings& settings, QWidget* parent = nullptr);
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
    QAction* act_clearMap;
    QAction* act_load_background;
    QAction* act_create_levels_items;
    QAction* act_btnlevel_change;
    QAction* act_setSoundCombo;
    QAction* act_sound_device_change;
    QAction* act_music_device_change;
    QAction* act_sound_volume_change;
    QAction* act_music_volume_change;
    QAction* act_set_focus_form;

    // The music player; invisible.
    TMediaPlayer midi_player;

    // Game state.
    TBoard FBoard{}; // cell codes, [column][row]
    std::unique_ptr<TCratewright> FKeeper;  // the worker, kept across levels
    std::vector<std::unique_ptr<TBox>> FBoxes; // the crates of the level, in map reading order
    std::unique_ptr<TSoundBuffer> FFinishSound; // the level-finished sound
    std::unique_ptr<TMovementRecording> FMovements; // none until the first level starts
    int FStartX = 1;
    int FStartY = 1;
    int FLevel = 1;
    QString FAppDir;
    QString FMusicFile;
    bool FDevicesUpdating = false;
    bool FInputLocked = true;
    bool FReplaying = false;
    int FMoveCount = 0;
    TLevelCodes FLevelCodes; // slots 1..21; slot 0 unused, slot 1 stays empty
    std::uint8_t* FPixels = nullptr;     // first byte of the playfield surface

    // The level buttons of PopUpMenu2, level L at position L - 1; checked = down, data = 1 when
    // unlocked and 0 when locked.
    std::vector<QAction*> FLevelButtons;

    // Reads a level map file into the board, the crates, the worker's start and the surface.
    void ReadMapFile(const QString& Path);
    void LoadLevelMap(int level);
    // The key-down handler of the window and of the replay; Key is a virtual-key code.
    void FormKeyDown(QObject* Sender, uint16_t Key, Qt::KeyboardModifiers Shift);
    // The pane colour of the current colour scheme, behind the victory dialog's award picture.
    QColor SkinPaneColor() const;

public slots:
    void act_finishExecute();
    void act_load_backgroundExecute();
    void act_clearMapExecute();
    void act_RefreshExecute();
    void act_create_levels_itemsExecute();
    void act_btnlevel_changeExecute(QObject* Sender);
    void act_Save_FileExecute();
    void act_openExecute();
    void Timer_replayTimer();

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
    void FormCreate();
    void FormClose();
    // Runs one step of the window's creation; a failing step is reported and the next one runs,
    // so the window is always left complete enough to play.
    void runCreationStep(const std::function<void()>& step);

    // The completion sequence: music off, finish sound, victory dialog, next level.
    void CompleteLevel();
    // Lets waiting events (paints, timer ticks, keys) run in the middle of a sequence.
    void processPendingMessages();
    void setMovesCaption();
    // The level button of the current level goes down; its group releases the others.
    void checkCurrentLevelButton();
    // The level button opens for good and loses its lock.
    static void unlockLevelButton(QAction* button);

    // The ribbon's part of the window (_frm_main_Ribbon.cpp).
    void createRibbonGroups();
    void showPlayerDetails();
    void ApplyColorScheme(const QString& name);
    void lineChanged(QObject* Sender, TRibbonComboBox* list, TRibbonSlider* slider, bool stopWhenAbsent,
                     void (Settings::*remember)(const QString&));
    void volumeChanged(QObject* Sender, TRibbonComboBox* list);

    Settings& m_settings;
    bool FCentred = false;
    QActionGroup* FLevelGroup = nullptr;
};
