// Widget tests of the progress and victory dialogs, their submission talking to a real server on 127.0.0.1.
#include "LocalHttpServer.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowParts.h"

#include "recordings/MovementRecording.h"
#include "sharing/RadioGroup.h"
#include "sharing/RibbonStrip.h"
#include "sharing/SubmissionProgressDialog.h"
#include "sharing/VictoryDialog.h"
#include "shell/ExceptionHandler.h"
#include "shell/Settings.h"
#include "ui/EffectLabel.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = ScriptedResponse::Kind;

// The recording every dialog in the fixture carries; the save tests compare what lands on disk
// byte for byte with this array.
const QByteArray kRecording("\x26\x26\x27\x28\x25\x43", 6); // up, up, right, down, left, C

// The submissions the application keeps after their dialogs let them go.
qsizetype releasedClients() {
    // Counts SubmissionClient objects found anywhere below the application instance; TearDown and
    // the cancel tests wait for this to reach zero, meaning every submission that outlived its
    // dialog has gone away.
    return QCoreApplication::instance()->findChildren<SubmissionClient*>().size();
}

// A missing label yields a placeholder naming it, so a failed comparison shows which label was
// absent instead of an empty string.
QString labelText(const QWidget& dialog, const char* name) {
    const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(name));
}

// What the game's real message box showed while it was up.
struct ShownBox {
    bool shown = false;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QSize size;
};

