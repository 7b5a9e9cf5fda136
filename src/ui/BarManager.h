// The bar manager of the main window: it knows the clickable items of the ribbon and the status bar
// and raises ClickItem whenever one of them is clicked.
#pragma once

#include <QObject>

class QAbstractButton;

class TBarManager : public QObject {
    Q_OBJECT
  public:
    explicit TBarManager(QObject* parent = nullptr);

    // The manager reports every click of button.
    void AddItem(QAbstractButton* button);
    // For items that are no buttons: they report their clicks here.
    void ItemClicked(QObject* item);

  signals:
    void ClickItem(QObject* Sender, QObject* item);
};
