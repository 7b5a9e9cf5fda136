// The main window: its parts, commands, creation and closing.
#include "ui/MainWindow.h"

#include "audio/AudioMixer.h"
#include "board/BoardView.h"
#include "board/PlayfieldSurface.h"
#include "levels/LevelMenu.h"
#include "shell/AppPaths.h"
#include "shell/Dialogs.h"
#include "shell/Exception.h"
#include "shell/ExceptionHandler.h"
#include "shell/Guarded.h"
#include "shell/Settings.h"
#include "ui/EffectLabel.h"
#include "ui/FocusKeeper.h"
#include "ui/HintDisplay.h"
#include "ui/MixerLines.h"
#include "ui/PlayerDetails.h"
#include "ui/PlayfieldImage.h"
#include "ui/Ribbon.h"
#include "ui/RibbonEdits.h"
#include "ui/SettingsRibbon.h"
#include "ui/StatusBar.h"
#include "ui/StuckWarning.h"
#include "ui/WindowMinimizer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

MainWindow::MainWindow(Settings& settings, QWidget* parent) : QWidget(parent), m_settings(settings) {
    setObjectName(QStringLiteral("_frm_main"));
    setWindowTitle(QStringLiteral("Cratewright v1.2"));
    // A fixed frame with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Every child below is placed at a fixed position inside this client size.
    setFixedSize(kClientWidth, kClientHeight);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240)); // the system's button face
    setPalette(pal);
    // Needed so that the window colour set above fills the window's background.
    setAutoFillBackground(true);
    // The window itself takes the keys; ribbon controls give the focus back after use.
    setFocusPolicy(Qt::StrongFocus);

    // The order matters. The ribbon parts take the actions and the components, and createGame
    // needs the playfield, the status bar and the level popup.
    createActions();
    createComponents();
    createRibbonParts();
    // The installed icon theme's picture when there is one, else the same picture built in (the
    // ribbon has made its pictures available by now).
    QIcon builtIn;
    for (const char* name : {"app.png", "app@2x.png", "app@3x.png"})
        builtIn.addFile(QStringLiteral(":/images/ribbon/") + QLatin1String(name));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("cratewright"), builtIn));
    createGame();
}

MainWindow::~MainWindow() = default;

