// The game in the main window: level start, keys on the board, the level menu, movement files,
// replay and completion, played on small maps in a folder of their own.
#include "board/BoardView.h"
#include "board/MapFile.h"
#include "sharing/RadioGroup.h"
#include "sharing/VictoryDialog.h"
#include "shell/ExceptionHandler.h"
#include "shell/Settings.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowParts.h"
#include "ui/EffectLabel.h"
#include "ui/MainWindow.h"
#include "ui/PlayfieldImage.h"
#include "ui/StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

// Worker at (1,1); one crate at (2,2) left of its target at (3,2), with a wall behind the target;
// the corridor of row 1 ends in a wall at column 5.
const char* const kSmallLevel = "1111111\r\n"
                                "1300011\r\n"
                                "1024101\r\n"
                                "1111111\r\n";

// Each test gets a fresh temporary folder with map and texture subfolders, a main window reading
// its data from there, and a 5 ms timer that closes every victory dialog and notes what it showed.
// Members are built in declaration order, so dir exists before settings takes its path. The form
// is declared last, so it is destroyed first, before the dialogs object and the timer.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(dir.isValid());
        const QString data = QStringLiteral(CW_SOURCE_DIR "/data/");
        QDir().mkpath(dir.filePath("map"));
        QDir().mkpath(dir.filePath("texture"));
        // Only these seven textures are copied and no sound or music is, which the tests about
        // missing sounds and music rely on.
        for (const char* name :
             {"wall.bmp", "cross.bmp", "box.bmp", "cwL.bmp", "cwU.bmp", "cwR.bmp", "cwD.bmp"})
            ASSERT_TRUE(QFile::copy(data + "texture/" + name, dir.filePath(QString("texture/") + name)))
                << name;
        // Levels 1 and 2 share one map, so a test that finishes level 1 lands on a level it can
        // play with the same moves.
        writeMap(1, kSmallLevel);
        writeMap(2, kSmallLevel);
        // The window is given the test folder before any test starts a level; the path is passed
        // with a trailing slash.
        form = std::make_unique<MainWindow>(settings);
        form->setDataDirectory(dir.path() + "/");
        // Whenever the victory dialog is up, note what it shows and close it as its close box does.
        QObject::connect(&victoryWatch, &QTimer::timeout, [this] {
            // A key press that completes a level returns only after this timer has found and
            // closed the modal dialog, because the dialog runs while the press is still being
            // handled; that is why victories is already filled on the test's next line.
            if (auto* victory = qobject_cast<VictoryDialog*>(QApplication::activeModalWidget())) {
                victories << victory->nextLevelCode();
                // Reads whether the share entry of the dialog's cxRG group is enabled; collection
                // levels show it disabled, as the collection test checks.
                sharingOffered
                    << victory->findChild<RadioGroup*>("cxRG")->item(VictoryDialog::ShareAction)->isEnabled();
                victory->reject();
            }
        });
        // The timer fires only while an event loop runs, which the modal dialog provides during
        // the press.
        victoryWatch.start(5);
    }

    // Names the file by the level in two digits: level 1 writes map/01.map, level 21 writes
    // map/21.map. WriteOnly truncates an existing map, so a test may replace level 1 before
    // pressing Refresh; the file is closed when f goes out of scope.
    void writeMap(int level, const QByteArray& text) {
        QFile f(dir.filePath(QString("map/%1.map").arg(level, 2, 10, QChar('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Writes a movement file into the test's folder and opens it through the quick-access Open, as
    // a player would: the replay starts.
    void openMovements(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the bytes to disk before the window opens the same path.
        f.close();
        // The scripted file dialog answers the next question with this path, so triggering Open
        // reads the file just written.
        dialogs.fileAnswers = {path};
        part<QAction>(*form, "act_open")->trigger();
    }

    // Sends a press and a release straight to the window object; modifiers default to none.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form.get(), key, modifiers);
    }

    const WorkerSprite& workerSprite() const { return form->boardView().worker(); }
    // Columns map to x and rows to y, so the starting cell of the small level reads as QPoint(1,
    // 1).
    QPoint worker() const { return {workerSprite().cell().column, workerSprite().cell().row}; }
    // Empty while no level has started, which is how the first test tells that the worker is not
    // drawn yet.
    std::optional<Direction> facing() const { return workerSprite().facing(); }
    int crates() const { return form->boardView().crateCount(); }
    int crateColumn(int crate) const { return form->boardView().crate(crate).cell().column; }
    // The board is indexed column first, then row.
    uint8_t cell(int column, int row) const { return session().state().board[column][row]; }
    // A session with no recording, as before the first level, reads as an empty array, so tests
    // compare without a null check.
    QByteArray recording() const {
        return session().recording() ? session().recording()->bytes() : QByteArray();
    }
    QString movesText() const { return part<StatusBar>(*form, "dxStatusBar")->movesLabel()->text(); }
    const GameSession& session() const { return form->session(); }
    int level() const { return session().level(); }
    int moves() const { return session().moveCount(); }
    // Uses findChild rather than part, so a missing button gives null without failing the test.
    QAction* levelButton(int level) const {
        return form->findChild<QAction*>(QStringLiteral("dxLevel%1").arg(level));
    }
    // Starts `level`, opening it first the way a player who knows its code would.
    void startAtLevel(int level) {
        // Unlocking with the level's own code first skips the code prompt that a locked level's
        // button would show; only then is the level chosen and restarted, which starts play on it.
        form->session().unlockWithCode(level, session().levelCode(level));
        form->session().chooseLevel(level);
        form->restartLevel();
    }

    QTemporaryDir dir;
    // Settings live in the temporary folder, so the collection file and level a test stores go
    // away with it; dir must stay declared above this line for its path to exist here.
    Settings settings{dir.path()};
    // Tests queue the answers for file and input dialogs here and read back the message boxes,
    // file filters and input prompts that the window produced.
    ScriptedDialogs dialogs;
    QTimer victoryWatch;
    QStringList victories;      // the code each victory dialog showed
    QList<bool> sharingOffered; // whether each victory dialog offered to share
    // Held by pointer so it can be built in SetUp once the folder is filled.
    std::unique_ptr<MainWindow> form;
};

// Before the first Refresh no level has started: an arrow and the finish key C are both ignored,
// level 1 is preselected, and no recording exists yet.
TEST_F(GameTest, KeysDoNothingBeforeTheFirstLevel) {
    press(Qt::Key_Right);
    press(Qt::Key_C);
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(level(), 1);
    EXPECT_FALSE(facing()) << "the worker stays undrawn";
    EXPECT_EQ(session().recording(), nullptr);
}

TEST_F(GameTest, FirstRefreshStartsLevelOne) {
    // The first Refresh hides the intro label and starts level 1.
    part<QAction>(*form, "act_Refresh")->trigger();
    EXPECT_TRUE(part<EffectLabel>(*form, "lblIntro")->isHidden());
    EXPECT_EQ(form->windowTitle(), "Cratewright v1.2 - level 1");
    EXPECT_EQ(movesText(), "moves: 0");
    EXPECT_EQ(part<StatusBar>(*form, "dxStatusBar")->levelButton()->text(), "Level 1");
    EXPECT_FALSE(session().inputLocked());
    EXPECT_EQ(worker(), QPoint(1, 1));
    EXPECT_EQ(facing(), Direction::Up);
    // Sprites sit at 32 pixels per cell plus 147 pixels down: cell (1,1) gives (32, 179), and the
    // crate's cell (2,2) gives (64, 211).
    EXPECT_EQ(workerSprite().pos(), QPoint(32, 147 + 32));
    ASSERT_EQ(crates(), 1);
    EXPECT_EQ(form->boardView().crate(0).pos(), QPoint(64, 147 + 64));
    EXPECT_EQ(cell(1, 1), CellFloor) << "the worker's cell is not written";
    EXPECT_EQ(cell(2, 2), CellCrate);
    EXPECT_EQ(cell(3, 2), CellTarget);
    EXPECT_EQ(cell(0, 0), CellWall);
    EXPECT_TRUE(dialogs.boxes.empty());
    // The wall texture was copied into the surface at cell (0, 0), the cross at (3, 2).
    const QImage& surface = part<PlayfieldImage>(*form, "Image")->picture();
    // The surface has no 147-pixel offset: the centre of cell (c, r) is (c*32 + 16, r*32 + 16), so
    // (16, 16) is the wall at (0,0) and (112, 80) the cross at (3,2); a pixel that is not cream
    // there shows a texture was drawn.
    EXPECT_NE(surface.pixel(16, 16), qRgb(254, 239, 182));
    EXPECT_NE(surface.pixel(3 * 32 + 16, 2 * 32 + 16), qRgb(254, 239, 182));
    EXPECT_EQ(surface.pixel(2 * 32 + 16, 32 + 16), qRgb(254, 239, 182)) << "floor stays cream";
}

TEST_F(GameTest, StepsAreCountedAndRecordedRefusedOnesAreNot) {
    part<QAction>(*form, "act_Refresh")->trigger();
    // Row 1 is floor from column 1 to 4 and wall at column 5, so three steps go through.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Right); // the fourth meets the wall
    EXPECT_EQ(worker(), QPoint(4, 1));
    // A refused step still turns the worker, but it adds neither a move nor a recorded byte.
    EXPECT_EQ(facing(), Direction::Right);
    EXPECT_EQ(moves(), 3);
    // Each right step records the byte 39 (0x27).
    EXPECT_EQ(recording(), QByteArray(3, char(39)));
    EXPECT_EQ(movesText(), "moves: 3");
    // Shift and Ctrl change nothing about a move.
    press(Qt::Key_Left, Qt::ShiftModifier);
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(worker(), QPoint(2, 1));
    // Each left step records 0x25, appended after the three rights; the worker is back at (2,1).
    EXPECT_EQ(recording(), QByteArray("\x27\x27\x27\x25\x25"));
}

TEST_F(GameTest, PushingTheLastCrateHomeCompletesAndStartsTheNextLevel) {
    part<QAction>(*form, "act_Refresh")->trigger();
    // Down takes the worker to (1,2), beside the crate at (2,2) with its target at (3,2).
    press(Qt::Key_Down);
    EXPECT_EQ(level(), 1);
    press(Qt::Key_Right); // pushes the crate onto its target
    EXPECT_EQ(victories, QStringList{"Pallet"}) << "the dialog shows level 2's code";
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(form->windowTitle(), "Cratewright v1.2 - level 2");
    EXPECT_EQ(moves(), 0);
    EXPECT_TRUE(recording().isEmpty());
    EXPECT_EQ(crates(), 1);
    EXPECT_EQ(crateColumn(0), 2) << "the new level's crate stands where its map puts it";
    EXPECT_TRUE(session().isUnlocked(2));
    EXPECT_TRUE(levelButton(2)->icon().isNull()) << "level 2 lost its lock";
    EXPECT_TRUE(levelButton(2)->isChecked());
    EXPECT_EQ(part<StatusBar>(*form, "dxStatusBar")->levelButton()->text(), "Level 2");
}

TEST_F(GameTest, FinishKeyCompletesAtOnce) {
    part<QAction>(*form, "act_Refresh")->trigger();
    // C finishes the level without any crate moving, and the next level starts as it would after a
    // push.
    press(Qt::Key_C);
    EXPECT_EQ(victories.size(), 1);
    EXPECT_EQ(level(), 2);
}

TEST_F(GameTest, FinishKeyIsTheLetterCOrTheKeyInItsPlaceUnderLayoutsWithoutLatinLetters) {
    // Key codes as X reports them: 54 is the physical C key, 31 the I key, 55 the V key.
    struct Case {
        const char* layout;
        int key;
        const char* text;
        quint32 scanCode;
        bool finishes;
    };
    // The rule the cases trace: when the key is a Latin letter, only Key_C finishes, wherever it
    // sits (Dvorak's j on scan code 54 does not, its c on 31 does); otherwise the physical C key,
    // scan code 54, finishes, and any other scan code, 0 included, does not.
    const Case cases[] = {
        {"Russian, the C key", 0x0421, "\u0441", 54, true},
        {"Greek, the C key", 0x03a8, "\u03c8", 54, true},
        {"Russian, the V key", 0x041c, "\u043c", 55, false},
        {"Dvorak, the C key writes j", Qt::Key_J, "j", 54, false},
        {"Dvorak, the I key writes c", Qt::Key_C, "c", 31, true},
        {"a made-up key without a native code", 0x0421, "\u0441", 0, false},
        {"a key without a symbol in the C place", Qt::Key_unknown, "", 54, true},
    };
    for (const auto& c : cases) {
        // Each case starts level 1 again, since a finishing case leaves the game on level 2.
        startAtLevel(1);
        const qsizetype before = victories.size();
        // Built by hand so the event carries the native scan code and the layout's text; the
        // native virtual key and modifiers are 0.
        QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, c.scanCode, 0, 0, QString::fromUtf8(c.text));
        // sendEvent handles the event before it returns, so the count below already includes any
        // victory.
        QCoreApplication::sendEvent(form.get(), &event);
        // Compared as a difference, since victories keeps growing over the cases.
        EXPECT_EQ(victories.size() - before, c.finishes ? 1 : 0) << c.layout;
        EXPECT_EQ(level(), c.finishes ? 2 : 1) << c.layout;
    }
}

TEST_F(GameTest, AClickOnThePlayfieldOrAPieceGivesTheBoardTheKeyboardAtOnce) {
    // Shown and active, because focus moves between real widgets in this test.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    part<QAction>(*form, "act_Refresh")->trigger();
    // Sprite geometries are in the window's coordinates; subtracting the playfield's position
    // turns their centres into playfield points, which inWindow later turns back.
    auto* playfield = part<PlayfieldImage>(*form, "Image");
    // Open playfield right of the level, and the middle of the worker's and the crate's sprites.
    const QPoint places[] = {QPoint(900, 500), workerSprite().geometry().center() - playfield->pos(),
                             form->boardView().crate(0).geometry().center() - playfield->pos()};
    // Each of the three fields is paired with each of the three places, nine rounds in all.
    for (const char* name : {"cxNick", "cxEmail", "cxWavControl"}) {
        for (QPoint at : places) {
            auto* field = part<QWidget>(*form, name);
            // A click at (10, 8) inside the field gives it the focus, and a typed A goes to it, so
            // the board starts each round without the keyboard.
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(10, 8));
            ASSERT_TRUE(field->hasFocus()) << name;
            QTest::keyClick(field, Qt::Key_A);
            // The click goes where a player's would: to the widget under the point, which lets
            // clicks through to the playfield when it is a piece.
            const QPoint inWindow = playfield->pos() + at;
            QWidget* under = form->childAt(inWindow);
            ASSERT_NE(under, nullptr);
            // mapFrom turns the window point into the chosen widget's own coordinates, where
            // mouseClick expects it.
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(form.get(), inWindow));
            EXPECT_TRUE(form->hasFocus()) << name << " then a click at " << at.x() << "," << at.y();
            // timer_form must be idle after the click, so the focus came from the click itself.
            EXPECT_FALSE(part<QTimer>(*form, "timer_form")->isActive()) << name;
            const int before = moves();
            // Keys go to whatever widget now has the focus, as a player's would; down and then up
            // bring the worker back to (1,1), so every round adds two moves from the same place.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            EXPECT_EQ(moves(), before + 2) << name << ": the arrows did not reach the board";
        }
    }
}