// Shows text in the real message box, reads the box while it is up and closes it with its button.
ShownBox showInRealBox(const QString& text) {
    QtDialogs dialogs;
    ShownBox seen;
    QTimer poll;
    // The timers can only fire while messageBox runs its modal loop below, so the reference
    // captures of seen and poll are still alive whenever this runs.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        // Stopping first keeps a later tick from reading or clicking the same box again.
        poll.stop();
        // Zero-width spaces only let the box wrap a long word; they are not part of the text.
        seen = {true, box->text().remove(QChar(0x200B)), box->textFormat(), box->frameGeometry().size()};
        // Clicking OK ends the modal run, so messageBox returns and seen is handed back.
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    // Should the box never be found, this closes it, so the test fails instead of hanging.
    QTimer::singleShot(10000, [] {
        // Closes whatever widget is modal once ten seconds have passed.
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    // Information icon, OK as the only button and help context 0; the call returns once the box is
    // closed.
    dialogs.messageBox(MessageIcon::Information, text, OkButton, 0);
    return seen;
}

// Each test gets a fresh program folder with its own app.ini, a folder the variable temp points
// at, a local server, scripted dialogs and an exception handler installed for the test's length.
class SharingDialogTest : public ::testing::Test {
  protected:
    // Passed as the program folder to Settings, ExceptionHandler and the quit probe.
    QTemporaryDir m_programDir;
    // The variable temp points here during the test; save targets are created here as well.
    QTemporaryDir m_temp;
    LocalHttpServer m_server;
    // Tests read the message boxes and file filters recorded here and queue the answers the save
    // dialog will give.
    ScriptedDialogs m_dialogs;
    // Held by pointer so TearDown can destroy the handler and the settings in a chosen order,
    // after the handler is uninstalled.
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<ExceptionHandler> m_handler;
    MovementRecording m_recording{kRecording};
    // A null array means temp was unset before the test, which TearDown restores by unsetting it
    // rather than setting it empty.
    QByteArray m_savedTemp;

    void SetUp() override {
        // The game's settings name the local server as the submission address.
        QFile ini(m_programDir.filePath("app.ini"));
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // last_victory=0 makes Share the preselected action unless a test stores another;
        // SubmitUrl points at the fixture server's /submit.php.
        ini.write("[general]\nlast_victory=0\nSubmitUrl=" + m_server.url("/submit.php").toLatin1() + "\n");
        ini.close();
        // Constructed only after the file is written and closed, so it reads the full contents.
        m_settings = std::make_unique<Settings>(m_programDir.path());
        m_handler = std::make_unique<ExceptionHandler>(m_programDir.path());
        // Installed for the whole test so a failing save is logged to this handler's log file,
        // which the save-failure tests read back.
        installExceptionHandler(m_handler.get());

        // qgetenv returns a null array for an unset variable, which tells unset apart from empty.
        m_savedTemp = qgetenv("temp");
        qputenv("temp", QFile::encodeName(m_temp.path()));
    }

    void TearDown() override {
        // Runs before the server and dialogs are destroyed, so a submission still running gets its
        // chance to finish against a live server.
        EXPECT_TRUE(waitUntil([] { return releasedClients() == 0; })) << "a submission did not free itself";
        if (m_savedTemp.isNull())
            qunsetenv("temp");
        else
            qputenv("temp", m_savedTemp);
        // Uninstalled before the reset so nothing can reach a destroyed handler.
        installExceptionHandler(nullptr);
        m_handler.reset();
        m_settings.reset();
    }

    // The form post's reply names this address, and the submission's second request goes to it.
    QByteArray uploadAddress() const { return m_server.url("/upload.php").toLatin1(); }

    // A progress dialog posting to server, by default the fixture's.
    std::unique_ptr<SubmissionProgressDialog> progressDialog(const LocalHttpServer* server = nullptr) {
        // Lets one test aim the dialog at a server of its own, so held replies of different cases
        // never mix.
        const LocalHttpServer& to = server != nullptr ? *server : m_server;
        // The share test expects these values as level, moves, nick and email in the form body, in
        // this order.
        const Submission submission{QStringLiteral("007"), QStringLiteral("000123"), QStringLiteral("Tom"),
                                    QStringLiteral("tom@example.org"), m_recording.bytes()};
        // No parent: the test owns the dialog and decides when it dies.
        return std::make_unique<SubmissionProgressDialog>(
            nullptr, QStringLiteral("Sending My Victory Movements To Server"), submission,
            SubmitSettings{to.url(QStringLiteral("/submit.php"))});
    }

    std::unique_ptr<VictoryDialog> victoryDialog() {
        auto dialog = std::make_unique<VictoryDialog>(
            nullptr, QStringLiteral("Victory Dialog"), QStringLiteral("007"), QStringLiteral("000123"),
            QStringLiteral("Tom"), QStringLiteral("tom@example.org"), m_recording);
        // Gives the dialog the stored last_victory, which chooses the preselected action and
        // receives the choice made on O.K.
        dialog->useSettings(*m_settings);
        return dialog;
    }
};

} // namespace

TEST_F(SharingDialogTest, ProgressDialogShowsItsWindowAndSweepsTheBar) {
    auto dialog = progressDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sending My Victory Movements To Server"));
    EXPECT_EQ(dialog->size(), QSize(396, 84));
    EXPECT_EQ(labelText(*dialog, "Label1"), QStringLiteral("Status: "));
    EXPECT_EQ(labelText(*dialog, "Label2"), QStringLiteral("Delivering path..."));
    EXPECT_EQ(labelText(*dialog, "Label3"), QStringLiteral("Progress:"));
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(dialog->progressBar()->maximum(), 6000);
    EXPECT_EQ(dialog->progressBar()->value(), 0);
    // The timer runs from construction at 100 ms per tick, so one full sweep of 60 ticks takes six
    // seconds.
    EXPECT_TRUE(dialog->timer()->isActive());
    EXPECT_EQ(dialog->timer()->interval(), 100);

    std::vector<int> positions;
    for (int tick = 0; tick < 62; ++tick) {
        // Calling tick directly instead of waiting on the timer makes every position exact.
        dialog->tick();
        positions.push_back(dialog->progressBar()->value());
    }
    // Each tick adds 100: tick 1 gives 100 and tick 60 gives 6000, the maximum.
    for (int tick = 0; tick < 60; ++tick)
        EXPECT_EQ(positions[tick], 100 * (tick + 1)) << tick;
    // Tick 61 wraps to 100 and tick 62 gives 200, so the bar sweeps again instead of stopping
    // full.
    EXPECT_EQ(positions[60], 100);
    EXPECT_EQ(positions[61], 200);

    // Cancelling leaves the submission to go on alone; TearDown waits for it to finish.
    dialog->cancel();
}

TEST_F(SharingDialogTest, ProgressDialogClosesItselfWithTheSubmissionsResult) {
    // The form post is answered with a quoted message, a 1 and the upload address, and the upload
    // that follows gets a plain ok.
    m_server.script(
        {{Kind::Reply, 200, "\"Well done, Tom\",1," + uploadAddress()}, {Kind::Reply, 200, "ok"}});
    auto dialog = progressDialog();
    // exec returns Rejected even when the submission succeeds; the outcome is read from
    // resultText.
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(dialog->resultText(), QStringLiteral("Well done, Tom"));
    // When the submission ends the bar is set full and the timer stops.
    EXPECT_EQ(dialog->progressBar()->value(), 6000);
    EXPECT_FALSE(dialog->timer()->isActive());
    EXPECT_FALSE(dialog->isSubmitting());
    // Both the form post and the upload reached the server.
    EXPECT_EQ(m_server.requests().size(), 2u);
}

TEST_F(SharingDialogTest, ADialogWhoseSubmissionEndedBeforeItsModalRunDoesNotWait) {
    // A reply without the quoted-message form makes the result fall back to "No Results".
    m_server.script({{Kind::Reply, 200, "sorry"}});
    auto dialog = progressDialog();
    // The submission ends before exec is ever called.
    ASSERT_TRUE(waitUntil([&] { return !dialog->isSubmitting(); }));
    // Should the run wait after all, this ends it, so the test fails instead of hanging.
    // A run that returns Rejected did not wait for it.
    QTimer::singleShot(3000, dialog.get(), [&] { dialog->done(QDialog::Accepted); });
    // Rejected here proves the run closed at once; had it waited, the timer above would have ended
    // it with Accepted.
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(dialog->resultText(), QStringLiteral("No Results"));
}

TEST_F(SharingDialogTest, CancelEscAndTheCloseBoxCloseAtOnceAndTheServerStillGetsTheSubmission) {
    struct Case {
        const char* name;
        // Each way the player can dismiss the progress dialog.
        std::function<void(SubmissionProgressDialog&)> cancel;
    };
    const Case cases[] = {
        {"Cancel", [](SubmissionProgressDialog& d) { d.cancelButton()->click(); }},
        {"Esc", [](SubmissionProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](SubmissionProgressDialog& d) { d.close(); }},
    };
    for (const Case& c : cases) {
        // Each case has a server of its own.
        LocalHttpServer server;
        // Hold keeps the form post's reply pending until releaseHeld, so every dismissal happens
        // while that request is still open.
        server.script({{Kind::Hold, 200, "\"Held\",1," + server.url("/upload.php").toLatin1()},
                       {Kind::Reply, 200, {}}});

        auto dialog = progressDialog(&server);
        bool cancelled = false;
        // Parented to the dialog, so the poll dies with it.
        auto* poll = new QTimer(dialog.get());
        QObject::connect(poll, &QTimer::timeout, dialog.get(), [&, poll] {
            // Waits until the server has received the form post before dismissing.
            if (server.requests().empty()) return;
            poll->stop();
            cancelled = true;
            c.cancel(*dialog);
        });
        poll->start(10);
        EXPECT_EQ(dialog->exec(), QDialog::Rejected) << c.name;
        ASSERT_TRUE(cancelled) << c.name;
        // The server still holds the form post: the dialog closed without waiting for it.
        EXPECT_EQ(server.requests().size(), 1u) << c.name;
        EXPECT_FALSE(dialog->isVisible()) << c.name;
        EXPECT_FALSE(dialog->isSubmitting()) << c.name;
        // A dismissed dialog records no text at all, not even "No Results".
        EXPECT_EQ(dialog->resultText(), QString()) << c.name;
        // Dismissal sets the bar full just as a finished submission does.
        EXPECT_EQ(dialog->progressBar()->value(), 6000) << c.name;

        // The dialogs and the recording go away; the submission finishes alone.
        dialog.reset();
        // Released only after the dialog is gone; the submission must still send the upload on its
        // own.
        server.releaseHeld();
        ASSERT_TRUE(server.waitForRequests(2)) << c.name;
        EXPECT_EQ(server.requests()[1].target, "/upload.php") << c.name;
        // The submission must go away once its upload is done, without any dialog left.
        EXPECT_TRUE(waitUntil([] { return releasedClients() == 0; })) << c.name;
    }
}

TEST_F(SharingDialogTest, TheCancelStepsRunOnlyOnce) {
    // Only one held reply, so the submission is still running when the first cancel starts.
    m_server.script({{Kind::Hold, 200, "x,1," + uploadAddress()}});
    auto dialog = progressDialog();
    ASSERT_TRUE(m_server.waitForRequests(1));

    // A second click arrives while the first run lets the full bar be painted.
    bool secondRan = false;
    // A queued call runs only when events are processed, which happens inside the first cancel
    // while it paints the full bar, so the second cancel enters while the first is still running.
    QMetaObject::invokeMethod(
        dialog.get(),
        [&] {
            dialog->cancel();
            secondRan = true;
        },
        Qt::QueuedConnection);
    dialog->cancel();
    // True here proves the first cancel processed events before returning.
    EXPECT_TRUE(secondRan);
    EXPECT_FALSE(dialog->isSubmitting());
    EXPECT_EQ(dialog->resultText(), QString());

    // And once more afterwards, as the close event does.
    dialog->cancel();
    // The close event runs the cancel steps again; repeating them must change nothing.
    dialog->close();
    EXPECT_FALSE(dialog->isSubmitting());
    // Lets the held request finish so TearDown's wait can succeed.
    m_server.releaseHeld();
}

TEST_F(SharingDialogTest, ADialogDestroyedWhileItsSubmissionRunsIsNeverCalledBack) {
    // Destroying the dialog right after construction leaves the submission to send both requests;
    // the run survives only if nothing calls into the freed dialog once the reply arrives.
    m_server.script({{Kind::Hold, 200, "x,1," + uploadAddress()}, {Kind::Reply, 200, {}}});
    progressDialog().reset();
    ASSERT_TRUE(m_server.waitForRequests(1));
    m_server.releaseHeld();
    ASSERT_TRUE(m_server.waitForRequests(2));
}

TEST_F(SharingDialogTest, TheTemporaryDirectoryComesFromTheVariableTemp) {
    // temporaryDirectory gives temp's value with one slash appended.
    EXPECT_EQ(SubmissionProgressDialog::temporaryDirectory(), m_temp.path() + u'/');
    qputenv("temp", QFile::encodeName(m_temp.path() + "/"));
    // A value already ending in a slash gets no second one.
    EXPECT_EQ(SubmissionProgressDialog::temporaryDirectory(), m_temp.path() + u'/');
    qunsetenv("temp");
    // An unset variable reads as a null string.
    EXPECT_EQ(SubmissionProgressDialog::readEnvVar("temp"), QString());
    // With temp unset the directory falls back to Qt's temporary path plus a slash, never to a
    // bare slash.
    EXPECT_EQ(SubmissionProgressDialog::temporaryDirectory(), QDir::tempPath() + u'/');
    EXPECT_NE(SubmissionProgressDialog::temporaryDirectory(), QStringLiteral("/"));
}

TEST_F(SharingDialogTest, VictoryDialogShowsItsTexts) {
    auto dialog = victoryDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Victory Dialog"));
    EXPECT_EQ(dialog->size(), QSize(435, 362));
    EXPECT_EQ(part<RibbonStrip>(*dialog, "Ribbon")->height(), 24);
    EXPECT_EQ(part<RibbonStrip>(*dialog, "Ribbon")->colorSchemeName(), QStringLiteral("Blue"));
    EXPECT_EQ(part<EffectLabel>(*dialog, "lblCon")->caption(), QStringLiteral(" CONGRATULATION!"));
    EXPECT_EQ(part<EffectLabel>(*dialog, "lblWon")->caption(), QStringLiteral("YOU HAVE WON"));
    EXPECT_EQ(part<EffectLabel>(*dialog, "Label1")->caption(), QStringLiteral("THIS LEVEL"));
    EXPECT_EQ(part<QLabel>(*dialog, "lblpassword")->text(), QStringLiteral("Password: "));
    // The dialog starts with this placeholder until setNextLevelCode replaces it.
    EXPECT_EQ(dialog->nextLevelCode(), QStringLiteral("xxxxxxxxxx"));
    EXPECT_EQ(part<RadioGroup>(*dialog, "cxRG")->title(), QStringLiteral("Winner Action:"));
    ASSERT_EQ(part<RadioGroup>(*dialog, "cxRG")->count(), 3);
    EXPECT_EQ(part<RadioGroup>(*dialog, "cxRG")->item(0)->text(),
              QStringLiteral("Share My Path with Others"));
    EXPECT_EQ(part<RadioGroup>(*dialog, "cxRG")->item(1)->text(), QStringLiteral("Save My Path On Disk"));
    EXPECT_EQ(part<RadioGroup>(*dialog, "cxRG")->item(2)->text(), QStringLiteral("No Action"));
    EXPECT_EQ(part<RadioGroup>(*dialog, "cxRG")->geometry(), QRect(199, 162, 216, 123));
    EXPECT_EQ(part<QPushButton>(*dialog, "cxOK")->text(), QStringLiteral("O.K."));
    EXPECT_EQ(part<QPushButton>(*dialog, "cxOK")->geometry(), QRect(340, 296, 75, 25));
    // The award picture is loaded from a file beside the program; without it the size checks below
    // would mean nothing.
    ASSERT_NE(part<QLabel>(*dialog, "Image")->pixmap().isNull(), true)
        << "the award picture is missing beside the program";
    // The image label takes exactly the size of its picture.
    EXPECT_EQ(part<QLabel>(*dialog, "Image")->size(), part<QLabel>(*dialog, "Image")->pixmap().size());

    dialog->setNextLevelCode(QStringLiteral("KLMNOPQRST"));
    // The background colour fills behind the picture.
    dialog->setAwardBackground(QColor(1, 2, 3));
    // The picture's corners are transparent: the colour shows there.
    EXPECT_EQ(part<QLabel>(*dialog, "Image")->grab().toImage().pixelColor(2, 2), QColor(1, 2, 3));
}

TEST_F(SharingDialogTest, VictoryDialogPreselectsTheLastWinnerActionAndFocusesOK) {
    // Stored values 0 to 2 select that item; 5 and -1 are out of range and select nothing,
    // reported as -1.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, -1}, {-1, -1}};
    for (const auto& [stored, selected] : cases) {
        // Set before the dialog is built, because the dialog reads the value in useSettings.
        m_settings->setLastVictory(stored);
        auto dialog = victoryDialog();
        EXPECT_EQ(part<RadioGroup>(*dialog, "cxRG")->itemIndex(), selected) << stored;
        // Focus is only checked once the dialog is shown; O.K. must get it in every case.
        dialog->show();
        EXPECT_EQ(dialog->focusWidget(), part<QPushButton>(*dialog, "cxOK")) << stored;
        dialog->hide();
    }
}

TEST_F(SharingDialogTest, NoActionRemembersTheChoiceAndDoesNothing) {
    auto dialog = victoryDialog();
    // NoAction is stored as 2, as the check below shows.
    part<RadioGroup>(*dialog, "cxRG")->setItemIndex(VictoryDialog::NoAction);
    part<QPushButton>(*dialog, "cxOK")->click();
    EXPECT_EQ(m_settings->lastVictory(), 2);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(m_dialogs.boxes.empty());
    EXPECT_TRUE(m_dialogs.fileFilters.empty());
    EXPECT_TRUE(m_server.requests().empty());
    // A new dialog reads the stored value back and preselects No Action.
    EXPECT_EQ(part<RadioGroup>(*victoryDialog(), "cxRG")->itemIndex(), 2);

    // With nothing chosen, O.K. stores that and does nothing either.
    m_settings->setLastVictory(7);
    // Stored value 7 is out of range, so nothing is selected and O.K. stores -1.
    auto none = victoryDialog();
    part<QPushButton>(*none, "cxOK")->click();
    EXPECT_EQ(m_settings->lastVictory(), -1);
    EXPECT_TRUE(m_dialogs.boxes.empty());
}

TEST_F(SharingDialogTest, SaveWritesTheRecordingThroughTheSaveDialog) {
    const QString path = m_temp.filePath("mine.cwm");
    // The next save dialog returns this path.
    m_dialogs.fileAnswers.push_back(path);
    auto dialog = victoryDialog();
    part<RadioGroup>(*dialog, "cxRG")->setItemIndex(VictoryDialog::SaveAction);
    part<QPushButton>(*dialog, "cxOK")->click();
    EXPECT_EQ(m_settings->lastVictory(), 1);
    ASSERT_EQ(m_dialogs.fileFilters.size(), 1);
    // Exactly one save dialog was shown, with this filter.
    EXPECT_EQ(m_dialogs.fileFilters[0], QStringLiteral("cratewright movements (*.cwm)"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kRecording);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    // Cancelling the save dialog writes nothing and still closes the victory dialog.
    m_dialogs.fileAnswers.push_back(std::nullopt);
    // The queued nullopt makes this dialog's save dialog report a cancel.
    auto cancelled = victoryDialog();
    part<RadioGroup>(*cancelled, "cxRG")->setItemIndex(VictoryDialog::SaveAction);
    part<QPushButton>(*cancelled, "cxOK")->click();
    EXPECT_EQ(cancelled->result(), QDialog::Accepted);
    // Only the first case's file exists; the cancelled save created none.
    EXPECT_EQ(QDir(m_temp.path()).entryList(QDir::Files), QStringList{"mine.cwm"});
}

TEST_F(SharingDialogTest, ASaveThatFailsGoesToTheExceptionHandler) {
    // The parent folders do not exist, so the file cannot be created.
    m_dialogs.fileAnswers.push_back(m_temp.filePath("missing/folder/mine.cwm"));
    auto dialog = victoryDialog();
    part<RadioGroup>(*dialog, "cxRG")->setItemIndex(VictoryDialog::SaveAction);
    part<QPushButton>(*dialog, "cxOK")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    QFile log(m_handler->logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "nothing was logged";
    // The dialog still closes with Accepted, and the failure reaches the handler's log, which
    // names the file.
    EXPECT_TRUE(log.readAll().contains("mine.cwm"));
}

TEST_F(SharingDialogTest, AFailedSaveShowsTheFileAndTheReasonAndIsLogged) {
    // The player must learn that the path is not on disk, and from which file and why.
    QDir(m_temp.path()).mkdir("folder.cwm");
    // Two ways to fail: missing parent folders, and a folder standing where the file would go.
    const QString cases[] = {m_temp.filePath("missing/folder/mine.cwm"), m_temp.filePath("folder.cwm")};
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        // Boxes from the previous case are cleared so each case sees only its own.
        m_dialogs.boxes.clear();
        m_dialogs.fileAnswers.push_back(path);
        auto dialog = victoryDialog();
        part<RadioGroup>(*dialog, "cxRG")->setItemIndex(VictoryDialog::SaveAction);
        part<QPushButton>(*dialog, "cxOK")->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        ASSERT_EQ(m_dialogs.boxes.size(), 1u);
        EXPECT_EQ(m_dialogs.boxes[0].icon, MessageIcon::Error);
        EXPECT_EQ(m_dialogs.boxes[0].buttons, unsigned(OkButton));
        // The box text must start with the quoted path and ". ", followed by a reason that is not
        // empty.
        const QString start = "Cannot create file \"" + path + "\". ";
        EXPECT_TRUE(m_dialogs.boxes[0].text.startsWith(start)) << m_dialogs.boxes[0].text.toStdString();
        EXPECT_GT(m_dialogs.boxes[0].text.size(), start.size()) << "no reason given";
        QFile log(m_handler->logFile());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "nothing was logged";
        // The log holds the very text the box showed; it is read in the local 8-bit encoding.
        EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).contains(m_dialogs.boxes[0].text));
    }
}

