// The main window: components, commands, creation and closing.
#include "ui/_frm_main_Unit.h"

#include "board/BoardView.h"
#include "board/background_Unit.h"
#include "levels/LevelMenu.h"
#include "shell/Dialogs.h"
#include "shell/globals_unit.h"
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

T_frm_main::T_frm_main(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("_frm_main"));
    setWindowTitle(QStringLiteral("Cratewright v1.2"));
    // A fixed frame with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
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
    createGame();
}

T_frm_main::~T_frm_main() = default;

void T_frm_main::createActions() {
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
    act_minimize = make("act_minimize", QStringLiteral("act_minimize"), QKeySequence(Qt::Key_Escape));
    act_open = make("act_open", QStringLiteral("Open Cratewright Movements"));
    act_Save_File = make("act_Save_File", QStringLiteral("&Save Movements"));
    act_setSoundCombo = make("act_setSoundCombo", QStringLiteral("act_setSoundCombo"));
    act_sound_device_change = make("act_sound_device_change", QStringLiteral("act_sound_device_change"));
    act_music_device_change = make("act_music_device_change", QStringLiteral("act_music_device_change"));
    act_sound_volume_change = make("act_sound_volume_change", QStringLiteral("act_sound_volume_change"));
    act_music_volume_change = make("act_music_volume_change", QStringLiteral("act_music_volume_change"));
    act_set_focus_form = make("act_set_focus_form", QStringLiteral("act_set_focus_form"));

    connect(act_Refresh, &QAction::triggered, this, [this] { guarded([this] { restartLevel(); }); });
    connect(act_finish, &QAction::triggered, this, [this] { guarded([this] { confirmClose(); }); });
    connect(act_open, &QAction::triggered, this, [this] { guarded([this] { openMovements(); }); });
    connect(act_Save_File, &QAction::triggered, this, [this] { guarded([this] { saveMovements(); }); });

    act_open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    act_Save_File->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    act_finish->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
}

void T_frm_main::createComponents() {
    Image = new TImage(this);
    Image->setObjectName(QStringLiteral("Image"));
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
    lblIntro->resize(lblIntro->sizeHint());

    // The status bar lies over the playfield's bottom rows, so it is created after the image.
    dxStatusBar = new TStatusBar(this);
    dxStatusBar->setGeometry(0, kStatusBarTop, kClientWidth, TStatusBar::kHeight);

    PopUpMenu2 = new QMenu(this);
    PopUpMenu2->setObjectName(QStringLiteral("PopUpMenu2"));
    dxStatusBar->dxLevels->setMenu(PopUpMenu2);

    Timer_replay = new QTimer(this);
    Timer_replay->setObjectName(QStringLiteral("Timer_replay"));
    Timer_replay->setInterval(500);
    timer_form = new QTimer(this);
    timer_form->setObjectName(QStringLiteral("timer_form"));
    timer_form->setInterval(1200);
    connect(Timer_replay, &QTimer::timeout, this, [this] { guarded([this] { replayStep(); }); });
}

void T_frm_main::runCreationStep(const std::function<void()>& step) {
    try {
        step();
    } catch (std::exception& e) {
        ReportException(TSender(this), e);
    }
}

void T_frm_main::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (std::exception& e) {
        ReportException(TSender(this), e);
    } catch (...) {
        Exception unknown(QStringLiteral("Unknown error"));
        ReportException(TSender(this), unknown);
    }
}

void T_frm_main::createGame() {
    runCreationStep([this] { FMixer = CreateAudioMixer(); });
    runCreationStep([this] {
        m_dataDirectory = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        m_session.setDataDirectory(m_dataDirectory);
    });
    runCreationStep([this] {
        m_musicFile = musicFilePath(m_dataDirectory + QStringLiteral("music/intro.mid"));
        midi_player.FileName = m_musicFile;
        midi_player.Open();
    });
    runCreationStep([this] {
        FDevicesUpdating = false;
        act_setSoundCombo->trigger();
    });
    runCreationStep([this] {
        midi_player.Play();
        processPendingMessages();
    });
    runCreationStep([this] {
        m_finishSound = std::make_unique<TSoundBuffer>();
        m_finishSound->LoadFromFile(m_dataDirectory + QStringLiteral("sound/finish-level.wav"));
    });
    runCreationStep([this] {
        // The playfield starts empty: cream from edge to edge until the first level is drawn.
        Image->Picture = newPlayfieldSurface();
        Image->resize(kSurfaceWidth, kSurfaceHeight);
        m_boardView = new BoardView(m_session, this, Image, dxStatusBar, m_dataDirectory);
    });
    runCreationStep([this] { showPlayerDetails(); });
    runCreationStep([this] {
        m_levelMenu = new LevelMenu(PopUpMenu2, m_session);
        connect(m_levelMenu, &LevelMenu::levelChosen, this, [this](int level) { guarded([=, this] { chooseLevel(level); }); });
    });
    connect(&m_session, &GameSession::levelStarted, this, &T_frm_main::showLevel);
    connect(&m_session, &GameSession::moveCountChanged, this, &T_frm_main::showMoveCount);
    connect(&m_session, &GameSession::levelCompleted, this,
            [this](int level, const QString& nextCode) { guarded([&] { completeLevel(level, nextCode); }); });
}

void T_frm_main::setDataDirectory(const QString& directory) {
    m_session.setDataDirectory(directory);
    m_dataDirectory = m_session.dataDirectory();
}

void T_frm_main::confirmClose() {
    if (Dialogs().MessageBox(TMsgIcon::Confirmation, QStringLiteral(" Would you like to finish the game and exit?"),
                             mbYes | mbCancel) == mbYes)
        close();
}

void T_frm_main::releaseGame() {
    // The effects read their sounds while they play; silence them before the sounds go.
    stopAllSounds();
    m_finishSound.reset();
    delete m_boardView;
    m_boardView = nullptr;
}

void T_frm_main::closeEvent(QCloseEvent* event) {
    guarded([this] { releaseGame(); });
    QWidget::closeEvent(event);
}

void T_frm_main::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!FCentred) {
        FCentred = true;
        if (const QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
        }
        setFocus();
    }
}