TEST_F(GameTest, FinishingTheLastLevelWinsTheGameAndReturnsToLevelOne) {
    // SetUp wrote only maps 01 and 02, so level 21 needs its own map.
    writeMap(21, kSmallLevel);
    startAtLevel(21);
    press(Qt::Key_C);
    // Finishing level 21 wins the game: the dialog shows No more levels instead of a code, one
    // message box follows, and play returns to level 1.
    EXPECT_EQ(victories, QStringList{"No more levels"});
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "CONGRATULATION!\r\nYOU WON THE GAME");
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(form->windowTitle(), "Cratewright v1.2 - level 1");
    ASSERT_NE(form->finishSound(), nullptr);
    // The sound is read from the sound folder beside the test program and compared byte for byte
    // with the window's finish sound.
    QFile levelSound(QApplication::applicationDirPath() + "/sound/finish-level.wav");
    ASSERT_TRUE(levelSound.open(QIODevice::ReadOnly));
    EXPECT_EQ(form->finishSound()->bytes(), levelSound.readAll()) << "the level-finished sound is back";
}

// The level folder of these tests holds no sound and no music: everything that cannot be opened is
// logged, and the game carries on silently.
TEST_F(GameTest, MissingSoundsAndMusicAreLoggedAndPlayGoesOn) {
    // The handler writes its log into a folder of its own, which is read after the handler is
    // removed.
    QTemporaryDir programDir;
    ExceptionHandler handler(programDir.path() + "/");
    // Installed for the level start and the finish below, and removed before the log is read.
    installExceptionHandler(&handler);
    writeMap(21, kSmallLevel);
    startAtLevel(21);
    EXPECT_FALSE(session().inputLocked()) << "a level without its music still starts";
    press(Qt::Key_C);
    EXPECT_EQ(level(), 1);
    EXPECT_FALSE(session().inputLocked());
    installExceptionHandler(nullptr);

    QFile log(handler.logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(log.readAll());
    // Accepts either the music file's name or the words music file in the log.
    EXPECT_TRUE(text.contains("level21.mid") || text.contains("music file")) << text.toStdString();
    EXPECT_TRUE(text.contains("finish-game.wav")) << text.toStdString();
    EXPECT_TRUE(text.contains("finish-level.wav")) << text.toStdString();
    // None of these texts is numbered, so the player saw only the game-won message.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "CONGRATULATION!\r\nYOU WON THE GAME");
}

TEST_F(GameTest, UndoAndRedoKeysMoveTheWorkerBackAndForthAndTheButtonsFollow) {
    // Shown and active, since Ctrl+Z and Ctrl+Y must reach the window as shortcuts.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    part<QAction>(*form, "act_Refresh")->trigger();
    auto* undo = part<QAction>(*form, "act_undo");
    auto* redo = part<QAction>(*form, "act_redo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    // The three moves end on the target at (3,2): right, right along row 1, then down.
    press(Qt::Key_Down);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint worker;
        Direction facing;
        bool canUndo, canRedo;
    };
    // Undo puts the worker back facing the way of the last move still kept, or up as at the start
    // once none is left: undoing down leaves (3,1) facing right, two more undos reach (1,1) facing
    // up, and a fourth undo does nothing. Ctrl+Y and Ctrl+Shift+Z both redo.
    const Step steps[] = {
        {Qt::Key_Backspace, Qt::NoModifier, {3, 1}, Direction::Right, true, true},
        {Qt::Key_Z, Qt::ControlModifier, {2, 1}, Direction::Right, true, true},
        {Qt::Key_Z, Qt::ControlModifier, {1, 1}, Direction::Up, false, true},
        {Qt::Key_Backspace, Qt::NoModifier, {1, 1}, Direction::Up, false, true},
        {Qt::Key_Y, Qt::ControlModifier, {2, 1}, Direction::Right, true, true},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, {3, 1}, Direction::Right, true, true},
    };
    for (const Step& step : steps) {
        press(step.key, step.modifiers);
        EXPECT_EQ(worker(), step.worker) << step.key;
        EXPECT_EQ(facing(), step.facing) << step.key;
        EXPECT_EQ(undo->isEnabled(), step.canUndo) << step.key;
        EXPECT_EQ(redo->isEnabled(), step.canRedo) << step.key;
        // The moves label follows the recording's length after each undo and redo.
        EXPECT_EQ(movesText(), QString("moves: %1").arg(recording().size()));
    }
    // Two redos of the three undone moves leave two right steps, with the down still waiting for
    // redo.
    EXPECT_EQ(recording(), QByteArray("\x27\x27"));
    // A new move drops the move that waited for redo.
    press(Qt::Key_Right);
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(recording(), QByteArray("\x27\x27\x27"));
}

