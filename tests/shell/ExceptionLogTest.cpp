// Tests of the exception handler: the numbered-text box, the exception log, the installed handler and
// guarded().
#include "shell/Exception.h"
#include "shell/ExceptionHandler.h"
#include "shell/Guarded.h"
#include "shell/LogFormat.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Each test gets a handler whose log lives in a fresh temporary folder, and reads the boxes it
// would have shown from dialogs.boxes.
class ExceptionLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Given only a folder, the handler names its log after the day it is made.
        handler = std::make_unique<ExceptionHandler>(dir.path());
    }

    // Uninstalling here keeps a handler installed by one test from reaching the next.
    void TearDown() override { installExceptionHandler(nullptr); }

    QByteArray logBytes() const { return bytesOf(handler->logFile()); }

    // An unreadable or absent file gives empty bytes, so logLines then returns a single empty
    // string.
    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return QByteArray();
        return file.readAll();
    }

    // The log's lines, split at CR LF.
    QStringList logLines() const { return QString::fromLocal8Bit(logBytes()).split(QStringLiteral("\r\n")); }

    // "dd/mm/yyyy hh:nn" of `at` with the system's separators.
    static QString stamp(const QDateTime& at) {
        // The separators come from the system locale, as the handler's own stamps do, so the
        // expected text matches on any machine.
        const QLocale locale = QLocale::system();
        return at.toString(
            QStringLiteral("dd'%1'MM'%1'yyyy hh'%2'mm").arg(dateSeparator(locale), timeSeparator(locale)));
    }

    // The application object tops every owner chain, so its class and object name appear in
    // expected lines.
    static QString appClass() { return QString::fromLatin1(qApp->metaObject()->className()); }

    QTemporaryDir dir;
    std::unique_ptr<ExceptionHandler> handler;
    ScriptedDialogs dialogs;
    // Fixed times on one day let expected lines be built exactly: 09:05 and 17:45.
    const QDateTime first{QDate(2025, 3, 3), QTime(9, 5)};
    const QDateTime second{QDate(2025, 3, 3), QTime(17, 45)};
};

TEST_F(ExceptionLogTest, ANewLogBeginsWithTheHeaderAndEachEntryWithAnEmptyLine) {
    Exception one(QStringLiteral("first"));
    Exception two(QStringLiteral("second"));
    handler->log(ErrorSource(), one, first);
    handler->log(ErrorSource(), two, second);

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 11) << logBytes().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("+-------------------------------------------------------+"));
    EXPECT_EQ(lines[1], QStringLiteral("|         Velmorant Application Exception Log            |"));
    EXPECT_EQ(lines[2], QStringLiteral("|         Cratewright - windows application              |"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("| Created ")));
    // Only the Created line depends on time and locale, so it is checked against logHeader for the
    // first entry's time.
    EXPECT_EQ(lines[3], logHeader(first, QLocale::system()).split(QStringLiteral("\r\n"))[3]);
    EXPECT_EQ(lines[4], lines[0]);
    EXPECT_EQ(lines[5], QString());
    EXPECT_EQ(lines[6], QString());
    EXPECT_EQ(lines[7], stamp(first) + QStringLiteral("\tN/A\t(N/A) first"));
    EXPECT_EQ(lines[8], QString());
    EXPECT_EQ(lines[9], stamp(second) + QStringLiteral("\tN/A\t(N/A) second"));
    EXPECT_EQ(lines[10], QString()) << "the last line must end with CR LF too";

    const QByteArray bytes = logBytes();
    // Equal counts mean no line ends in a bare LF.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "every line ends with CR LF";
}