TEST_F(SharingDialogTest, SavingOverAnExistingFileReplacesItWithoutAQuestion) {
    const QString path = m_temp.filePath("mine.cwm");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 100 bytes, longer than the 6-byte recording, so leftover bytes would show if the file
        // were not truncated.
        old.write(QByteArray(100, '\x26'));
    }
    m_dialogs.fileAnswers.push_back(path);
    auto dialog = victoryDialog();
    part<RadioGroup>(*dialog, "cxRG")->setItemIndex(VictoryDialog::SaveAction);
    part<QPushButton>(*dialog, "cxOK")->click();
    // No box, so there was no question about replacing the file.
    EXPECT_TRUE(m_dialogs.boxes.empty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kRecording);
}

TEST_F(SharingDialogTest, ShareSendsTheSolutionAndShowsTheOutcome) {
    struct Case {
        const char* name;
        std::vector<ScriptedResponse> script;
        MessageIcon icon;
        QString text;
        unsigned buttons;
        int helpContext;
        size_t requests;
    };
    // The expected warning is the failure text for an empty argument from its seventh character
    // on; only a prefix comparison is made below.
    const QString failedSend = failedSendText(QString()).mid(6);
    const Case cases[] = {
        {"accepted",
         {{Kind::Reply, 200, "\"Well done, Tom\",1," + uploadAddress()}, {Kind::Reply, 200, {}}},
         MessageIcon::Information,
         QStringLiteral("Well done, Tom"),
         OkButton,
         0,
         2},
        {"nothing accepted",
         {{Kind::Reply, 200, "sorry"}},
         MessageIcon::Information,
         QStringLiteral("No Results"),
         OkButton,
         0,
         1},
        {"status 500",
         {{Kind::Reply, 500, {}}},
         MessageIcon::Warning,
         failedSend,
         OkButton | HelpButton,
         11000,
         1},
    };
    // Counts the requests earlier cases already sent to the shared fixture server.
    size_t seen = 0;
    for (const Case& c : cases) {
        // Clears the previous script before a new one is set.
        m_server.script({});
        // Default responses pad the script for requests already served, so this case's responses
        // line up with its new requests.
        std::vector<ScriptedResponse> script(seen, ScriptedResponse{});
        script.insert(script.end(), c.script.begin(), c.script.end());
        m_server.script(script);
        m_dialogs.boxes.clear();

        auto dialog = victoryDialog();
        part<RadioGroup>(*dialog, "cxRG")->setItemIndex(VictoryDialog::ShareAction);
        part<QPushButton>(*dialog, "cxOK")->click();
        // Share is stored as 0 whatever the outcome.
        EXPECT_EQ(m_settings->lastVictory(), 0) << c.name;
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.name;

        const auto requests = m_server.requests();
        ASSERT_EQ(requests.size(), seen + c.requests) << c.name;
        // The form post carries the level, moves, nick and email from the fixture's dialog.
        EXPECT_EQ(requests[seen].body, "level=007&moves=000123&nick=Tom&email=tom@example.org") << c.name;
        seen = requests.size();

        // Exactly one box reports each outcome: the server's message, "No Results", or a warning
        // with Help for status 500.
        ASSERT_EQ(m_dialogs.boxes.size(), 1u) << c.name;
        const MessageBoxCall& box = m_dialogs.boxes[0];
        EXPECT_EQ(box.icon, c.icon) << c.name;
        EXPECT_TRUE(box.text.startsWith(c.text)) << c.name << ": " << box.text.toStdString();
        EXPECT_EQ(box.buttons, c.buttons) << c.name;
        EXPECT_EQ(box.helpContext, c.helpContext) << c.name;
    }
}

