// The main window's game: keys, level start, the level menu, movement files, replay and level
// completion, all handed to the game session and shown from what it reports.
#include "ui/MainWindow.h"

#include "board/BoardView.h"
#include "board/PlayfieldSurface.h"
#include "levels/LevelMenu.h"
#include "sharing/VictoryDialog.h"
#include "shell/Dialogs.h"
#include "shell/Exception.h"
#include "shell/ExceptionHandler.h"
#include "shell/Guarded.h"
#include "shell/Settings.h"
#include "ui/EffectLabel.h"
#include "ui/SettingsRibbon.h"
#include "ui/StatusBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace {

// The key code that X11 and Wayland report for the physical C key: the kernel's code for it (46)
// plus the 8 that X adds to every key code. Both platforms hand it to Qt as the native scan code.
constexpr quint32 kFinishKeyScanCode = 54;

// The game's key for a key of the keyboard; none for every key the game does not answer.
std::optional<GameKey> gameKey(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Left:
        return GameKey::Left;
    case Qt::Key_Up:
        return GameKey::Up;
    case Qt::Key_Right:
        return GameKey::Right;
    case Qt::Key_Down:
        return GameKey::Down;
    case Qt::Key_C:
        return GameKey::Finish;
    default:
        break;
    }
    // Under a layout with Latin letters the letter decides, wherever the layout puts it: the key
    // that writes "c" finishes the level, and the key in C's place that writes another Latin letter
    // (a "j" in Dvorak) does not. A layout without Latin letters (Russian, Greek, Hebrew) has no key
    // that writes "c", so there the key in C's place finishes the level, as the letter keys of such
    // layouts always stood for the Latin letter of their place. Events made up without a native key
    // carry the scan code 0 and never match.
    const bool latinLetter = event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z;
    if (!latinLetter && event.nativeScanCode() == kFinishKeyScanCode) return GameKey::Finish;
    return std::nullopt;
}

} // namespace

void MainWindow::processPendingMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void MainWindow::showMoveCount(int count) {
    m_statusBar->setMoveCount(count);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Ctrl+C copies the moves (its shortcut normally takes it first); it never finishes the level.
    if (event->matches(QKeySequence::Copy)) {
        guarded(this, [this] { copyMoves(); });
        return;
    }
    const std::optional<GameKey> key = gameKey(*event);
    if (!key) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Held modifiers are not looked at: Shift or Ctrl with an arrow moves like the bare arrow.
    guarded(this, [this, key] { m_session.press(*key); });
}

void MainWindow::restartLevel() {
    if (!m_intro->isHidden()) m_intro->hide();
    processPendingMessages();
    // A player that is closed (its last piece failed to open) has nothing to stop; that is no
    // reason to refuse the player a level.
    try {
        if (m_music.isOpen()) m_music.stop();
        m_music.close();
    } catch (std::exception& e) {
        reportException(this, e);
    }
    processPendingMessages();
    // A level whose piece is missing or unplayable is played in silence; the error is logged.
    try {
        // A collection may have more levels than the game has pieces: they take turns.
        const int piece = (m_session.level() - 1) % kLastLevel + 1;
        m_musicFile = musicFilePath(levelMusicFile(m_dataDirectory, piece));
        m_music.fileName = m_musicFile;
        m_music.open();
        m_music.play();
    } catch (std::exception& e) {
        reportException(this, e);
    }
    processPendingMessages();
    try {
        m_session.startLevel();
    } catch (std::exception& e) {
        // The level is in play on an empty board; the player may restart it or pick another.
        reportException(this, e);
        activeDialogs().messageBox(MessageIcon::Information,
                                   QStringLiteral("Unexpected error: ") + errorText(e), OkButton);
    }
}

void MainWindow::showLevel(int level) {
    if (const LevelCollection* collection = m_session.collection()) {
        setWindowTitle(QStringLiteral("Cratewright v1.2 - %1 - %2")
                           .arg(collection->title,
                                collection->levels[static_cast<size_t>(level - 1)].displayTitle(level)));
        m_settings.setCollection(m_settings.collectionFile(), level);
    } else {
        setWindowTitle(QStringLiteral("Cratewright v1.2 - level ") + QString::number(level));
    }
    m_statusBar->levelButton()->setText(levelCaption(level));
}