TEST_F(ExceptionLogTest, AnExistingLogIsAppendedToWithoutASecondHeader) {
    QFile file(handler->logFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("earlier run\r\n");
    file.close();

    Exception error(QStringLiteral("later"));
    handler->log(ErrorSource(), error, first);

    // The old content gets no header; the new entry's leading empty line follows it directly.
    EXPECT_EQ(logBytes(), "earlier run\r\n\r\n" + stamp(first).toLocal8Bit() + "\tN/A\t(N/A) later\r\n");
}

TEST_F(ExceptionLogTest, AMissingLogFolderIsCreated) {
    // The second argument fixes the date used in the log's name, and the two missing folder levels
    // are created on the first write.
    ExceptionHandler deep(dir.path() + QStringLiteral("/logs/old"), QDate(2025, 3, 3));
    Exception error(QStringLiteral("deep"));
    deep.log(ErrorSource(), error, first);

    EXPECT_EQ(deep.logFile(), dir.path() + QStringLiteral("/logs/old/Except_2025_03_03.log"));
    const QStringList lines = QString::fromLocal8Bit(bytesOf(deep.logFile())).split(QStringLiteral("\r\n"));
    // Nine lines: five header lines, the header's blank line, the entry's blank line, the entry
    // and the empty string after the last CR LF.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[7], stamp(first) + QStringLiteral("\tN/A\t(N/A) deep"));
}

TEST_F(ExceptionLogTest, TheLogIsNamedAfterTheDayTheHandlerIsMade) {
    EXPECT_EQ(ExceptionHandler(dir.path(), QDate(2025, 3, 3)).logFile(),
              dir.path() + QStringLiteral("/Except_2025_03_03.log"));

    // The two dates bracket the handler's construction, since today's date is read only then.
    const QDate before = QDate::currentDate();
    // The folder's trailing slash does not double up in the file name.
    const ExceptionHandler today(dir.path() + u'/');
    const QDate after = QDate::currentDate();
    const auto nameFor = [&](const QDate& day) {
        return dir.path() + QStringLiteral("/Except_") + day.toString(QStringLiteral("yyyy_MM_dd")) +
               QStringLiteral(".log");
    };
    // The clock may pass midnight while the handler is made; either day is right then.
    EXPECT_TRUE(today.logFile() == nameFor(before) || today.logFile() == nameFor(after))
        << today.logFile().toStdString();
}

TEST_F(ExceptionLogTest, ARunPastMidnightKeepsWritingToTheLogOfItsFirstDay) {
    const QString name = handler->logFile();
    Exception error(QStringLiteral("late"));
    // An entry stamped a day later still goes to the file named at construction.
    handler->log(ErrorSource(), error, QDateTime::currentDateTime().addDays(1));

    EXPECT_EQ(handler->logFile(), name);
    EXPECT_TRUE(QFile::exists(name));
    // Only one log file exists, so no second file was started for the later day.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Except*")}, QDir::Files).size(), 1);
}

TEST_F(ExceptionLogTest, TheTextIsLoggedUnchangedWithItsLineBreaks) {
    Exception error(QStringLiteral("line one\nline two\ttabbed"));
    handler->log(ErrorSource(), error, first);

    // Embedded LF and tab are written as they are; only the end of the entry gets CR LF.
    EXPECT_TRUE(logBytes().endsWith(") line one\nline two\ttabbed\r\n")) << logBytes().toStdString();
}

TEST_F(ExceptionLogTest, TheOwnerChainIsWrittenFromTheTopDownToTheSender) {
    QWidget window;
    window.setObjectName(QStringLiteral("_frm_main"));
    QObject bar(&window);
    bar.setObjectName(QStringLiteral("Ribbon"));
    QTimer timer(&bar);
    timer.setObjectName(QStringLiteral("Timer_replay"));

    Exception error(QStringLiteral("boom"));
    handler->log(ErrorSource(&timer), error, first);

    const QStringList lines = logLines();
    // Thirteen lines: seven before the entry, the entry, four chain lines from the application
    // down to the timer, and the trailing empty string.
    ASSERT_EQ(lines.size(), 13) << logBytes().toStdString();
    // The entry line names the sender's class and object name before the text.
    EXPECT_EQ(lines[7], stamp(first) + QStringLiteral("\tQTimer\t(Timer_replay) boom"));
    // A window without a parent belongs to the application object, which tops every chain.
    EXPECT_EQ(lines[8],
              QStringLiteral("\t\t\t+- ") + appClass() + QStringLiteral("\t(") + qApp->objectName() + u')');
    EXPECT_EQ(lines[9], QStringLiteral("\t\t\t|- QWidget\t(_frm_main)"));
    EXPECT_EQ(lines[10], QStringLiteral("\t\t\t|- QObject\t(Ribbon)"));
    EXPECT_EQ(lines[11], QStringLiteral("\t\t\t|- QTimer\t(Timer_replay)"));
}

TEST_F(ExceptionLogTest, TheApplicationAsSenderGivesOnlyTheEntryLine) {
    Exception error(QStringLiteral("at start"));
    handler->log(ErrorSource(qApp), error, first);

    const QStringList lines = logLines();
    // The application has no owner, so no chain lines follow its entry.
    ASSERT_EQ(lines.size(), 9) << logBytes().toStdString();
    EXPECT_EQ(lines[7], stamp(first) + u'\t' + appClass() + QStringLiteral("\t(") + qApp->objectName() +
                            QStringLiteral(") at start"));
}

TEST_F(ExceptionLogTest, SendersThatAreNoComponentsAreNamedInBothPlaces) {
    const struct {
        ErrorSource sender;
        QString expected;
    } cases[] = {
        {ErrorSource(nullptr), QStringLiteral("\tN/A\t(N/A) x")},
        {ErrorSource::notComponent(), QStringLiteral("\tNot Component\t(Not Component) x")},
    };
    for (const auto& c : cases) {
        // Each case starts with no log, so lines[7] is its own entry; the condition also passes
        // when there is no file to remove.
        ASSERT_TRUE(!QFile::exists(handler->logFile()) || QFile::remove(handler->logFile()));
        Exception error(QStringLiteral("x"));
        handler->log(c.sender, error, first);
        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), 9) << logBytes().toStdString();
        EXPECT_EQ(lines[7], stamp(first) + c.expected);
    }
}