TEST_F(SharingDialogTest, ClosingTheVictoryDialogByItsFrameRunsNoAction) {
    // Save is selected but not confirmed, so the stored 0 must survive.
    m_settings->setLastVictory(0);
    auto dialog = victoryDialog();
    part<RadioGroup>(*dialog, "cxRG")->setItemIndex(VictoryDialog::SaveAction);
    dialog->show();
    dialog->close();
    // Closing by the frame rejects the dialog, stores nothing and shows no save dialog.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_settings->lastVictory(), 0);
    EXPECT_TRUE(m_dialogs.fileFilters.empty());
}

TEST_F(SharingDialogTest, QuittingTheGameWhileASubmissionRunsNeitherCrashesNorHangs) {
    // The server holds the form post; the game quits with the progress dialog up.
    m_server.script({{Kind::Hold, 200, "x,1," + uploadAddress()}});
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Offscreen platform, so the probe needs no display; temp points at the test's folder.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("temp", m_temp.path());
    probe.setProcessEnvironment(environment);
    // The probe program gets the program folder holding app.ini and the argument "1500".
    probe.start(QStringLiteral(CW_QUIT_PROBE), {m_programDir.path(), "1500"});
    // Twenty seconds before the quit counts as hung.
    ASSERT_TRUE(probe.waitForFinished(20000)) << "the game hung on quitting";
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().constData();
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().constData();
    // The probe must report live=0 on its standard output.
    EXPECT_TRUE(probe.readAllStandardOutput().contains("live=0"));
    // Only the held form post arrived; no upload followed before the quit.
    EXPECT_EQ(m_server.requests().size(), 1u);
    m_server.releaseHeld();
}

