// The application object: hands every error that escapes an event handler to the exception handler.
#pragma once

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int& argc, char** argv);

    // Runs the event as usual; an exception thrown by a handler is reported instead of ending the
    // program, and the event counts as handled.
    bool notify(QObject* receiver, QEvent* event) override;
};