TEST_F(GameTest, UndoDuringAReplayStopsTheReplay) {
    part<QAction>(*form, "act_Refresh")->trigger();
    openMovements("walk.cwm", QByteArray(3, char(39)));
    // replayStep is called directly, so the test does not wait on the replay timer.
    form->replayStep();
    form->replayStep();
    EXPECT_EQ(worker(), QPoint(3, 1));
    part<QAction>(*form, "act_undo")->trigger();
    EXPECT_FALSE(part<QTimer>(*form, "Timer_replay")->isActive());
    // Two steps played and one undone leave the worker at (2,1) and a one-byte recording; the
    // file's third byte is gone.
    EXPECT_EQ(worker(), QPoint(2, 1));
    EXPECT_EQ(recording(), QByteArray(1, char(39)));
}

TEST_F(GameTest, ALevelStartEndsARunningReplay) {
    part<QAction>(*form, "act_Refresh")->trigger();
    openMovements("walk.cwm", QByteArray(3, char(39)));
    form->replayStep();
    EXPECT_EQ(worker(), QPoint(2, 1));
    // Refresh restarts level 1 while the replay timer still runs.
    part<QAction>(*form, "act_Refresh")->trigger();
    form->replayStep();
    EXPECT_FALSE(part<QTimer>(*form, "Timer_replay")->isActive())
        << "the new level's empty recording ends the replay";
    // The step that ends the replay moves nothing, so the worker stays at the new level's start.
    EXPECT_EQ(worker(), QPoint(1, 1));
}

