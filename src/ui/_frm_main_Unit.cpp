// The main window: components, commands, creation and closing.
#include "ui/_frm_main_Unit.h"

#include "board/MoveRules.h"
#include "board/background_Unit.h"
#include "shell/Dialogs.h"
#include "shell/ExceptionHandler.h"
#include "shell/Settings.h"
#include "ui/EffectLabel.h"
#include "ui/Image.h"
#include "ui/Ribbon.h"
#include "ui/StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

// Construction runs in a fixed order: the actions come first because createComponents hands
// act_open and the others to the ribbon's quick-access bar; createRibbonGroups then wires the
// ribbon, status bar, menu and timers that createComponents made; FormCreate comes last because it
// triggers actions such as act_setSoundCombo, whose handlers read the lists and sliders built in
// createRibbonGroups.
T_frm_main::T_frm_main(Settings& settings, QWidget* parent) : QWidget(parent), m_settings(settings) {
    setObjectName(QStringLiteral("_frm_main"));
    setWindowTitle(QStringLiteral("Cratewright v1.2"));
    // A fixed frame with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // With the size fixed, the children below are placed at absolute coordinates rather than by a
    // layout.
    setFixedSize(kClientWidth, kClientHeight);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240)); // the system's button face
    setPalette(pal);
    setAutoFillBackground(true);
    // The window itself takes the keys; ribbon controls give the focus back after use.
    setFocusPolicy(Qt::StrongFocus);

    createActions();
    createComponents();
    createRibbonGroups();
    FormCreate();
}

T_frm_main::~T_frm_main() = default;

