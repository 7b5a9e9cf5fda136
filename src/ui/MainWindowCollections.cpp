// The main window's collections: levels opened or pasted from elsewhere, solutions in letters, the
// way back to the game's own levels, and the collection remembered from one run to the next.
#include "ui/MainWindow.h"

#include "levels/LevelCollection.h"
#include "recordings/Lurd.h"
#include "shell/Dialogs.h"
#include "shell/Exception.h"
#include "shell/ExceptionHandler.h"
#include "shell/Settings.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

void MainWindow::openLevels() {
    const auto path = activeDialogs().openFileName(
        QStringLiteral("Levels (*.xsb *.sok *.txt);;All files (*)"), QStringLiteral("xsb"));
    if (!path) return;
    LevelCollection collection;
    try {
        collection = readLevelCollection(*path);
    } catch (std::exception& e) {
        reportException(this, e);
        activeDialogs().messageBox(MessageIcon::Error, errorText(e), OkButton);
        return;
    }
    playCollection(std::move(collection), *path, 1);
}

void MainWindow::playCollection(LevelCollection collection, const QString& file, int level) {
    m_replayTimer->stop();
    m_session.openCollection(std::move(collection), level);
    // Pasted levels have no file to open again, so they are not remembered.
    m_settings.setCollection(file, m_session.level());
    restartLevel();
}

void MainWindow::paste() {
    const QString text = QGuiApplication::clipboard()->text();
    LevelCollection pasted = parseLevelCollection(text.toUtf8(), QStringLiteral("Pasted levels"));
    if (!pasted.levels.empty()) {
        playCollection(std::move(pasted), QString(), 1);
        return;
    }
    if (const std::optional<QByteArray> moves = tryMovementFromLurd(text)) {
        if (m_session.inputLocked()) {
            activeDialogs().messageBox(MessageIcon::Information,
                                       QStringLiteral("Start a level with F5 before pasting its solution."),
                                       OkButton);
            return;
        }
        // Replayed like a movement file: from where the worker stands, two moves a second.
        m_session.openMoves(*moves);
        m_replayTimer->start();
        return;
    }
    activeDialogs().messageBox(MessageIcon::Information,
                               QStringLiteral("The clipboard holds no levels and no solution in letters "
                                              "(l, u, r, d for walks, L, U, R, D for pushes)."),
                               OkButton);
}

void MainWindow::copyMoves() {
    const MovementRecording* recording = m_session.recording();
    if (!recording) return;
    // During a replay only the moves already played lead to where the worker stands.
    const QByteArray played = recording->bytes().left(recording->position());
    QGuiApplication::clipboard()->setText(lurdFromMovement(m_session.levelStart(), played));
}

void MainWindow::showOwnLevels() {
    if (!m_session.inCollection()) return;
    m_replayTimer->stop();
    m_session.closeCollection();
    m_settings.setCollection(QString(), 0);
    restartLevel();
}

void MainWindow::reopenLastCollection() {
    const QString file = m_settings.collectionFile();
    if (file.isEmpty()) return;
    try {
        // The level waits for F5 like the game's own first level.
        m_session.openCollection(readLevelCollection(file), m_settings.collectionLevel());
    } catch (std::exception& e) {
        // A collection that has gone away since is no reason to stop; the game's own levels are there.
        reportException(this, e);
        m_settings.setCollection(QString(), 0);
    }
}
