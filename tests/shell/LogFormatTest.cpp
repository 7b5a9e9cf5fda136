// Tests of the pure texts: integers in text, numbered error texts, log header and entry lines.
#include "shell/LogFormat.h"
#include "shell/IntegerText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each row pairs a text with what readInteger must return, and std::nullopt means the whole text
// is refused. The rows show these rules: leading spaces are skipped, but a leading tab or any
// trailing character is not. "$" or "0x"/"0X" after an optional sign starts hexadecimal. Decimal
// values must fit a 32-bit int. Eight hexadecimal digits wrap instead, so "$FFFFFFFF" reads as -1
// while "$100000000" is refused.
TEST(ReadIntegerTest, ReadsTheWholeTextOrNothing) {
    // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int, so negating it would not give an int constant.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},
        {"   12", 12},
        {"+7", 7},
        {"-1", -1},
        {"007", 7},
        {"$10", 16},
        {"0x10", 16},
        {"0XfF", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"abc", std::nullopt},
        {"--1", std::nullopt},
        {"\t1", std::nullopt},
        {"1.0", std::nullopt},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the row's text to any failure, so a failing row can be told apart
        // although every row shares one EXPECT_EQ.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readInteger(QString::fromUtf8(c.text)), c.value);
    }
}

// The number is what stands before the first bar, and the text is everything after it, later bars
// included. A bar with nothing after it gives an empty text, and a text that starts without a
// number gives no value at all.
TEST(NumberedTextTest, SplitsAtTheFirstBar) {
    const auto numbered = splitNumberedText(QStringLiteral("12000|Upload failed|twice"));
    ASSERT_TRUE(numbered.has_value());
    EXPECT_EQ(numbered->number, 12000);
    EXPECT_EQ(numbered->text, QStringLiteral("Upload failed|twice"));

    const auto emptyText = splitNumberedText(QStringLiteral("5|"));
    ASSERT_TRUE(emptyText.has_value());
    EXPECT_EQ(emptyText->number, 5);
    EXPECT_EQ(emptyText->text, QString());

    EXPECT_FALSE(splitNumberedText(QStringLiteral("no number")).has_value());
}

// The header is six lines ended by "\r\n", the last one blank. Only the "Created" line depends on
// the locale, through its weekday and month words.
TEST(LogFormatTest, TheHeaderHasSixLinesAndNamesTheCreationTimeInTheLocalesWords) {
    const QDateTime created(QDate(2025, 3, 3), QTime(9, 5));
    EXPECT_EQ(logHeader(created, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              QStringLiteral("+-------------------------------------------------------+\r\n"
                             "|         Velmorant Application Exception Log            |\r\n"
                             "|         Cratewright - windows application              |\r\n"
                             "| Created Mon 03 March 2025 09:05\r\n"
                             "+-------------------------------------------------------+\r\n"
                             "\r\n"));

    // Index 3 is the "Created" line. German keeps the order day, month name, year and time but
    // uses its own short weekday and month words.
    const QStringList german = logHeader(created, QLocale(QLocale::German, QLocale::Germany)).split("\r\n");
    EXPECT_EQ(german[3], QStringLiteral("| Created Mo. 03 M\u00e4rz 2025 09:05"));
    const QStringList finnish = logHeader(created, QLocale(QLocale::Finnish, QLocale::Finland)).split("\r\n");
    // Only the end is checked for Finnish, because its words come from the locale data. Its time
    // is written with a dot, 09.05.
    EXPECT_TRUE(finnish[3].endsWith(QStringLiteral(" 2025 09.05"))) << finnish[3].toStdString();

    // The C locale pins the box widths: the border is one character shorter than the two title
    // lines after it.
    const QStringList lines = logHeader(created, QLocale::c()).split("\r\n");
    EXPECT_EQ(lines[0].size(), 57);
    EXPECT_EQ(lines[1].size(), 58);
    EXPECT_EQ(lines[2].size(), 58);
}

// Day, month and four-digit year always keep this order, even for US English, so only the
// separators come from the locale. Slash is the default, German and Finnish use a dot in the date,
// and Finnish also uses a dot in the time. An entry is "\r\n", the stamp, a tab, the class, a tab,
// the object name in brackets, a space, the message and "\r\n".
TEST(LogFormatTest, EntryStampsUseTheLocalesSeparators) {
    const QDateTime when(QDate(2024, 12, 31), QTime(23, 7));
    const struct {
        QLocale locale;
        const char* stamp;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "31/12/2024 23:07"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "31/12/2024 23:07"},
        {QLocale(QLocale::German, QLocale::Germany), "31.12.2024 23:07"},
        {QLocale(QLocale::Finnish, QLocale::Finland), "31.12.2024 23.07"},
        {QLocale(QLocale::Hungarian, QLocale::Hungary), "31.12.2024 23:07"},
        {QLocale::c(), "31/12/2024 23:07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(logEntry(when, c.locale, {QStringLiteral("MainWindow")}, {QStringLiteral("_frm_main")},
                           QStringLiteral("oops")),
                  QStringLiteral("\r\n") + QString::fromUtf8(c.stamp) +
                      QStringLiteral("\tMainWindow\t(_frm_main) oops\r\n"));
    }
}

// The first name in each list is the innermost object and heads the first line. The chain then
// runs from the last name, the top owner marked "+-", down to the first, marked "|-". An empty
// object name gives "()".
TEST(LogFormatTest, AnEntryListsTheOwnerChainFromTheTopDown) {
    const QDateTime when(QDate(2025, 3, 3), QTime(9, 5));
    EXPECT_EQ(logEntry(when, QLocale::c(), {"QPushButton", "MainWindow", "Application"},
                       {"btnOK", "_frm_main", ""}, QStringLiteral("oops")),
              QStringLiteral("\r\n"
                             "03/03/2025 09:05\tQPushButton\t(btnOK) oops\r\n"
                             "\t\t\t+- Application\t()\r\n"
                             "\t\t\t|- MainWindow\t(_frm_main)\r\n"
                             "\t\t\t|- QPushButton\t(btnOK)\r\n"));
}

// The folder is used as given, slash included, followed by the date with zero-padded month and
// day.
TEST(LogFormatTest, TheLogIsNamedAfterTheDay) {
    EXPECT_EQ(exceptLogFileName(QStringLiteral("/games/cw/"), QDate(2025, 3, 4)),
              QStringLiteral("/games/cw/Except_2025_03_04.log"));
}

} // namespace