TEST_F(SharingDialogTest, ACancelBeforeTheUploadHasFinishedShowsNothing) {
    struct Case {
        const char* name;
        std::vector<ScriptedResponse> script;
        size_t requestsAtCancel; // the request that is held when the player cancels
    };
    // An accepting reply naming the upload address, so the submission goes on to a second request.
    const QByteArray accepting = "\"Thank you, Tom\",1," + uploadAddress();
    // The first case cancels while the form post is held; the second lets it pass and cancels
    // while the upload is held.
    const Case cases[] = {
        {"during the form post", {{Kind::Hold, 200, accepting}, {Kind::Reply, 200, {}}}, 1},
        {"during the upload", {{Kind::Reply, 200, accepting}, {Kind::Hold, 200, {}}}, 2},
    };
    size_t seen = 0;
    for (const Case& c : cases) {
        std::vector<ScriptedResponse> script(seen, ScriptedResponse{});
        script.insert(script.end(), c.script.begin(), c.script.end());
        m_server.script(script);
        m_dialogs.boxes.clear();

        auto dialog = victoryDialog();
        part<RadioGroup>(*dialog, "cxRG")->setItemIndex(VictoryDialog::ShareAction);
        bool cancelled = false;
        auto* poll = new QTimer(dialog.get());
        QObject::connect(poll, &QTimer::timeout, dialog.get(), [&, poll] {
            // The progress dialog is looked up as a child of the victory dialog, and the cancel
            // waits until it exists and the held request has arrived.
            auto* progress = dialog->findChild<SubmissionProgressDialog*>();
            if (progress == nullptr || m_server.requests().size() < seen + c.requestsAtCancel) return;
            poll->stop();
            cancelled = true;
            progress->cancelButton()->click();
        });
        poll->start(10);
        // The click returns only after the progress dialog has been cancelled, because the poll
        // runs inside the modal run that O.K. starts.
        part<QPushButton>(*dialog, "cxOK")->click();
        ASSERT_TRUE(cancelled) << c.name;
        EXPECT_TRUE(m_dialogs.boxes.empty()) << c.name << ": " << m_dialogs.boxes[0].text.toStdString();

        // The submission goes on alone to the server's end and still tells the player nothing.
        m_server.releaseHeld();
        // Both requests of this case reach the server even though the player cancelled.
        ASSERT_TRUE(m_server.waitForRequests(seen + 2)) << c.name;
        EXPECT_TRUE(waitUntil([] { return releasedClients() == 0; })) << c.name;
        // Even after finishing, the cancelled submission shows the player no box.
        EXPECT_TRUE(m_dialogs.boxes.empty()) << c.name;
        // Carries this case's request count into the next case's padding.
        seen = m_server.requests().size();
    }
}

