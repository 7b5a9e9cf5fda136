// The error type of the game: an exception that carries the exact text the player should see.
#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

// An error with the player's text and a help context (0 when it has none). A text of the form
// "number|text" is shown to the player by the exception handler; every error is logged.
class Exception : public std::exception {
public:
    explicit Exception(QString message, int helpContext = 0);

    const QString& Message() const noexcept { return FMessage; }
    int HelpContext() const noexcept { return FHelpContext; }
    void SetHelpContext(int value) noexcept { FHelpContext = value; }

    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
    int FHelpContext = 0;
};

// The text of any exception as the player should read it.
QString errorText(const std::exception& e);
