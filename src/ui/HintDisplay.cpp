// HintDisplay: what the hint key is doing, in the status bar, and Esc stopping a search.
#include "ui/HintDisplay.h"

#include "shell/Guarded.h"
#include "ui/StatusBar.h"

#include <QAction>

// The bar and both actions are only used here, not owned. Every change of the session's hint
// status is shown as it comes, and the stop action is passed on to the session as a cancelled
// search.
HintDisplay::HintDisplay(GameSession& session, StatusBar* statusBar, QAction* stopAction,
                         QAction* minimizeAction, QObject* parent)
    : QObject(parent), m_session(session), m_statusBar(statusBar), m_stopAction(stopAction),
      m_minimizeAction(minimizeAction) {
    connect(&session, &GameSession::hintChanged, this,
            [this](GameSession::HintStatus status) { guarded(this, [this, status] { show(status); }); });
    connect(stopAction, &QAction::triggered, this,
            [this] { guarded(this, [this] { m_session.cancelHintSearch(); }); });
    // The current status is shown at once, so Esc already sits on the right action before the
    // session signals its first change.
    show(session.hintStatus());
}

QString HintDisplay::text(GameSession::HintStatus status, Direction direction) {
    using Status = GameSession::HintStatus;
    switch (status) {
    case Status::None:
        break;
    case Status::Searching:
        return QStringLiteral("Looking for a hint… (Esc stops)");
    case Status::Shown: {
        // The names stand in the order left, up, right, down and are read by the direction's
        // integer value, so a direction whose value is 2 reads "right".
        const char* const ways[] = {"left", "up", "right", "down"};
        return QStringLiteral("Hint: push the marked crate %1. Press H to make the push")
            .arg(QLatin1String(ways[static_cast<int>(direction)]));
    }
    case Status::Lost:
        return QStringLiteral("No solution from here: undo (Ctrl+Z) or restart (F5)");
    case Status::NotFoundInTime:
        return QStringLiteral("No hint found in time");
    }
    // Reached for None, and for any value that none of the cases names; the empty text then goes
    // to the bar.
    return {};
}

void HintDisplay::show(GameSession::HintStatus status) {
    const bool searching = status == GameSession::HintStatus::Searching;
    // Only one of the two holds Esc at a time, so the key is never ambiguous.
    m_minimizeAction->setEnabled(!searching);
    m_stopAction->setEnabled(searching);
    // The direction comes from the session's current hint whatever the status, but text uses it
    // only when the status is Shown.
    m_statusBar->setHintText(text(status, m_session.hint().direction));
}
