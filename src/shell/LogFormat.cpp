// The exception log's header and entry texts and the numbered error texts.
#include "shell/LogFormat.h"

#include "shell/IntegerText.h"

#include <algorithm>

namespace {

// Every header and entry line ends with CR LF whatever platform the log is written on.
const QString kCrLf = QStringLiteral("\r\n");

// The first character of a date or time format that is neither a field letter, a blank nor a
// quote: that is the separator the locale writes between the fields.
QString separatorOf(const QString& format, const QString& fallback) {
    // Field letters, blanks and quotes are skipped, so "dd.MM.yyyy" gives "." and "h:mm AP" gives
    // ":".
    for (const QChar c : format) {
        if (c.isLetter() || c.isSpace() || c == u'\'') continue;
        return QString(c);
    }
    // Reached when the format holds only letters, blanks and quotes, such as "HH mm".
    return fallback;
}

QString twoDigits(int value) {
    // The zero padding only widens: 7 gives "07", while 123 stays "123" and is not cut.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString fourDigits(int value) {
    // Year 987 gives "0987".
    return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
}

// "hh:nn" with the locale's time separator.
QString hoursMinutes(const QTime& time, const QLocale& locale) {
    // Always 24-hour hours and minutes; only the separator comes from the locale, not the rest of
    // its time format.
    return twoDigits(time.hour()) + timeSeparator(locale) + twoDigits(time.minute());
}

} // namespace

std::optional<NumberedText> splitNumberedText(const QString& message) {
    // Only the first bar splits, so "12|a|b" gives 12 and the text "a|b".
    const qsizetype bar = message.indexOf(u'|');
    if (bar < 0) return std::nullopt;
    // The whole part before the bar must read, so "12 |x" fails on the trailing blank while "
    // 12|x" reads.
    const std::optional<int> number = readInteger(QStringView(message).left(bar));
    if (!number) return std::nullopt;
    // Going through unsigned keeps the low 16 bits: 70000 gives 4464, and -1 gives 65535.
    return NumberedText{static_cast<quint16>(static_cast<unsigned>(*number) & 0xFFFFu), message.mid(bar + 1)};
}

QString dateSeparator(const QLocale& locale) {
    return separatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

QString timeSeparator(const QLocale& locale) {
    return separatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}

QString exceptLogFileName(const QString& programDir, const QDate& day) {
    // Nothing is put between programDir and the name, so programDir must already end with "/".
    return programDir + QStringLiteral("Except_") + fourDigits(day.year()) + u'_' + twoDigits(day.month()) +
           u'_' + twoDigits(day.day()) + QStringLiteral(".log");
}

QString logHeader(const QDateTime& created, const QLocale& locale) {
    // 57 characters: "+", 55 dashes, "+".
    const QString border = u'+' + QString(55, u'-') + u'+';
    const QDate day = created.date();
    const QString stamp = locale.dayName(day.dayOfWeek(), QLocale::ShortFormat) + u' ' +
                          twoDigits(day.day()) + u' ' + locale.monthName(day.month(), QLocale::LongFormat) +
                          u' ' + fourDigits(day.year()) + u' ' + hoursMinutes(created.time(), locale);
    QString header;
    header += border + kCrLf;
    header += QStringLiteral("|         Velmorant Application Exception Log            |") + kCrLf;
    header += QStringLiteral("|         Cratewright - windows application              |") + kCrLf;
    header += QStringLiteral("| Created ") + stamp + kCrLf;
    header += border + kCrLf;
    // Entries begin with their own CR LF, so after this line there are two empty lines before the
    // first entry.
    header += kCrLf;
    return header;
}

QString logEntry(const QDateTime& when, const QLocale& locale, const QStringList& classNames,
                 const QStringList& componentNames, const QString& text) {
    const QDate day = when.date();
    // The fields always run day, month, year; only the separator follows the locale.
    const QString separator = dateSeparator(locale);
    const QString stamp = twoDigits(day.day()) + separator + twoDigits(day.month()) + separator +
                          fourDigits(day.year()) + u' ' + hoursMinutes(when.time(), locale);

    // The two lists are built together and have the same length; should they ever differ, only
    // the members both have are written.
    const qsizetype members = std::min(classNames.size(), componentNames.size());
    // With no members both fields are empty and the entry line is still written.
    const QString firstClass = members > 0 ? classNames.first() : QString();
    const QString firstName = members > 0 ? componentNames.first() : QString();

    QString entry = kCrLf;
    entry +=
        stamp + u'\t' + firstClass + QStringLiteral("\t(") + firstName + QStringLiteral(") ") + text + kCrLf;
    // The top owner is written first with "+-", then each lower member with "|-" down to index 0,
    // so the sender appears again as the last line; three members give the indexes 2, 1, 0.
    if (members > 1) {
        const qsizetype top = members - 1;
        entry += QStringLiteral("\t\t\t+- ") + classNames[top] + QStringLiteral("\t(") + componentNames[top] +
                 u')' + kCrLf;
        for (qsizetype i = top - 1; i >= 0; --i)
            entry += QStringLiteral("\t\t\t|- ") + classNames[i] + QStringLiteral("\t(") + componentNames[i] +
                     u')' + kCrLf;
    }
    return entry;
}
