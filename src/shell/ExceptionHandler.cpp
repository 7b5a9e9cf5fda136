// ExceptionHandler: the numbered-text box, the exception log and the installed handler.
#include "shell/ExceptionHandler.h"

#include "shell/Dialogs.h"
#include "shell/Exception.h"
#include "shell/LogFormat.h"
#include "shell/ProgramDirectory.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QObject>

#include <cstdio>
#include <optional>

namespace {

ExceptionHandler* gInstalled = nullptr;

void printLine(const QString& line) {
    std::fprintf(stderr, "Cratewright: %s\n", line.simplified().toLocal8Bit().constData());
}

// The message-box part of the handler: a numbered error text is shown to the player.
void showNumberedError(std::exception& e) {
    const std::optional<NumberedText> numbered = splitNumberedText(errorText(e));
    if (!numbered) return;

    int helpContext = numbered->number;
    if (auto* own = dynamic_cast<Exception*>(&e)) {
        if (own->helpContext() == 0) own->setHelpContext(numbered->number);
        helpContext = own->helpContext();
    }
    const unsigned buttons = helpContext != 0 ? (OkButton | HelpButton) : OkButton;
    activeDialogs().messageBox(MessageIcon::Warning, numbered->text, buttons, helpContext);
}

} // namespace

void ownerChain(const ErrorSource& source, QStringList& classNames, QStringList& componentNames) {
    if (source.isNone()) {
        classNames << QStringLiteral("N/A");
        componentNames << QStringLiteral("N/A");
        return;
    }
    if (!source.isComponent()) {
        classNames << QStringLiteral("Not Component");
        componentNames << QStringLiteral("Not Component");
        return;
    }
    try {
        const QObject* application = QCoreApplication::instance();
        for (const QObject* member = source.object(); member != nullptr;) {
            classNames << QString::fromLatin1(member->metaObject()->className());
            componentNames << member->objectName();
            if (member == application) break;
            // Windows and other top-level objects belong to the application object.
            member = member->parent() != nullptr ? member->parent() : application;
        }
    } catch (...) {
        // The entry is still written, from what the lists hold so far.
        classNames << QStringLiteral("N/A");
        componentNames << QStringLiteral("N/A");
    }
}

ExceptionHandler::ExceptionHandler(const QString& programDir, const QDate& startDay)
    : m_logFile(exceptLogFileName(withTrailingSlash(programDir), startDay)) {}

ExceptionHandler::~ExceptionHandler() {
    if (gInstalled == this) gInstalled = nullptr;
}

void ExceptionHandler::handle(const ErrorSource& source, std::exception& e, const QDateTime& now) {
    showNumberedError(e);
    log(source, e, now);
}

void ExceptionHandler::log(const ErrorSource& source, std::exception& e, const QDateTime& now) {
    // The handler is the last stop for errors: a log it cannot write must not raise a new one.
    try {
        QStringList classNames;
        QStringList componentNames;
        ownerChain(source, classNames, componentNames);

        const QLocale locale = QLocale::system();
        const QFileInfo info(m_logFile);
        QByteArray bytes;
        if (!info.exists()) {
            QDir().mkpath(info.absolutePath());
            bytes += logHeader(now, locale).toLocal8Bit();
        }
        bytes += logEntry(now, locale, classNames, componentNames, errorText(e)).toLocal8Bit();

        QFile file(m_logFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            printLine(QStringLiteral("Cannot open the exception log %1: %2")
                          .arg(QDir::toNativeSeparators(m_logFile), file.errorString()));
            return;
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            printLine(QStringLiteral("Cannot write the exception log %1: %2")
                          .arg(QDir::toNativeSeparators(m_logFile), file.errorString()));
        }
        file.close();
    } catch (...) {
        std::fputs("Cratewright: an error could not be written to the exception log\n", stderr);
    }
}

ExceptionHandler* installedExceptionHandler() {
    return gInstalled;
}

void installExceptionHandler(ExceptionHandler* handler) {
    gInstalled = handler;
}

void reportException(const ErrorSource& source, std::exception& e) {
    if (gInstalled != nullptr)
        gInstalled->handle(source, e);
    else
        showNumberedError(e);
}

void reportCurrentException(const ErrorSource& source) noexcept {
    try {
        try {
            throw;
        } catch (std::exception& e) {
            reportException(source, e);
        } catch (...) {
            Exception unknown(QStringLiteral("Unknown error"));
            reportException(source, unknown);
        }
    } catch (...) {
        // The handler itself failed (no display for its box, say): the error must still not take
        // the event loop down with it.
        std::fputs("Cratewright: an error could not be reported\n", stderr);
    }
}
