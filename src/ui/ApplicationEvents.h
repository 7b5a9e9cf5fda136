// The application's minimise and restore events, taken from the main window's state changes.
#pragma once

#include <QObject>

class QWidget;

class TApplicationEvents : public QObject {
    Q_OBJECT
  public:
    // Watches mainWindow; the object is owned by it.
    explicit TApplicationEvents(QWidget* mainWindow);

  signals:
    // The application has been minimised, by any means: the frame, the task bar or the game itself.
    void OnMinimize(QObject* Sender);
    // The application has come back from being minimised.
    void OnRestore(QObject* Sender);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* FMainWindow;
};