// One case: the thrown text, whether our Exception or a std::runtime_error carries it, the help
// context the Exception starts with, and the box expected.
struct NumberedCase {
    const char* text;
    bool ownException; // our Exception, or a std::runtime_error that cannot hold a help context
    int helpContextBefore;
    bool box; // whether a warning box is shown
    const char* boxText;
    unsigned buttons;
    int boxHelpContext;
};

TEST_F(ExceptionLogTest, NumberedTextsShowABoxAndEveryErrorIsLogged) {
    // The text before the first bar is read as a number: decimal, "0x" or "$" hex, with leading
    // space allowed but not trailing space or letters; everything after that bar is shown
    // unchanged, as "a|b". The number wraps to 16 bits: 70000 gives 70000 − 65536 = 4464, −1 gives
    // 65535 and 65536 gives 0. A context of 0 drops the Help button, and an Exception already
    // holding 7 keeps it.
    const NumberedCase cases[] = {
        {"11000|Failed", true, 0, true, "Failed", OkButton | HelpButton, 11000},
        {"11000|Failed", false, 0, true, "Failed", OkButton | HelpButton, 11000},
        {"70000|Big", true, 0, true, "Big", OkButton | HelpButton, 4464},
        {"-1|Minus", true, 0, true, "Minus", OkButton | HelpButton, 65535},
        {"0x10|Hex", true, 0, true, "Hex", OkButton | HelpButton, 16},
        {"$10|Dollar", true, 0, true, "Dollar", OkButton | HelpButton, 16},
        {" 12|x", true, 0, true, "x", OkButton | HelpButton, 12},
        {"12000|a|b", true, 0, true, "a|b", OkButton | HelpButton, 12000},
        {"65536|Wraps to nothing", true, 0, true, "Wraps to nothing", OkButton, 0},
        {"0|Hello", true, 0, true, "Hello", OkButton, 0},
        {"11000|Hello", true, 7, true, "Hello", OkButton | HelpButton, 7},
        {"abc|x", true, 0, false, "", 0, 0},
        {"12a|x", true, 0, false, "", 0, 0},
        {"|x", true, 0, false, "", 0, 0},
        {"12 |x", true, 0, false, "", 0, 0},
        {"no bar at all", true, 0, false, "", 0, 0},
    };
    for (const NumberedCase& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.boxes.clear();
        // Removing the log each round makes lines[7] this case's entry.
        QFile::remove(handler->logFile());

        const QString text = QString::fromUtf8(c.text);
        Exception own(text, c.helpContextBefore);
        std::runtime_error foreign(c.text);
        // Both objects are built every round; only the one chosen is handed to the handler.
        std::exception& error = c.ownException ? static_cast<std::exception&>(own) : foreign;
        handler->handle(ErrorSource(), error, first);

        if (c.box) {
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0].icon, MessageIcon::Warning);
            EXPECT_EQ(dialogs.boxes[0].text, QString::fromUtf8(c.boxText));
            EXPECT_EQ(dialogs.boxes[0].buttons, c.buttons);
            EXPECT_EQ(dialogs.boxes[0].helpContext, c.boxHelpContext);
            if (c.ownException) {
                // The help context shown in the box is also stored back into our Exception.
                EXPECT_EQ(own.helpContext(), c.boxHelpContext);
            }
        } else {
            EXPECT_TRUE(dialogs.boxes.empty());
            // Without a box the Exception's help context is left as it was.
            EXPECT_EQ(own.helpContext(), c.helpContextBefore);
        }
        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), 9);
        // The log always gets the full text, number and bar included, whether or not a box was
        // shown.
        EXPECT_EQ(lines[7], stamp(first) + QStringLiteral("\tN/A\t(N/A) ") + text);
    }
}