TEST_F(GameTest, RefreshMidLevelRebuildsTheLevel) {
    part<QAction>(*form, "act_Refresh")->trigger();
    // Down and right solve level 1, so the rest of the test plays level 2.
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    ASSERT_EQ(level(), 2); // walk a little in level 2, then restart it
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    ASSERT_EQ(moves(), 2);
    // A Refresh after a level has started restarts the current level, not level 1.
    part<QAction>(*form, "act_Refresh")->trigger();
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(movesText(), "moves: 0");
    EXPECT_TRUE(recording().isEmpty());
    EXPECT_EQ(worker(), QPoint(1, 1));
    // The crate is back at column 2 and its target cell reads as a target again.
    EXPECT_EQ(crateColumn(0), 2);
    EXPECT_EQ(cell(3, 2), CellTarget);
}

TEST_F(GameTest, MissingMapShowsTheErrorAndLeavesAnEmptyBoard) {
    // Only level 1's map is removed; level 2's stays.
    QFile::remove(dir.filePath("map/01.map"));
    part<QAction>(*form, "act_Refresh")->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith("Unexpected error: "))
        << dialogs.boxes[0].text.toStdString();
    EXPECT_TRUE(dialogs.boxes[0].text.contains("01.map"));
    // The board is left all floor with no crates: (0,0), a wall in the map, reads as floor, and
    // keys are not locked.
    EXPECT_EQ(cell(0, 0), CellFloor);
    EXPECT_EQ(crates(), 0);
    EXPECT_FALSE(session().inputLocked());
    EXPECT_EQ(form->windowTitle(), "Cratewright v1.2 - level 1");
}

TEST_F(GameTest, AMapThatNeverEndsOrWaitsShowsTheErrorAtOnce) {
    const QString map = dir.filePath("map/01.map");
    // Each case makes map/01.map something whose reading would never finish or would wait forever:
    // a link to an endless device, a named pipe with no writer, or a file one byte past
    // kMaxMapFileSize, which resize makes that long without writing its bytes. Each must be
    // refused before any read, or the Refresh below would hang.
    const struct {
        const char* name;
        std::function<bool()> make;
        const char* reason;
    } cases[] = {
        {"a link to /dev/zero", [&] { return QFile::link("/dev/zero", map); }, "It is a device, not a file."},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(map).constData(), 0600) == 0; },
         "It is a pipe, not a file."},
        {"an oversized file",
         [&] {
             QFile file(map);
             return file.open(QIODevice::WriteOnly) && file.resize(kMaxMapFileSize + 1);
         },
         "It is larger than 1 MiB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file, link or pipe, and SetUp's map on the first pass, since
        // link and mkfifo fail on a path that exists.
        QFile::remove(map);
        ASSERT_TRUE(c.make());
        // Only this case's message box is counted.
        dialogs.boxes.clear();
        part<QAction>(*form, "act_Refresh")->trigger();
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text,
                  QStringLiteral("Unexpected error: Cannot open file \"%1\". %2").arg(map, c.reason));
        EXPECT_EQ(crates(), 0);
        EXPECT_FALSE(session().inputLocked());
    }
}

