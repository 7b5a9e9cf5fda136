// The main window: it owns the whole game state and every component the player sees.
#pragma once

#include "board/Board.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QTimer;
class TEffectLabel;
class TImage;
class TRibbon;
class TStatusBar;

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

    // Game state.
    TBoard FBoard{}; // cell codes, [column][row]
    int FStartX = 1;
    int FStartY = 1;
    int FLevel = 1;
    QString FAppDir;
    QString FMusicFile;
    bool FDevicesUpdating = false;
    bool FInputLocked = true;
    bool FReplaying = false;
    int FMoveCount = 0;
    std::array<QString, 22> FLevelCodes; // slots 1..21; slot 0 unused, slot 1 stays empty
    std::uint8_t* FPixels = nullptr;     // first byte of the playfield surface

public slots:
    void act_finishExecute();
    void act_load_backgroundExecute();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createActions();
    void createComponents();
    void FormCreate();
    void FormClose();
    // Runs one step of the window's creation; a failing step is reported and the next one runs,
    // so the window is always left complete enough to play.
    void runCreationStep(const std::function<void()>& step);

    bool FCentred = false;
};