void MainWindow::createActions() {
    // Every action is added to the window with a window shortcut context, so its keys work
    // whichever child has the focus while the window is active.
    auto make = [this](const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    m_restartAction = make("act_Refresh", QStringLiteral("&Refresh"), QKeySequence(Qt::Key_F5));
    m_closeAction = make("act_finish", QStringLiteral("&Close"));
    m_minimizeAction = make("act_minimize", QStringLiteral("act_minimize"), QKeySequence(Qt::Key_Escape));
    m_openAction = make("act_open", QStringLiteral("Open Cratewright Movements"));
    m_saveAction = make("act_Save_File", QStringLiteral("&Save Movements"));
    m_undoAction = make("act_undo", QStringLiteral("Undo"));
    m_undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::Key_Backspace)});
    m_undoAction->setToolTip(QStringLiteral("Undo (Ctrl+Z)"));
    m_redoAction = make("act_redo", QStringLiteral("Redo"));
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_redoAction->setToolTip(QStringLiteral("Redo (Ctrl+Y)"));
    m_hintAction = make("act_hint", QStringLiteral("Hint"), QKeySequence(Qt::Key_H));
    m_hintAction->setToolTip(QStringLiteral("Hint (H): shows the next push; H again makes it"));
    // Esc belongs to this action only while the solver is at work (see HintDisplay).
    m_stopHintAction =
        make("act_stop_hint", QStringLiteral("Stop Looking for a Hint"), QKeySequence(Qt::Key_Escape));
    m_stopHintAction->setEnabled(false);
    m_openLevelsAction = make("act_open_levels", QStringLiteral("Open Levels"));
    m_openLevelsAction->setToolTip(QStringLiteral("Open Levels: a collection of levels (.xsb, .sok, .txt)"));
    m_ownLevelsAction = make("act_own_levels", QStringLiteral("Cratewright's Levels"));
    m_ownLevelsAction->setToolTip(QStringLiteral("Back to Cratewright's own levels"));
    // It is enabled only while the session is in a collection; createGame keeps this in step
    // through collectionChanged.
    m_ownLevelsAction->setEnabled(false);
    m_pasteAction =
        make("act_paste", QStringLiteral("Paste Levels or Solution"), QKeySequence(Qt::CTRL | Qt::Key_V));
    m_copyAction = make("act_copy", QStringLiteral("Copy Moves"), QKeySequence(Qt::CTRL | Qt::Key_C));
    // Nothing can be undone or redone until the player has moved.
    m_undoAction->setEnabled(false);
    m_redoAction->setEnabled(false);

    // Each command runs inside guarded with the window, as do the other signal handlers of the
    // window.
    connect(m_restartAction, &QAction::triggered, this,
            [this] { guarded(this, [this] { restartLevel(); }); });
    connect(m_closeAction, &QAction::triggered, this, [this] { guarded(this, [this] { confirmClose(); }); });
    connect(m_openAction, &QAction::triggered, this, [this] { guarded(this, [this] { openMovements(); }); });
    connect(m_saveAction, &QAction::triggered, this, [this] { guarded(this, [this] { saveMovements(); }); });
    connect(m_undoAction, &QAction::triggered, this, [this] { guarded(this, [this] { undoMove(); }); });
    connect(m_redoAction, &QAction::triggered, this, [this] { guarded(this, [this] { redoMove(); }); });
    connect(m_hintAction, &QAction::triggered, this, [this] { guarded(this, [this] { askForHint(); }); });
    connect(m_openLevelsAction, &QAction::triggered, this,
            [this] { guarded(this, [this] { openLevels(); }); });
    connect(m_ownLevelsAction, &QAction::triggered, this,
            [this] { guarded(this, [this] { showOwnLevels(); }); });
    connect(m_pasteAction, &QAction::triggered, this, [this] { guarded(this, [this] { paste(); }); });
    connect(m_copyAction, &QAction::triggered, this, [this] { guarded(this, [this] { copyMoves(); }); });

    m_openAction->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_saveAction->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_closeAction->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
}