TEST_F(GameTest, MissingWallTextureIsShownAndTheLevelStillPlays) {
    QFile::remove(dir.filePath("texture/wall.bmp"));
    part<QAction>(*form, "act_Refresh")->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith("Unexpected error: "));
    EXPECT_TRUE(dialogs.boxes[0].text.contains("wall.bmp"));
    // (16,16) is the middle of wall cell (0,0); still cream means no wall was drawn.
    EXPECT_TRUE(part<PlayfieldImage>(*form, "Image")->picture().pixel(16, 16) == qRgb(254, 239, 182))
        << "no wall drawn";
    EXPECT_EQ(cell(0, 0), CellWall) << "the walls still stop the worker";
    // Right from (1,1) goes onto floor, so the level plays on with one move counted.
    press(Qt::Key_Right);
    EXPECT_EQ(moves(), 1);
}

TEST_F(GameTest, LockedLevelsOpenOnlyWithTheirExactCode) {
    part<QAction>(*form, "act_Refresh")->trigger();
    QAction* level7 = levelButton(7);
    struct Case {
        std::optional<QString> typed;
        bool opens;
    };
    // A cancel, a wrong letter case and a trailing space all leave level 7 locked; only the exact
    // code opens it.
    const Case cases[] = {{std::nullopt, false},
                          {QString("lantern"), false},
                          {QString("Lantern "), false},
                          {QString("Lantern"), true}};
    for (const auto& c : cases) {
        // One queued answer per trigger of level 7's button; nullopt answers as a cancelled
        // prompt.
        dialogs.inputAnswers = {c.typed};
        level7->trigger();
        EXPECT_EQ(dialogs.inputPrompts.last(), "Changing Level: Enter level code");
        EXPECT_EQ(level(), c.opens ? 7 : 1) << (c.typed ? c.typed->toStdString() : "cancel");
        EXPECT_EQ(session().isUnlocked(7), c.opens);
        EXPECT_EQ(level7->icon().isNull(), c.opens) << "a locked level shows its lock";
        // Whichever level is current has its button checked: level 1 after a refusal, level 7 once
        // it opens.
        EXPECT_EQ(levelButton(c.opens ? 7 : 1)->isChecked(), true);
    }
    EXPECT_EQ(part<StatusBar>(*form, "dxStatusBar")->levelButton()->text(), "Level 7");
    // Once open, a level is not asked for again; the current level's button neither asks nor restarts.
    const auto asked = dialogs.inputPrompts.size();
    levelButton(1)->trigger();
    EXPECT_EQ(level(), 1);
    level7->trigger();
    EXPECT_EQ(level(), 7);
    // One step, so a restart would show as moves back at 0.
    press(Qt::Key_Right);
    level7->trigger();
    EXPECT_EQ(moves(), 1) << "the current level's button does not restart it";
    // The prompt count taken after the four cases has not grown.
    EXPECT_EQ(dialogs.inputPrompts.size(), asked);
}

TEST_F(GameTest, SavedMovementsHoldEveryRecordedByte) {
    const QString before = dir.filePath("before.cwm");
    dialogs.fileAnswers = {before};
    // Saving works before any level has started and writes the empty recording.
    part<QAction>(*form, "act_Save_File")->trigger();
    ASSERT_TRUE(QFile::exists(before)) << "saving before the first level writes an empty file";
    EXPECT_EQ(QFileInfo(before).size(), 0);
    // Save uses the capitalised filter; Open's, checked in the replay test, is lowercase.
    EXPECT_EQ(dialogs.fileFilters.last(), "Cratewright Movements (*.cwm)");

    part<QAction>(*form, "act_Refresh")->trigger();
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    // Right, right, down records 0x27, 0x27, 0x28, and the file holds exactly those bytes.
    press(Qt::Key_Down);
    const QString path = dir.filePath("solution.cwm");
    dialogs.fileAnswers = {path};
    part<QAction>(*form, "act_Save_File")->trigger();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x27\x27\x28"));
}

TEST_F(GameTest, ReplayMovesWithoutCountingRecordingOrCompleting) {
    part<QAction>(*form, "act_Refresh")->trigger();
    // Down, a byte that is no key, right: solves the level.
    openMovements("solution.cwm", QByteArray("\x28\x07\x27", 3));
    // Opening the file starts a replay on a 500 ms timer.
    EXPECT_EQ(dialogs.fileFilters.last(), "cratewright movements (*.cwm)");
    EXPECT_TRUE(part<QTimer>(*form, "Timer_replay")->isActive());
    EXPECT_EQ(part<QTimer>(*form, "Timer_replay")->interval(), 500);
    // Three ticks, one per byte: down to (1,2), the 0x07 byte that moves nothing, and right, which
    // pushes the crate from column 2 to 3.
    for (int tick = 0; tick < 3; ++tick)
        form->replayStep();
    EXPECT_EQ(crateColumn(0), 3) << "the replay pushed the crate home";
    EXPECT_EQ(level(), 1) << "a replay never completes a level";
    // Replayed steps add nothing to the move count or its label.
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(movesText(), "moves: 0");
    EXPECT_TRUE(part<QTimer>(*form, "Timer_replay")->isActive());
    form->replayStep(); // finds the end
    EXPECT_FALSE(part<QTimer>(*form, "Timer_replay")->isActive());
    // The first later key that meets a crate completes the level, even a refused push.
    press(Qt::Key_Right);
    // The worker stood at (2,2) with the crate at (3,2) and the wall at (4,2), so the push was
    // refused, yet the crate already home finishes the level.
    EXPECT_EQ(victories.size(), 1);
    EXPECT_EQ(level(), 2);
}

