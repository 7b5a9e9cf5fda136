// StuckWarning: the status bar's warning while the game session knows the level is lost.
#include "ui/StuckWarning.h"

#include "levels/GameSession.h"
#include "shell/Guarded.h"
#include "ui/StatusBar.h"

StuckWarning::StuckWarning(const GameSession& session, StatusBar* statusBar, QObject* parent)
    : QObject(parent), m_statusBar(statusBar) {
    connect(&session, &GameSession::stuckCratesChanged, this,
            [this](const QList<int>& crates) { guarded(this, [this, &crates] { show(crates); }); });
    show(session.stuckCrates());
}

void StuckWarning::show(const QList<int>& crates) {
    m_statusBar->setStuckWarning(!crates.isEmpty());
}