void MainWindow::chooseLevel(int level) {
    if (!m_session.isUnlocked(level)) {
        const auto typed = activeDialogs().inputBox(QStringLiteral("Changing Level"),
                                                    QStringLiteral("Enter level code"), QString());
        if (typed) m_session.unlockWithCode(level, *typed);
    }
    if (m_session.chooseLevel(level))
        restartLevel();
    else
        m_levelMenu->showCurrentLevel();
}

void MainWindow::saveMovements() {
    const auto path =
        activeDialogs().saveFileName(QStringLiteral("Cratewright Movements (*.cwm)"), QStringLiteral("cwm"));
    if (!path) return;
    try {
        m_session.saveRecording(*path);
    } catch (std::exception& e) {
        // The player must not believe the solution is on disk: the box names the file and why.
        reportException(this, e);
        activeDialogs().messageBox(MessageIcon::Error, errorText(e), OkButton);
    }
}

void MainWindow::openMovements() {
    const auto path =
        activeDialogs().openFileName(QStringLiteral("cratewright movements (*.cwm)"), QStringLiteral("cwm"));
    if (!path) return;
    try {
        m_session.openRecording(*path);
    } catch (std::exception& e) {
        // The recording in play stays as it was and no replay starts.
        reportException(this, e);
        activeDialogs().messageBox(MessageIcon::Error, errorText(e), OkButton);
        return;
    }
    m_replayTimer->start();
}

void MainWindow::replayStep() {
    if (!m_session.replayStep()) {
        m_replayTimer->stop();
        return;
    }
    // Paints and keys typed by the player run between two replayed keys.
    processPendingMessages();
}

void MainWindow::undoMove() {
    // Undo during a replay ends it: the session drops the keys not yet played, and the timer
    // stops so the board is the player's again at once.
    m_replayTimer->stop();
    m_session.undo();
}

void MainWindow::redoMove() {
    m_session.redo();
}

void MainWindow::askForHint() {
    // The session drops the keys a replay has not played yet; the timer stops with them.
    m_replayTimer->stop();
    m_session.askForHint();
}

void MainWindow::completeLevel(int level, const QString& nextCode) {
    // A closed player (its piece could not be opened) has no music to stop.
    if (m_music.isOpen()) m_music.stop();
    processPendingMessages();
    if (m_finishSound) m_finishSound->play();
    try {
        // The nick and e-mail boxes and the settings hold the same values after every change.
        const QString nick = m_settings.nick();
        const QString email = m_settings.email();
        static const MovementRecording kNoRecording;
        const MovementRecording* recording = m_session.recording();
        const auto victory = std::make_unique<VictoryDialog>(
            this, QStringLiteral("Victory Dialog"), zeroPadded(level, 3),
            zeroPadded(m_session.moveCount(), 6), nick, email, recording ? *recording : kNoRecording);
        victory->useSettings(m_settings);
        if (m_session.inCollection()) {
            victory->setNextLevelCode(QString());
            victory->offerSharing(false);
        } else {
            victory->setNextLevelCode(level < kLastLevel ? nextCode : QStringLiteral("No more levels"));
        }
        victory->setColorScheme(m_settingsRibbon->colorSchemeName());
        victory->setAwardBackground(m_settingsRibbon->paneColor());
        victory->exec();
    } catch (std::exception& e) {
        // The level stays finished on the board; the player can restart it or pick another.
        reportException(this, e);
        return;
    }
    stopAllSounds();
    if (m_session.advanceLevel()) {
        if (const LevelCollection* collection = m_session.collection())
            activeDialogs().messageBox(
                MessageIcon::Information,
                QStringLiteral("You have finished every level of \"%1\".").arg(collection->title), OkButton);
        else
            winGame();
    }
    restartLevel();
}

void MainWindow::winGame() {
    // A finishing sound that cannot be read is logged; the game goes on to level 1 regardless.
    try {
        m_finishSound->loadFromFile(m_dataDirectory + QStringLiteral("sound/finish-game.wav"));
        m_finishSound->play();
    } catch (std::exception& e) {
        reportException(this, e);
    }
    activeDialogs().messageBox(MessageIcon::Information,
                               QStringLiteral("CONGRATULATION!\r\nYOU WON THE GAME"), OkButton);
    stopAllSounds();
    try {
        m_finishSound->loadFromFile(m_dataDirectory + QStringLiteral("sound/finish-level.wav"));
    } catch (std::exception& e) {
        reportException(this, e);
    }
}