TEST_F(GameTest, AFailedOpenShowsTheFileAndTheReasonAndKeepsTheRecording) {
    // A pipe would wait for a writer for good and /dev/zero never ends; both are refused at once.
    QTemporaryDir programDir;
    ExceptionHandler handler(programDir.path() + "/");
    installExceptionHandler(&handler);
    // The pipe and the link are made before the level starts; missing.cwm is never created.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.cwm")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.cwm")));
    part<QAction>(*form, "act_Refresh")->trigger();
    // One right step gives a one-byte recording that each failed open must leave alone.
    press(Qt::Key_Right);
    // missing.cwm's reason is the standard system text for an absent file; the other two are the
    // window's own refusals.
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.cwm", "No such file or directory"},
        {"pipe.cwm", "It is a pipe, not a file."},
        {"zero.cwm", "It is a device, not a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.boxes.clear();
        dialogs.fileAnswers = {dir.filePath(c.name)};
        part<QAction>(*form, "act_open")->trigger();
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].icon, MessageIcon::Error);
        EXPECT_EQ(dialogs.boxes[0].text,
                  QStringLiteral("Cannot open file \"%1\". %2").arg(dir.filePath(c.name), c.reason));
        EXPECT_EQ(recording(), QByteArray(1, char(39)));
        EXPECT_FALSE(part<QTimer>(*form, "Timer_replay")->isActive());
    }
    // The handler is removed before its log is read; every path that failed must appear in it.
    installExceptionHandler(nullptr);
    QFile log(handler.logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "nothing was logged";
    const QString text = QString::fromLocal8Bit(log.readAll());
    for (const auto& c : cases)
        EXPECT_TRUE(text.contains(dir.filePath(c.name))) << c.name;
}

TEST_F(GameTest, AFailedSaveShowsTheFileAndTheReason) {
    part<QAction>(*form, "act_Refresh")->trigger();
    press(Qt::Key_Right);
    // A folder named folder.cwm cannot be written as a file, and the other path lies under folders
    // that do not exist.
    QDir(dir.path()).mkdir("folder.cwm");
    for (const QString& path : {dir.filePath("no/such/folder/a.cwm"), dir.filePath("folder.cwm")}) {
        SCOPED_TRACE(path.toStdString());
        dialogs.boxes.clear();
        dialogs.fileAnswers = {path};
        part<QAction>(*form, "act_Save_File")->trigger();
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].icon, MessageIcon::Error);
        // The box offers only the OK button.
        EXPECT_EQ(dialogs.boxes[0].buttons, unsigned(OkButton));
        const QString start = "Cannot create file \"" + path + "\". ";
        EXPECT_TRUE(dialogs.boxes[0].text.startsWith(start)) << dialogs.boxes[0].text.toStdString();
        // Only the start of the text is fixed; the reason after it is checked just for being
        // there.
        EXPECT_GT(dialogs.boxes[0].text.size(), start.size()) << "no reason given";
    }
}

TEST_F(GameTest, SavingOverAnExistingFileReplacesItWithoutAQuestion) {
    const QString path = dir.filePath("solution.cwm");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old file holds 100 bytes, so a save that did not truncate would leave 99 of them
        // behind the new byte.
        old.write(QByteArray(100, '\x26'));
    }
    part<QAction>(*form, "act_Refresh")->trigger();
    press(Qt::Key_Right);
    dialogs.fileAnswers = {path};
    part<QAction>(*form, "act_Save_File")->trigger();
    // No message box came up, so nothing asked about replacing the file.
    EXPECT_TRUE(dialogs.boxes.empty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(1, char(39)));
}

// Whatever stands in place of the crate sound without being a readable file is no sound: every
// level still starts, without a word to the player.
TEST_F(GameTest, APushSoundThatIsNoFileLeavesLevelStartsSilent) {
    QDir(dir.path()).mkdir("sound");
    // The sound's place in the test folder, filled in each case with something that is no readable
    // file.
    const QString sound = dir.filePath("sound/large-box.wav");
    const struct {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"a folder", [&] { return QDir().mkdir(sound); }},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(sound).constData(), 0600) == 0; }},
        {"a link to /dev/zero", [&] { return QFile::link("/dev/zero", sound); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case: rmdir removes the folder, remove the pipe or the link; on the
        // first pass both find nothing.
        QDir().rmdir(sound);
        QFile::remove(sound);
        ASSERT_TRUE(c.make());
        dialogs.boxes.clear();
        startAtLevel(1);
        // gtest builds the streamed message only when the check fails, and then boxes holds at
        // least one entry.
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].text.toStdString();
        EXPECT_EQ(crates(), 1);
        press(Qt::Key_Down);
        press(Qt::Key_Right); // pushes the crate home; level 2 starts with the same sound
        EXPECT_EQ(level(), 2);
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].text.toStdString();
    }
}

TEST_F(GameTest, ClosingFreesThePiecesFirst) {
    part<QAction>(*form, "act_Refresh")->trigger();
    // QPointer turns null when the widget it watches is deleted, which is how the test sees the
    // sprites go.
    QPointer<const QWidget> keeper = &workerSprite();
    QPointer<const QWidget> box = &form->boardView().crate(0);
    form->show();
    form->close();
    EXPECT_TRUE(keeper.isNull());
    EXPECT_TRUE(box.isNull());
    // The finish sound is released on close as well.
    EXPECT_EQ(form->finishSound(), nullptr);
}

} // namespace

