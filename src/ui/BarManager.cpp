// The bar manager's item clicks.
#include "ui/BarManager.h"

#include <QAbstractButton>

TBarManager::TBarManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MainManager"));
}

void TBarManager::AddItem(QAbstractButton* button) {
    connect(button, &QAbstractButton::clicked, this, [this, button] { ItemClicked(button); });
}

void TBarManager::ItemClicked(QObject* item) {
    emit ClickItem(this, item);
}