TEST_F(ExceptionLogTest, WithoutAnInstalledHandlerTheBoxIsShownAndNothingIsLogged) {
    installExceptionHandler(nullptr);
    Exception numbered(QStringLiteral("11000|Failed"));
    reportException(ErrorSource(), numbered);

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Failed"));
    EXPECT_EQ(dialogs.boxes[0].buttons, unsigned(OkButton | HelpButton));
    EXPECT_EQ(dialogs.boxes[0].helpContext, 11000);
    // With no handler installed the box still appears, but no log file is written.
    EXPECT_FALSE(QFile::exists(handler->logFile()));

    // Once the handler is installed, the same report reaches its log.
    installExceptionHandler(handler.get());
    EXPECT_EQ(installedExceptionHandler(), handler.get());
    Exception again(QStringLiteral("11000|Failed"));
    reportException(ErrorSource(), again);
    EXPECT_EQ(dialogs.boxes.size(), 2u);
    // The log keeps the raw numbered text, not the shortened box text.
    EXPECT_TRUE(logBytes().endsWith(") 11000|Failed\r\n")) << logBytes().toStdString();
}

TEST_F(ExceptionLogTest, DestroyingTheInstalledHandlerUninstallsIt) {
    auto other = std::make_unique<ExceptionHandler>(dir.path());
    installExceptionHandler(handler.get());
    // Destroying a handler that is not installed leaves the installed one in place.
    other.reset();
    EXPECT_EQ(installedExceptionHandler(), handler.get())
        << "a handler that was not installed changes nothing";
    handler.reset();
    // Destroying the installed handler clears the installation, so nothing is left pointing at
    // freed memory.
    EXPECT_EQ(installedExceptionHandler(), nullptr);
}

