// The texts of the exception log and of numbered error messages, as pure functions of their input.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

// An error text of the form "number|text": the number is a help context for the box that shows
// the text to the player.
struct NumberedText {
    quint16 number;
    QString text;
};

// Splits message at its first "|" when the part before it reads as an integer (see readInteger);
// the number is kept modulo 65536. No value when there is no bar or the part does not read.
std::optional<NumberedText> splitNumberedText(const QString& message);

// The date and time separators of a locale, taken from its short formats; "/" and ":" when the
// format has none.
QString dateSeparator(const QLocale& locale);
QString timeSeparator(const QLocale& locale);

// The path of the day's exception log: programDir + "Except_yyyy_mm_dd.log".
QString exceptLogFileName(const QString& programDir, const QDate& day);

// The six header lines of a new log, each ended by CR LF; the fourth names the creation time.
QString logHeader(const QDateTime& created, const QLocale& locale);

// One log entry: an empty line, the entry line with the time, the first class and component name
// and the error text, then the owner chain from its top down to the sender when it has more than
// one member. Every line ends with CR LF. classNames and componentNames run from the sender up.
QString logEntry(const QDateTime& when, const QLocale& locale, const QStringList& classNames,
                 const QStringList& componentNames, const QString& text);