// A push that loses the level: the status bar says so and the crate is outlined, and both go once
// the level starts afresh. A walk in a lost position changes neither.
TEST_F(GameTest, AStuckCrateIsMarkedAndTheStatusBarSaysSoUntilTheLevelStartsAgain) {
    // Worker at (1,1), the crate below its right-hand neighbour; the bottom row has no target.
    writeMap(1, "1111111\r\n"
                "1300001\r\n"
                "1020041\r\n"
                "1000001\r\n"
                "1111111\r\n");
    // The status bar's label exists before any level starts, so it is fetched first.
    QLabel* warning = part<StatusBar>(*form, "dxStatusBar")->stuckLabel();
    part<QAction>(*form, "act_Refresh")->trigger();
    ASSERT_EQ(crates(), 1);
    EXPECT_TRUE(warning->isHidden());
    // Right walks to (2,1), above the crate at (2,2).
    press(Qt::Key_Right);
    EXPECT_TRUE(warning->isHidden());
    EXPECT_FALSE(form->boardView().crate(0).isStuck());

    press(Qt::Key_Down); // the crate goes down against the bottom wall
    // Exactly one push so far, since the step right was a walk.
    ASSERT_EQ(session().state().pushCount, 1);
    EXPECT_FALSE(warning->isHidden());
    EXPECT_EQ(warning->text(), "A crate is stuck: undo (Ctrl+Z) or restart (F5)");
    EXPECT_TRUE(form->boardView().crate(0).isStuck());
    // Right walks from (2,2) to (3,2).
    press(Qt::Key_Right);
    EXPECT_FALSE(warning->isHidden());
    EXPECT_TRUE(form->boardView().crate(0).isStuck());

    // Refresh restarts level 1 with the crate back at (2,2), so both marks go.
    part<QAction>(*form, "act_Refresh")->trigger();
    EXPECT_EQ(moves(), 0);
    EXPECT_TRUE(warning->isHidden());
    EXPECT_FALSE(form->boardView().crate(0).isStuck());
}

// The hint key in the window: the search shows in the status bar and Esc stops it without
// minimising the window; the hint marks its crate with the way it goes, and H again makes the push.
TEST_F(GameTest, TheHintKeyShowsThePushAndMakesItAndEscStopsTheSearch) {
    // Shown and active, for the keys and for the minimise check.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QLabel* hint = part<StatusBar>(*form, "dxStatusBar")->hintLabel();
    part<QAction>(*form, "act_Refresh")->trigger();
    EXPECT_TRUE(hint->isHidden());

    // The result of a search comes through the event loop, so right after the key it is still running.
    press(Qt::Key_H);
    EXPECT_EQ(session().hintStatus(), GameSession::HintStatus::Searching);
    EXPECT_EQ(hint->text(), "Looking for a hint… (Esc stops)");
    EXPECT_FALSE(hint->isHidden());
    press(Qt::Key_Escape);
    EXPECT_EQ(session().hintStatus(), GameSession::HintStatus::None);
    EXPECT_TRUE(hint->isHidden());
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(part<QAction>(*form, "act_minimize")->isEnabled()) << "Esc minimises again";

    // Two crates, so the first hinted push does not end the level.
    writeMap(1, "1111111\r\n"
                "1300001\r\n"
                "1024001\r\n"
                "1000241\r\n"
                "1111111\r\n");
    // Refresh loads the two-crate map just written over level 1.
    part<QAction>(*form, "act_Refresh")->trigger();
    // qWaitFor runs the event loop until the search has ended or 30 seconds have passed, and
    // returns false on the timeout.
    const auto waitForHint = [this] {
        return QTest::qWaitFor(
            [this] { return session().hintStatus() != GameSession::HintStatus::Searching; }, 30'000);
    };
    press(Qt::Key_H);
    ASSERT_TRUE(waitForHint());
    // The search must end with a hint shown, not with none found.
    ASSERT_EQ(session().hintStatus(), GameSession::HintStatus::Shown);
    const int crate = session().hint().crate;
    const Direction way = session().hint().direction;
    const Cell from = form->boardView().crate(crate).cell();
    // The names are indexed by the direction's integer value, in the order left, up, right, down.
    const char* const ways[] = {"left", "up", "right", "down"};
    EXPECT_EQ(
        hint->text(),
        QString("Hint: push the marked crate %1. Press H to make the push").arg(ways[static_cast<int>(way)]));
    EXPECT_EQ(form->boardView().crate(crate).hint(), way);
    // With two crates, 1 - crate is the other crate's index, and it must carry no mark.
    EXPECT_FALSE(form->boardView().crate(1 - crate).hint().has_value());
    EXPECT_EQ(moves(), 0);

    press(Qt::Key_H); // the walk beside the crate, then the push
    // The hinted crate has moved exactly one cell in the hinted direction from where it stood.
    EXPECT_EQ(form->boardView().crate(crate).cell(), step(from, way));
    EXPECT_EQ(session().state().pushCount, 1);
    // More than one move, since the worker starts away from both crates and must walk before it
    // pushes; every move, walk or push, is recorded.
    EXPECT_GT(moves(), 1);
    EXPECT_EQ(movesText(), QString("moves: %1").arg(moves()));
    EXPECT_EQ(recording().size(), moves());
    EXPECT_TRUE(hint->isHidden());
    EXPECT_FALSE(form->boardView().crate(crate).hint().has_value());

    // The second crate the same way finishes the level.
    press(Qt::Key_H);
    // The third H searched again; once it ends, the fourth H makes the push that puts the last
    // crate home.
    ASSERT_TRUE(waitForHint());
    press(Qt::Key_H);
    // Level 1's victory shows level 2's code, as in the plain completion test.
    EXPECT_EQ(victories, QStringList{"Pallet"});
    EXPECT_EQ(level(), 2);
}

TEST_F(GameTest, AskingForAHintEndsARunningReplay) {
    part<QAction>(*form, "act_Refresh")->trigger();
    openMovements("walk.cwm", QByteArray(3, char(39)));
    form->replayStep();
    // The hint action stops the replay where it is, one byte played, and a search starts.
    part<QAction>(*form, "act_hint")->trigger();
    EXPECT_FALSE(part<QTimer>(*form, "Timer_replay")->isActive());
    EXPECT_EQ(recording(), QByteArray(1, char(39)));
    EXPECT_EQ(session().hintStatus(), GameSession::HintStatus::Searching);
}

// A collection file opened from the quick-access bar: its levels in the menu and the caption, one
// after another without codes or sharing, remembered in the settings; one click leads back to the
// game's own levels where the player was.
TEST_F(GameTest, ACollectionIsPlayedLevelAfterLevelAndTheWayBackKeepsTheGamesPlace) {
    form->show(); // shortcuts reach an active window only
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Starting at level 2 gives the game a place to come back to after the collection.
    startAtLevel(2);
    const QString path = dir.filePath("Small Set.xsb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two levels, each titled by a semicolon line: First needs one push right, Second a walk and
    // then a push.
    file.write("; First\n#####\n#@$.#\n#####\n\n; Second\n######\n#@ $.#\n######\n");
    file.close();
    dialogs.fileAnswers = {path};
    part<QAction>(*form, "act_open_levels")->trigger();
    // The caption takes the file's name without its extension and the level's title.
    EXPECT_EQ(form->windowTitle(), "Cratewright v1.2 - Small Set - First");
    EXPECT_EQ(part<QAction>(*form, "dxCollectionLevel2")->text(), "2  Second");
    // The game's own level entries are gone from the menu while the collection plays.
    EXPECT_EQ(form->findChild<QAction*>("dxLevel1"), nullptr);
    EXPECT_TRUE(part<QAction>(*form, "act_own_levels")->isEnabled());
    EXPECT_EQ(settings.collectionFile(), path);

    press(Qt::Key_Right); // the push home
    EXPECT_EQ(victories, QStringList{""}) << "a collection's levels have no codes";
    EXPECT_EQ(sharingOffered, QList<bool>{false});
    EXPECT_EQ(form->windowTitle(), "Cratewright v1.2 - Small Set - Second");
    EXPECT_TRUE(part<QAction>(*form, "dxCollectionLevel2")->isChecked());
    EXPECT_EQ(settings.collectionLevel(), 2);

    // Ctrl+C copies the moves so far in letters.
    press(Qt::Key_Right);
    // In Second the worker has walked right once without pushing, so the moves in letters read r;
    // a plain C would finish the level, Ctrl+C only copies.
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "r");
    EXPECT_EQ(level(), 2) << "Ctrl+C does not finish the level";
    EXPECT_EQ(victories.size(), 1);

    // Back to the game's own levels at level 2, where it was before the collection, and the
    // collection is dropped from the settings.
    part<QAction>(*form, "act_own_levels")->trigger();
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(form->windowTitle(), "Cratewright v1.2 - level 2");
    EXPECT_NE(form->findChild<QAction*>("dxLevel2"), nullptr);
    EXPECT_FALSE(part<QAction>(*form, "act_own_levels")->isEnabled());
    EXPECT_EQ(settings.collectionFile(), "");
    // Down and right solve level 2, the same small map as level 1.
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    EXPECT_EQ(victories.last(), session().levelCode(3)) << "the game's own levels keep their codes";
}

TEST_F(GameTest, PastingLevelsOrASolutionInLetters) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("Not a level and not a solution.");
    // Ctrl+V is a shortcut, so the window was shown and made active above.
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text,
              "The clipboard holds no levels and no solution in letters (l, u, r, d for "
              "walks, L, U, R, D for pushes).");

    // The Title line before the level names the set and the one after its rows names that level,
    // so the caption reads From the web - Corridor.
    clipboard->setText("Title: From the web\n\n#######\n#@ $ .#\n#######\nTitle: Corridor\n");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->windowTitle(), "Cratewright v1.2 - From the web - Corridor");
    EXPECT_EQ(settings.collectionFile(), "") << "pasted levels have no file to open again";

    // A solution in letters is replayed like a movement file.
    clipboard->setText("rRR");
    // Walks (r) and pushes (R) record the same byte, so rRR becomes three right bytes and a replay
    // starts.
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(part<QTimer>(*form, "Timer_replay")->isActive());
    EXPECT_EQ(recording(), QByteArray("\x27\x27\x27"));
    // Steps until the replay ends instead of waiting on the timer.
    while (part<QTimer>(*form, "Timer_replay")->isActive())
        form->replayStep();
    // The worker at the level's column 1 walks once and pushes twice, ending at its column 4 with
    // the crate at column 5; the level lies 12 columns and 8 rows into the board, which gives (16,
    // 9) and 17.
    EXPECT_EQ(worker(), QPoint(16, 9));
    EXPECT_EQ(crateColumn(0), 17) << "a replay never completes a level";
}

