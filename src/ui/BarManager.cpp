// The bar manager's item clicks.
#include "ui/BarManager.h"

#include <QAbstractButton>

BarManager::BarManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MainManager"));
}

void BarManager::addItem(QAbstractButton* button) {
    // The manager is the connection's context, so the connection ends when the manager is
    // destroyed; adding one button twice reports each of its clicks twice.
    connect(button, &QAbstractButton::clicked, this, [this, button] { reportClick(button); });
}

void BarManager::reportClick(QObject* item) {
    emit itemClicked(this, item);
}
