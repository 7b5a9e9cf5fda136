// The bar manager of the main window: it knows the clickable items of the ribbon and the status bar
// and tells whenever one of them is clicked.
#pragma once

#include <QObject>

class QAbstractButton;

class BarManager : public QObject {
    Q_OBJECT
  public:
    explicit BarManager(QObject* parent = nullptr);

    // The manager reports every click of button.
    void addItem(QAbstractButton* button);
    // For items that are no buttons: they report their clicks here.
    void reportClick(QObject* item);

  signals:
    void itemClicked(QObject* sender, QObject* item);
};