void T_frm_main::createActions() {
    // Each action is owned by the window and added to it, so with Qt::WindowShortcut its key works
    // wherever the focus sits inside the window; the default empty sequence leaves an action
    // without a key.
    auto make = [this](const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    act_Refresh = make("act_Refresh", QStringLiteral("&Refresh"), QKeySequence(Qt::Key_F5));
    act_finish = make("act_finish", QStringLiteral("&Close"));
    // Escape runs this action. act_minimizeExecute changes the window state only when the sender
    // is an action whose object name is exactly "act_minimize", so the name set here must stay as
    // it is.
    act_minimize = make("act_minimize", QStringLiteral("act_minimize"), QKeySequence(Qt::Key_Escape));
    act_open = make("act_open", QStringLiteral("Open Cratewright Movements"));
    act_Save_File = make("act_Save_File", QStringLiteral("&Save Movements"));
    act_clearMap = make("act_clearMap", QStringLiteral("act_clearMap"));
    act_load_background = make("act_load_background", QStringLiteral("act_load_background"));
    act_create_levels_items = make("act_create_levels_items", QStringLiteral("act_create_levels_items"));
    act_btnlevel_change = make("act_btnlevel_change", QStringLiteral("act_btnlevel_change"));
    act_setSoundCombo = make("act_setSoundCombo", QStringLiteral("act_setSoundCombo"));
    act_sound_device_change = make("act_sound_device_change", QStringLiteral("act_sound_device_change"));
    act_music_device_change = make("act_music_device_change", QStringLiteral("act_music_device_change"));
    act_sound_volume_change = make("act_sound_volume_change", QStringLiteral("act_sound_volume_change"));
    act_music_volume_change = make("act_music_volume_change", QStringLiteral("act_music_volume_change"));
    act_set_focus_form = make("act_set_focus_form", QStringLiteral("act_set_focus_form"));

    connect(act_Refresh, &QAction::triggered, this, &T_frm_main::act_RefreshExecute);
    connect(act_finish, &QAction::triggered, this, &T_frm_main::act_finishExecute);
    connect(act_open, &QAction::triggered, this, &T_frm_main::act_openExecute);
    connect(act_Save_File, &QAction::triggered, this, &T_frm_main::act_Save_FileExecute);
    connect(act_clearMap, &QAction::triggered, this, &T_frm_main::act_clearMapExecute);
    connect(act_load_background, &QAction::triggered, this, &T_frm_main::act_load_backgroundExecute);
    connect(act_create_levels_items, &QAction::triggered, this, &T_frm_main::act_create_levels_itemsExecute);
    // Level buttons call the handler themselves with the button as sender; run as an action it
    // has no level button to act on.
    connect(act_btnlevel_change, &QAction::triggered, this, [this] { act_btnlevel_changeExecute(act_btnlevel_change); });

    // These standard icons hold only until createRibbonGroups, which runs later and sets open,
    // save and close to images from cxSmallImages.
    act_open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    act_Save_File->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    act_finish->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
}

void T_frm_main::createComponents() {
    Image = new TImage(this);
    Image->setObjectName(QStringLiteral("Image"));
    // The playfield starts at kImageTop below the ribbon; act_load_backgroundExecute later resizes
    // it to kSurfaceWidth by kSurfaceHeight.
    Image->setGeometry(0, kImageTop, 1024, 640);

    Ribbon = new TRibbon(this);
    Ribbon->setGeometry(0, 0, kClientWidth, TRibbon::kHeight);
    Ribbon->AddQuickAccessButton(QStringLiteral("dxOpen"), act_open);
    Ribbon->AddQuickAccessButton(QStringLiteral("dxSave"), act_Save_File);
    Ribbon->AddQuickAccessButton(QStringLiteral("dxBarButton4"), act_Refresh, /*captionOnly=*/true);
    Ribbon->AddQuickAccessButton(QStringLiteral("dxBarButton7"), act_finish);

    lblIntro = new TEffectLabel(QStringLiteral("PRESS F5 to START !!!"), this);
    lblIntro->setObjectName(QStringLiteral("lblIntro"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(75);
    verdana.setBold(true);
    lblIntro->setFont(verdana);
    lblIntro->SetTextColor(QColor(242, 0, 0));
    lblIntro->SetBackground(QColor(255, 255, 130), 14);
    lblIntro->SetShadowColor(QColor(255, 98, 98));
    // Thirty layers, half a pixel apart, slanting 30 degrees down to the left.
    lblIntro->SetEffect(TEffectLabel::TStyle::Fun, 30, 180 + 30, 0.5);
    lblIntro->SetMargin(10);
    // Fonts differ between systems; the banner keeps the same margin on both sides whatever font
    // stands in for Verdana.
    while (lblIntro->sizeHint().width() > kClientWidth - 2 * 59 && verdana.pixelSize() > 40) {
        verdana.setPixelSize(verdana.pixelSize() - 1);
        lblIntro->setFont(verdana);
    }
    lblIntro->move(59, 191);
    // The label is sized only after the font is settled, so its box fits the final text.
    lblIntro->resize(lblIntro->sizeHint());

    // The status bar lies over the playfield's bottom rows, so it is created after the image.
    dxStatusBar = new TStatusBar(this);
    dxStatusBar->setGeometry(0, kStatusBarTop, kClientWidth, TStatusBar::kHeight);

    PopUpMenu2 = new QMenu(this);
    PopUpMenu2->setObjectName(QStringLiteral("PopUpMenu2"));
    dxStatusBar->dxLevels->setMenu(PopUpMenu2);

    // Neither timer is started here. timer_form's 1200 ms is the delay between a use of the ribbon
    // and the focus returning to the window.
    Timer_replay = new QTimer(this);
    Timer_replay->setObjectName(QStringLiteral("Timer_replay"));
    Timer_replay->setInterval(500);
    timer_form = new QTimer(this);
    timer_form->setObjectName(QStringLiteral("timer_form"));
    timer_form->setInterval(1200);
    connect(Timer_replay, &QTimer::timeout, this, &T_frm_main::Timer_replayTimer);
}

// An exception derived from std::exception is reported and goes no further, so one failing step
// doesn't stop the steps after it. Later steps must therefore cope with whatever an earlier failed
// step left unset, as the FKeeper check before LoadSound does.
void T_frm_main::runCreationStep(const std::function<void()>& step) {
    try {
        step();
    } catch (std::exception& e) {
        reportException(this, e);
    }
}

void T_frm_main::FormCreate() {
    runCreationStep([this] {
        FStartX = 1;
        FStartY = 1;
    });
    runCreationStep([this] { FLevelCodes = decodeLevelCodes(); });
    runCreationStep([this] { FReplaying = false; });
    // The mixer must exist before act_setSoundCombo below; without one that handler returns at
    // once and leaves both lists empty.
    runCreationStep([this] { FMixer = CreateAudioMixer(); });
    runCreationStep([this] { FAppDir = QCoreApplication::applicationDirPath() + QLatin1Char('/'); });
    runCreationStep([this] {
        FMusicFile = musicFilePath(FAppDir + QStringLiteral("music/intro.mid"));
        midi_player.FileName = FMusicFile;
        midi_player.Open();
    });
    runCreationStep([this] {
        // Cleared before the refill because the line and volume handlers return while it is set,
        // and the refill itself does not clear it when it returns early for lack of a mixer.
        FDevicesUpdating = false;
        act_setSoundCombo->trigger();
    });
    runCreationStep([this] {
        midi_player.Play();
        processPendingMessages();
    });
    runCreationStep([this] {
        FFinishSound = std::make_unique<TSoundBuffer>();
        FFinishSound->LoadFromFile(FAppDir + QStringLiteral("sound/finish-level.wav"));
    });
    const std::array<QString, 4> workerFrames{
        FAppDir + QStringLiteral("texture/cwL.bmp"), FAppDir + QStringLiteral("texture/cwU.bmp"),
        FAppDir + QStringLiteral("texture/cwR.bmp"), FAppDir + QStringLiteral("texture/cwD.bmp")};
    runCreationStep([this] { act_load_background->trigger(); });
    // The worker starts at FStartX and FStartY from the first step, offset by the image's
    // position. It is stacked under the status bar so the bar stays on top. Capturing workerFrames
    // by reference works because runCreationStep runs the step before it returns.
    runCreationStep([this, &workerFrames] {
        FKeeper = std::make_unique<TCratewright>(this, workerFrames, FStartX, FStartY, Image->x(), Image->y(),
                                                 MakeRGB(255, 0, 255));
        FKeeper->stackUnder(dxStatusBar);
    });
    runCreationStep([this] {
        if (FKeeper) FKeeper->LoadSound(FAppDir + QStringLiteral("sound/steps.wav"));
    });
    runCreationStep([this] { FBoxes.clear(); });
    runCreationStep([this] { FLevel = 1; });
    runCreationStep([this] { showPlayerDetails(); });
    runCreationStep([this] { act_create_levels_items->trigger(); });
    runCreationStep([this] { FInputLocked = true; });
}

// close() leads to closeEvent and so to FormClose; Cancel leaves the game running.
void T_frm_main::act_finishExecute() {
    if (Dialogs().MessageBox(TMsgIcon::Confirmation, QStringLiteral(" Would you like to finish the game and exit?"),
                             mbYes | mbCancel) == mbYes)
        close();
}

void T_frm_main::act_load_backgroundExecute() {
    // The new surface replaces the old one; the previous level's walls and crosses go with it.
    Image->Picture = newPlayfieldSurface();
    Image->resize(kSurfaceWidth, kSurfaceHeight);
    // FPixels points into the current picture's pixel data, so it is read again after every
    // replacement rather than kept from the old surface.
    FPixels = Image->Picture.bits();
    Image->update();
}

void T_frm_main::FormClose() {
    // The effects read their sounds while they play; silence them before the sounds go.
    stopAllSounds();
    FFinishSound.reset();
    FBoxes.clear();
    // The worker, which holds the step sound loaded in FormCreate, is released after the sounds
    // are stopped.
    FKeeper.reset();
}

// FormClose runs for every close, including the one after the confirmation in act_finishExecute;
// the base handler then accepts the event.
void T_frm_main::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void T_frm_main::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FCentred limits centring and the first setFocus to the first show, so a restore from
    // minimised does not move the window. Example: a frame of 1030 by 800 on an available area of
    // 1920 by 1040 at the origin gives a centre of (959, 519) and a position of (444, 119).
    if (!FCentred) {
        FCentred = true;
        if (const QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
        }
        // The window takes the keyboard at once, so its shortcuts and keys work without a first
        // click.
        setFocus();
    }
}
