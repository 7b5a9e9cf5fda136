// The application's minimise and restore events, taken from the main window's state changes.
#pragma once

#include <QObject>

class QWidget;

class ApplicationEvents : public QObject {
    Q_OBJECT
  public:
    // Watches mainWindow; the object is owned by it.
    explicit ApplicationEvents(QWidget* mainWindow);

  signals:
    // The application has been minimised, by any means: the frame, the task bar or the game itself.
    void minimized(QObject* sender);
    // The application has come back from being minimised.
    void restored(QObject* sender);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_mainWindow;
};