TEST_F(SharingDialogTest, TheRealMessageBoxShowsOutsideTextPlainAndCutShort) {
    const QString markup = QStringLiteral("<h1>Prize</h1><img src=\"/usr/share/pixmaps/debian-logo.png\">"
                                          "<a href=\"http://elsewhere.example/\">claim it</a>");
    QString words;
    // 1000 times "word " is 5000 characters with spaces to wrap at.
    for (int i = 0; i < 1000; ++i)
        words += QStringLiteral("word ");
    // A single 5000-character word, with no space to wrap at.
    const QString oneWord(5000, u'x');
    const QString ownText = QStringLiteral("CONGRATULATION!\r\nYOU WON THE GAME");
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    // Markup and the game's own text with CRLF come back unchanged as plain text; the long texts
    // are cut to 999 characters plus an ellipsis, 1000 in all.
    const Case cases[] = {
        {"markup", markup, markup},
        {"the game's own text", ownText, ownText},
        {"a thousand words", words, words.left(999) + QChar(0x2026)},
        {"one endless word", oneWord, oneWord.left(999) + QChar(0x2026)},
    };
    // The available geometry of the primary screen; the whole box, frame included, must fit in it.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const Case& c : cases) {
        const ShownBox box = showInRealBox(c.text);
        ASSERT_TRUE(box.shown) << c.name;
        EXPECT_EQ(box.format, Qt::PlainText) << c.name;
        EXPECT_EQ(box.text, c.shown) << c.name;
        EXPECT_LE(box.size.width(), screen.width()) << c.name;
        EXPECT_LE(box.size.height(), screen.height()) << c.name;
    }
}