// The collection of the last run opens again at its level, waiting for F5; one that has gone away
// since leaves the game at its own levels and is forgotten.
TEST_F(GameTest, TheLastCollectionOpensAgainOnTheNextStart) {
    const QString path = dir.filePath("set.xsb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("; First\n#####\n#@$.#\n#####\n\n; Second\n######\n#@ $.#\n######\n");
    file.close();
    // Stores the file and level 2 as the last collection before any window reads the settings.
    settings.setCollection(path, 2);
    {
        // A second window built from the same settings reopens the collection at level 2; its
        // scope ends before the file is removed.
        MainWindow next(settings);
        EXPECT_TRUE(next.session().inCollection());
        EXPECT_EQ(next.session().level(), 2);
        EXPECT_TRUE(next.session().inputLocked()) << "the level waits for F5";
    }
    QFile::remove(path);
    // With the file gone, the new window stays with the game's own levels and clears the stored
    // collection.
    MainWindow after(settings);
    EXPECT_FALSE(after.session().inCollection());
    EXPECT_EQ(settings.collectionFile(), "");
}

// A collection longer than the game has pieces plays them in turn: level 23 has level 2's piece.
TEST_F(GameTest, ACollectionsLevelsBeyondTheGamesOwnTakeTheirPiecesInTurn) {
    // Only level 2's piece is copied into the test folder's music folder, so level 23's music can
    // open only if it takes that piece.
    QDir().mkpath(dir.filePath("music"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CW_SOURCE_DIR "/data/music/level02.mid"),
                            dir.filePath("music/level02.mid")));
    QByteArray levels;
    // 23 copies of a one-push level, separated by blank lines.
    for (int i = 0; i < 23; ++i)
        levels += "#####\n#@$.#\n#####\n\n";
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QGuiApplication::clipboard()->setText(QString::fromLatin1(levels));
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(session().levelCount(), 23);
    // Collection levels have no codes, so the level is chosen and restarted without unlocking.
    form->session().chooseLevel(23);
    form->restartLevel();
    // The music's file name must be the copied level02.mid in the test's folder.
    EXPECT_EQ(form->music().fileName, dir.filePath("music/level02.mid"));
    EXPECT_TRUE(form->music().isOpen()) << "the piece did not open";
}