void MainWindow::createComponents() {
    // The playfield lies below the ribbon at kImageTop and is exactly the size of the surface.
    m_playfield = new PlayfieldImage(this);
    m_playfield->setObjectName(QStringLiteral("Image"));
    m_playfield->setGeometry(0, kImageTop, kSurfaceWidth, kSurfaceHeight);

    m_ribbon = new Ribbon(this);
    m_ribbon->setGeometry(0, 0, kClientWidth, Ribbon::kHeight);
    m_ribbon->addQuickAccessButton(QStringLiteral("dxOpen"), m_openAction);
    m_ribbon->addQuickAccessButton(QStringLiteral("dxSave"), m_saveAction);
    m_ribbon->addQuickAccessButton(QStringLiteral("dxBarButton4"), m_restartAction, /*captionOnly=*/true);
    m_ribbon->addQuickAccessButton(QStringLiteral("dxBarButton7"), m_closeAction);
    m_ribbon->addQuickAccessButton(QStringLiteral("dxUndo"), m_undoAction);
    m_ribbon->addQuickAccessButton(QStringLiteral("dxRedo"), m_redoAction);
    m_ribbon->addQuickAccessButton(QStringLiteral("dxHint"), m_hintAction);
    m_ribbon->addQuickAccessButton(QStringLiteral("dxOpenLevels"), m_openLevelsAction);
    m_ribbon->addQuickAccessButton(QStringLiteral("dxOwnLevels"), m_ownLevelsAction);

    m_intro = new EffectLabel(QStringLiteral("PRESS F5 to START !!!"), this);
    m_intro->setObjectName(QStringLiteral("lblIntro"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(75);
    verdana.setBold(true);
    m_intro->setFont(verdana);
    m_intro->setTextColor(QColor(242, 0, 0));
    m_intro->setBackground(QColor(255, 255, 130), 14);
    m_intro->setShadowColor(QColor(255, 98, 98));
    // Thirty layers, half a pixel apart, slanting 30 degrees down to the left.
    m_intro->setEffect(EffectLabel::Style::Fun, 30, 180 + 30, 0.5);
    m_intro->setMargin(10);
    // Fonts differ between systems; the banner keeps the same margin on both sides whatever font
    // stands in for Verdana.
    while (m_intro->sizeHint().width() > kClientWidth - 2 * 59 && verdana.pixelSize() > 40) {
        verdana.setPixelSize(verdana.pixelSize() - 1);
        m_intro->setFont(verdana);
    }
    m_intro->move(59, 191);
    // The resize comes after the font is final, so the banner takes the size of the last font
    // tried.
    m_intro->resize(m_intro->sizeHint());

    // The status bar lies over the playfield's bottom rows, so it is created after the image.
    m_statusBar = new StatusBar(this);
    m_statusBar->setGeometry(0, kStatusBarTop, kClientWidth, StatusBar::kHeight);

    m_levelPopup = new QMenu(this);
    m_levelPopup->setObjectName(QStringLiteral("PopUpMenu2"));
    m_statusBar->levelButton()->setMenu(m_levelPopup);

    m_replayTimer = new QTimer(this);
    m_replayTimer->setObjectName(QStringLiteral("Timer_replay"));
    // Each timeout replays one step, every half second, for as long as the timer runs.
    m_replayTimer->setInterval(500);
    connect(m_replayTimer, &QTimer::timeout, this, [this] { guarded(this, [this] { replayStep(); }); });
}

void MainWindow::createRibbonParts() {
    // The settings ribbon receives the actions, so its items trigger the same commands as the
    // quick access buttons and shortcuts.
    m_settingsRibbon =
        new SettingsRibbon(this, m_ribbon, m_statusBar, m_levelPopup,
                           {m_openAction, m_saveAction, m_restartAction, m_closeAction, m_undoAction,
                            m_redoAction, m_hintAction, m_openLevelsAction, m_ownLevelsAction});
    // The keeper's parent is the window, which is why no pointer to it is kept here.
    auto* focusKeeper = new FocusKeeper(this);
    connect(m_settingsRibbon, &SettingsRibbon::itemUsed, focusKeeper,
            [this, focusKeeper] { guarded(this, [focusKeeper] { focusKeeper->restart(); }); });
    // A click on the board means the player is back to playing: the arrows move the worker at once,
    // whichever field or slider had the keyboard.
    connect(m_playfield, &PlayfieldImage::pressed, focusKeeper,
            [this, focusKeeper] { guarded(this, [focusKeeper] { focusKeeper->handBack(); }); });
    // Typing in these keeps the keyboard in them while the player is at it.
    focusKeeper->watchTyping(m_settingsRibbon->nickEdit());
    focusKeeper->watchTyping(m_settingsRibbon->emailEdit());
    focusKeeper->watchTyping(m_settingsRibbon->musicList());
    new WindowMinimizer(this, m_minimizeAction, m_music);
    new PlayerDetails(m_settingsRibbon->nickEdit(), m_settingsRibbon->emailEdit(), m_settings, this);
    // A mixer that cannot be opened is reported; the lists then stay empty and the sliders act on nothing.
    std::unique_ptr<AudioMixer> mixer;
    // If creating the mixer throws, the exception is reported and mixer stays empty. MixerLines
    // then takes ownership of an empty pointer.
    runCreationStep([&mixer] { mixer = createAudioMixer(); });
    auto* mixerLines = new MixerLines(m_settingsRibbon->effectsSlider(), m_settingsRibbon->effectsList(),
                                      m_settingsRibbon->musicSlider(), m_settingsRibbon->musicList(),
                                      std::move(mixer), m_settings, this);
    mixerLines->fillLists();
}

void MainWindow::createGame() {
    // Each step is wrapped on its own, so a step that throws is reported and the later steps still
    // run. For example, a finish sound that fails to load still leaves the board to be created.
    runCreationStep([this] { setDataDirectory(appPaths().dataDirectory); });
    runCreationStep([this] {
        // Every piece of the game loops, the intro's as well: a long level, or a player who lingers
        // on the intro, should not fall silent after a minute or two.
        m_music.setLooping(true);
        // This path depends on m_dataDirectory having been set by the step above.
        m_musicFile = musicFilePath(m_dataDirectory + QStringLiteral("music/intro.mid"));
        m_music.fileName = m_musicFile;
        m_music.open();
    });
    runCreationStep([this] {
        m_music.play();
        processPendingMessages();
    });
    runCreationStep([this] {
        m_finishSound = std::make_unique<SoundBuffer>();
        m_finishSound->loadFromFile(m_dataDirectory + QStringLiteral("sound/finish-level.wav"));
    });
    runCreationStep([this] {
        // The playfield starts empty: cream from edge to edge until the first level is drawn.
        m_playfield->setPicture(newPlayfieldSurface());
        // The board view is created after the playfield has its surface. releaseGame deletes it.
        m_boardView = new BoardView(m_session, this, m_playfield, m_statusBar, m_dataDirectory);
    });
    runCreationStep([this] { new StuckWarning(m_session, m_statusBar, this); });
    runCreationStep(
        [this] { new HintDisplay(m_session, m_statusBar, m_stopHintAction, m_minimizeAction, this); });
    runCreationStep([this] {
        m_levelMenu = new LevelMenu(m_levelPopup, m_session);
        connect(m_levelMenu, &LevelMenu::levelChosen, this,
                [this](int level) { guarded(this, [this, level] { chooseLevel(level); }); });
    });
    connect(&m_session, &GameSession::levelStarted, this, &MainWindow::showLevel);
    connect(&m_session, &GameSession::collectionChanged, this,
            [this] { guarded(this, [this] { m_ownLevelsAction->setEnabled(m_session.inCollection()); }); });
    // The last collection is reopened only after the level menu and the collectionChanged handler
    // exist, so both reflect the collection that was reopened.
    runCreationStep([this] { reopenLastCollection(); });
    connect(&m_session, &GameSession::moveCountChanged, this, &MainWindow::showMoveCount);
    connect(&m_session, &GameSession::undoAvailabilityChanged, this, [this](bool canUndo, bool canRedo) {
        guarded(this, [this, canUndo, canRedo] {
            m_undoAction->setEnabled(canUndo);
            m_redoAction->setEnabled(canRedo);
        });
    });
    connect(&m_session, &GameSession::levelCompleted, this, [this](int level, const QString& nextCode) {
        guarded(this, [this, level, &nextCode] { completeLevel(level, nextCode); });
    });
}

// Only std::exception and classes derived from it are caught and reported; anything else thrown
// goes on to the caller.
void MainWindow::runCreationStep(const std::function<void()>& step) {
    try {
        step();
    } catch (std::exception& e) {
        reportException(this, e);
    }
}

void MainWindow::setDataDirectory(const QString& directory) {
    m_session.setDataDirectory(directory);
    // The directory is read back from the session, so the window uses the form the session kept
    // rather than the argument.
    m_dataDirectory = m_session.dataDirectory();
}

// Only Yes closes the window. Cancel, or dismissing the box, leaves the game running. close goes
// through closeEvent, which releases the game.
void MainWindow::confirmClose() {
    if (activeDialogs().messageBox(MessageIcon::Confirmation,
                                   QStringLiteral(" Would you like to finish the game and exit?"),
                                   YesButton | CancelButton) == YesButton)
        close();
}

void MainWindow::releaseGame() {
    // The effects read their sounds while they play; silence them before the sounds go.
    stopAllSounds();
    // The finish sound is freed only after stopAllSounds, so no effect is still reading it.
    m_finishSound.reset();
    delete m_boardView;
    // Set to null so that a later release finds nothing left to delete.
    m_boardView = nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    guarded(this, [this] { releaseGame(); });
    // The base handler accepts the event, so the window closes once the game is released.
    QWidget::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window is centred only on its first showing, so it keeps its position when it is
    // restored after minimising.
    if (!m_centred) {
        m_centred = true;
        if (const QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            // frameGeometry includes the title bar and borders, so the whole framed window is
            // centred in the screen's available area.
            move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
        }
        // The window takes the keyboard at start, so the arrow keys reach the game without a click
        // first.
        setFocus();
    }
}
