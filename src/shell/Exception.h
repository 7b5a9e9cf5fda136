// The error type of the game: an exception that carries the exact text the player should see.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// An error with the player's text and a help context (0 when it has none). A text of the form
// "number|text" is shown to the player by the exception handler; every error is logged.
class Exception : public std::exception {
  public:
    explicit Exception(QString message, int helpContext = 0);

    const QString& message() const noexcept { return m_message; }
    int helpContext() const noexcept { return m_helpContext; }
    void setHelpContext(int value) noexcept { m_helpContext = value; }

    const char* what() const noexcept override { return m_utf8.constData(); }

  private:
    QString m_message;
    QByteArray m_utf8;
    int m_helpContext = 0;
};

// The text of any exception as the player should read it.
QString errorText(const std::exception& e);