TEST_F(ExceptionLogTest, ALogThatCannotBeWrittenDoesNotStopTheHandler) {
    // A folder in the log's place cannot be opened as a file, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(handler->logFile()));

    Exception error(QStringLiteral("11000|Failed"));
    EXPECT_NO_THROW(handler->handle(ErrorSource(), error, first));
    EXPECT_EQ(dialogs.boxes.size(), 1u) << "the box is still shown";

    // Folders cannot be created below /proc on Linux, so this handler can never open a log.
    ExceptionHandler nowhere(QStringLiteral("/proc/cratewright-none"));
    EXPECT_NO_THROW(nowhere.handle(ErrorSource(), error, first));
    EXPECT_EQ(dialogs.boxes.size(), 2u);
}

// guarded() runs the work of a Qt entry point and hands whatever it throws to the handler.
class GuardedTest : public ExceptionLogTest {
  protected:
    // guarded() reports through the installed handler, so one is installed for every test here.
    void SetUp() override {
        ExceptionLogTest::SetUp();
        installExceptionHandler(handler.get());
    }

    // The text of the log's only entry line, after its time stamp.
    QString loggedEntry() const {
        const QStringList lines = logLines();
        // Fewer than eight lines means no entry was written; the placeholder makes the failed
        // comparison readable.
        if (lines.size() < 8) return QStringLiteral("<nothing logged>");
        // Dropping everything before the first tab removes the time stamp, leaving class, name and
        // text.
        return lines[7].section(u'\t', 1);
    }
};

TEST_F(GuardedTest, EveryKindOfExceptionIsReportedWithItsSource) {
    QObject timer;
    timer.setObjectName(QStringLiteral("Timer"));
    struct Case {
        const char* name;
        std::function<void()> work;
        QString entry;
        size_t boxes;
    };
    // Only the numbered text shows a box; a thrown value that is no exception type is logged as
    // "Unknown error", and the plain QObject sender appears as class QObject.
    const Case cases[] = {
        {"numbered text", [] { throw Exception(QStringLiteral("11000|Failed")); },
         QStringLiteral("QObject\t(Timer) 11000|Failed"), 1},
        {"plain text", [] { throw Exception(QStringLiteral("no box")); },
         QStringLiteral("QObject\t(Timer) no box"), 0},
        {"standard exception", [] { throw std::runtime_error("from the library"); },
         QStringLiteral("QObject\t(Timer) from the library"), 0},
        {"no exception type at all", [] { throw 42; }, QStringLiteral("QObject\t(Timer) Unknown error"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(handler->logFile());
        dialogs.boxes.clear();
        // guarded() reports what the work throws and lets none of it escape.
        EXPECT_NO_THROW(guarded(&timer, c.work));
        EXPECT_EQ(loggedEntry(), c.entry);
        EXPECT_EQ(dialogs.boxes.size(), c.boxes);
    }
}

TEST_F(GuardedTest, WorkThatSucceedsRunsOnceAndReportsNothing) {
    int runs = 0;
    // A null sender is accepted, and successful work runs exactly once.
    guarded(nullptr, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    // Not even an empty log file is created when nothing goes wrong.
    EXPECT_FALSE(QFile::exists(handler->logFile()));
}

TEST_F(GuardedTest, ASlotThatThrowsLeavesTheEventLoopRunning) {
    QTimer timer;
    timer.setObjectName(QStringLiteral("Timer_replay"));
    timer.setSingleShot(true);
    // Without guarded() the exception would leave the slot and Qt's event loop.
    QObject::connect(&timer, &QTimer::timeout, &timer,
                     [&] { guarded(&timer, [] { throw Exception(QStringLiteral("tick failed")); }); });
    bool after = false;
    timer.start(0);
    // This shot fires after the failing one only if the loop keeps running; qWaitFor gives up
    // after five seconds.
    QTimer::singleShot(10, [&] { after = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return after; }, 5000));
    EXPECT_EQ(loggedEntry(), QStringLiteral("QTimer\t(Timer_replay) tick failed"));
}

} // namespace
