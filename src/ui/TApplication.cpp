// The application object and its catch-all for errors thrown by event handlers.
#include "ui/TApplication.h"

#include "shell/Errors.h"
#include "shell/globals_unit.h"

#include <cstdio>
#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Cratewright"));
    setApplicationVersion(QStringLiteral("1.2"));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (std::exception& e) {
        try {
            ReportException(TSender(receiver), e);
        } catch (...) {
            // The handler itself failed (no display for its box, say): the error must still not
            // take the event loop down with it.
            std::fputs("Cratewright: an error could not be reported\n", stderr);
        }
    } catch (...) {
        Exception unknown(QStringLiteral("Unknown error"));
        ReportException(TSender(receiver), unknown);
    }
    return true;
}
