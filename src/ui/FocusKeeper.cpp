// FocusKeeper: the focus timer of the main window.
#include "ui/FocusKeeper.h"

#include <QTimer>
#include <QWidget>

FocusKeeper::FocusKeeper(QWidget* window) : QObject(window), m_window(window), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("FocusKeeper"));
    m_timer->setObjectName(QStringLiteral("timer_form"));
    m_timer->setInterval(1200);
    connect(m_timer, &QTimer::timeout, this, &FocusKeeper::handBack);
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
