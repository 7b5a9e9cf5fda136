// FocusKeeper: the focus timer of the main window.
#include "ui/FocusKeeper.h"

#include "shell/Guarded.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

FocusKeeper::FocusKeeper(QWidget* window) : QObject(window), m_window(window), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("FocusKeeper"));
    m_timer->setObjectName(QStringLiteral("timer_form"));
    m_timer->setInterval(1200);
    // A coarse timer may run out a little before its interval is over; the end of a wait compares
    // the time since the last keystroke with the interval, so it must not come early.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { guarded(this, [this] { waitEnded(); }); });
    m_window->setFocusPolicy(Qt::TabFocus);
}

void FocusKeeper::restart() {
    // Starting a running timer begins its count anew.
    m_timer->stop();
    m_timer->start();
}

void FocusKeeper::handBack() {
    m_timer->stop();
    QWidget* active = m_window->focusWidget();
    if (active != nullptr && active != m_window) m_window->setFocus(Qt::OtherFocusReason);
}

void FocusKeeper::watchTyping(QWidget* field) {
    field->installEventFilter(this);
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    guarded(this, [this, watched, event] {
        if (event->type() != QEvent::KeyPress || !m_timer->isActive()) return;
        // The player is typing: the wait that the last use of the ribbon began starts over.
        m_typedIn = qobject_cast<QWidget*>(watched);
        m_sinceKeystroke.start();
        m_timer->stop();
        m_timer->start();
    });
    // The keystroke goes on to the field.
    return false;
}

void FocusKeeper::waitEnded() {
    // Each keystroke starts the count anew, so a wait that runs its course ends a whole interval
    // after the last keystroke and this check lets it through. The check stands on its own all the
    // same, whoever else starts the timer: a field typed in less than an interval ago keeps the
    // keyboard and the wait goes on, rather than the player's next letters going to the board.
    const bool typedThisInterval = m_typedIn != nullptr && m_window->focusWidget() == m_typedIn &&
                                   m_sinceKeystroke.isValid() &&
                                   m_sinceKeystroke.elapsed() < m_timer->interval();
    if (typedThisInterval) {
        m_timer->start();
        return;
    }
    handBack();
}