TEST(SharingMessageBoxText, IsCutToItsLimitWithoutSplittingACharacter) {
    const QString party = QString::fromUtf8("\xF0\x9F\x8E\x89"); // one character, two code units
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    // With limit L: L+1 units become L-1 letters and an ellipsis, L in all; a pair at units L-1
    // and L would leave half a character, so it is dropped and the result is L-1 long; a pair
    // ending at unit L-1 is kept whole before the ellipsis, L in all.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"exactly at the limit", QString(kMaxBoxTextLength, u'a'), QString(kMaxBoxTextLength, u'a')},
        {"one over the limit", QString(kMaxBoxTextLength + 1, u'a'),
         QString(kMaxBoxTextLength - 1, u'a') + QChar(0x2026)},
        {"a pair across the cut", QString(kMaxBoxTextLength - 2, u'a') + party + QStringLiteral("bc"),
         QString(kMaxBoxTextLength - 2, u'a') + QChar(0x2026)},
        {"a pair before the cut", QString(kMaxBoxTextLength - 3, u'a') + party + QStringLiteral("bc"),
         QString(kMaxBoxTextLength - 3, u'a') + party + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boxText(c.text), c.shown) << c.name;
        // No input yields more than the limit in UTF-16 code units.
        EXPECT_LE(boxText(c.text).size(), kMaxBoxTextLength) << c.name;
    }
}
