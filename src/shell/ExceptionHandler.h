// ExceptionHandler: the handler of errors nobody else handles, with its daily exception log.
#pragma once

#include "shell/ErrorSource.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>

// The owner chain of a source as two parallel lists, from the source up to the top of the chain.
// An object without a parent is owned by the application object, which ends every chain.
void ownerChain(const ErrorSource& source, QStringList& classNames, QStringList& componentNames);

// Shows the text of a numbered error ("number|text") in a warning box and logs every error to
// the exception log in the program's folder.
class ExceptionHandler {
  public:
    // The log is the one of startDay in programDir: a run that goes on past midnight keeps the log
    // of the day it started.
    explicit ExceptionHandler(const QString& programDir, const QDate& startDay = QDate::currentDate());
    // Uninstalls the handler when it is the installed one.
    ~ExceptionHandler();

    ExceptionHandler(const ExceptionHandler&) = delete;
    ExceptionHandler& operator=(const ExceptionHandler&) = delete;

    const QString& logFile() const { return m_logFile; }

    // The whole handling: the box of a numbered text, then the log entry.
    void handle(const ErrorSource& source, std::exception& e,
                const QDateTime& now = QDateTime::currentDateTime());
    // Appends one entry for e to the exception log. Never throws: a log that cannot be written is
    // reported on stderr.
    void log(const ErrorSource& source, std::exception& e,
             const QDateTime& now = QDateTime::currentDateTime());

  private:
    QString m_logFile;
};

// The handler errors are reported to; nullptr while none is installed.
ExceptionHandler* installedExceptionHandler();
// Installs handler (not owned); nullptr uninstalls it.
void installExceptionHandler(ExceptionHandler* handler);

// Reports an error through the installed handler, or, when there is none, shows the box of a
// numbered error and logs nothing.
void reportException(const ErrorSource& source, std::exception& e);

// Reports the exception being handled; call it only inside a catch block. An exception that is no
// std::exception is reported as "Unknown error". Never throws: when the report itself fails, a
// line on stderr says so.
void reportCurrentException(const ErrorSource& source) noexcept;
