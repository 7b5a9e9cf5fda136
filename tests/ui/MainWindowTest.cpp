// The main window: its frame, components, commands, creation state and the close command.
#include "ui/MainWindow.h"
#include "board/PlayfieldSurface.h"
#include "levels/GameSession.h"
#include "shell/Settings.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowParts.h"
#include "ui/EffectLabel.h"
#include "ui/MixerLines.h"
#include "ui/PlayfieldImage.h"
#include "ui/Ribbon.h"
#include "ui/StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Members are built in declaration order, so the temporary directory exists before Settings is
// given its path, and the window is built last from those settings; destruction runs the other
// way, so the window goes before the dialogs, the settings and the directory it may rely on.
class MainWindowTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // The settings are given the temporary directory's path; dir must stay declared above this
    // member so that path exists when Settings is constructed.
    Settings settings{dir.path()};
    ScriptedDialogs dialogs;
    // Held in a unique_ptr so the window can be destroyed on its own; as the last member it is
    // also the first destroyed when the fixture ends.
    std::unique_ptr<MainWindow> form = std::make_unique<MainWindow>(settings);
};

// Reads pixel (x, y) straight from row y of a three-byte-per-pixel surface, at byte offset 3 * x
// within that row, and compares its three bytes, in the surface's own byte order, with the fixed
// background values. The caller must pass a 24-bit image, such as the Format_BGR888 surface
// checked below, and a point inside it.
bool isCream(const QImage& surface, int x, int y) {
    const uchar* p = surface.constScanLine(y) + 3 * x;
    return p[0] == 182 && p[1] == 239 && p[2] == 254;
}

TEST_F(MainWindowTest, FixedFrameWithoutMaximise) {
    EXPECT_EQ(form->windowTitle(), "Cratewright v1.2");
    EXPECT_EQ(form->size(), QSize(1018, 810));
    // Equal minimum and maximum sizes leave the frame unresizable at its 1018 × 810 size, and the
    // flags offer minimise without maximise.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form->objectName(), "_frm_main");
}

TEST_F(MainWindowTest, ComponentsSitWhereTheWindowDescribesThem) {
    struct Case {
        const char* name;
        QRect geometry;
    };
    // Rectangles are in the window's coordinates: the image starts just under the 147-pixel ribbon
    // and is 1024 wide, six pixels more than the window; the status bar starts at 782 and its 28
    // pixels end at 810, the window's bottom edge.
    const Case cases[] = {
        {"Image", QRect(0, 147, 1024, 640)},
        {"Ribbon", QRect(0, 0, 1018, 147)},
        {"dxStatusBar", QRect(0, 782, 1018, 28)},
    };
    for (const auto& c : cases) {
        auto* w = form->findChild<QWidget*>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->geometry(), c.geometry) << c.name;
    }
    EXPECT_EQ(part<EffectLabel>(*form, "lblIntro")->pos(), QPoint(59, 191));
    EXPECT_EQ(part<EffectLabel>(*form, "lblIntro")->caption(), "PRESS F5 to START !!!");
    EXPECT_FALSE(part<EffectLabel>(*form, "lblIntro")->isHidden());
    EXPECT_EQ(part<StatusBar>(*form, "dxStatusBar")->movesLabel()->text(), "moves:");
    EXPECT_EQ(part<StatusBar>(*form, "dxStatusBar")->levelButton()->text(), "Level 1");
    // The level button in the status bar opens the level menu that the level menu test below walks
    // through.
    EXPECT_EQ(part<StatusBar>(*form, "dxStatusBar")->levelButton()->menu(), part<QMenu>(*form, "PopUpMenu2"));
    EXPECT_EQ(part<QTimer>(*form, "Timer_replay")->interval(), 500);
    // Both timers exist but stay idle after construction: the replay timer is set to 500 ms and
    // the focus timer to 1200 ms, the wait the ribbon tests time.
    const auto* focusTimer = form->findChild<QTimer*>("timer_form");
    ASSERT_NE(focusTimer, nullptr);
    EXPECT_EQ(focusTimer->interval(), 1200);
    EXPECT_FALSE(part<QTimer>(*form, "Timer_replay")->isActive());
    EXPECT_FALSE(focusTimer->isActive());
}

TEST_F(MainWindowTest, EveryCommandHasItsNameCaptionAndShortcut) {
    struct Case {
        const char* name;
        const char* caption;
        QList<QKeySequence> shortcuts;
    };
    const Case cases[] = {
        {"act_Refresh", "&Refresh", {QKeySequence(Qt::Key_F5)}},
        {"act_finish", "&Close", {}},
        {"act_minimize", "act_minimize", {QKeySequence(Qt::Key_Escape)}},
        {"act_open", "Open Cratewright Movements", {}},
        {"act_Save_File", "&Save Movements", {}},
        {"act_undo", "Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::Key_Backspace)}},
        {"act_redo",
         "Redo",
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
        {"act_hint", "Hint", {QKeySequence(Qt::Key_H)}},
        // Esc while the solver looks for a hint; it waits disabled until then.
        {"act_stop_hint", "Stop Looking for a Hint", {QKeySequence(Qt::Key_Escape)}},
        {"act_open_levels", "Open Levels", {}},
        {"act_own_levels", "Cratewright's Levels", {}},
        {"act_paste", "Paste Levels or Solution", {QKeySequence(Qt::CTRL | Qt::Key_V)}},
        {"act_copy", "Copy Moves", {QKeySequence(Qt::CTRL | Qt::Key_C)}},
    };
    // The count pins the window's actions to exactly these thirteen, so any action added to the
    // window must also be added to this table.
    EXPECT_EQ(form->actions().size(), static_cast<qsizetype>(std::size(cases)));
    EXPECT_TRUE(part<QAction>(*form, "act_minimize")->isEnabled());
    // act_minimize and act_stop_hint share Esc; with only act_minimize enabled at start, Esc has a
    // single action to reach.
    EXPECT_FALSE(part<QAction>(*form, "act_stop_hint")->isEnabled());
    for (const auto& c : cases) {
        auto* action = form->findChild<QAction*>(c.name);
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_EQ(action->text(), c.caption) << c.name;
        EXPECT_EQ(action->shortcuts(), c.shortcuts) << c.name;
    }
}

TEST_F(MainWindowTest, QuickAccessBarOffersNineCommandsInOrder) {
    auto* bar = part<Ribbon>(*form, "Ribbon")->findChild<QWidget*>("RibbonBar");
    ASSERT_NE(bar, nullptr);
    // Only the bar's direct children are taken, in the order they were added to it, which the
    // index checks below rely on.
    const auto buttons = bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 9);
    const QAction* expected[] = {
        part<QAction>(*form, "act_open"),      part<QAction>(*form, "act_Save_File"),
        part<QAction>(*form, "act_Refresh"),   part<QAction>(*form, "act_finish"),
        part<QAction>(*form, "act_undo"),      part<QAction>(*form, "act_redo"),
        part<QAction>(*form, "act_hint"),      part<QAction>(*form, "act_open_levels"),
        part<QAction>(*form, "act_own_levels")};
    const char* names[] = {"dxOpen", "dxSave", "dxBarButton4", "dxBarButton7", "dxUndo",
                           "dxRedo", "dxHint", "dxOpenLevels", "dxOwnLevels"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(buttons[i]->objectName(), names[i]);
        EXPECT_EQ(buttons[i]->defaultAction(), expected[i]) << names[i];
    }
    // Index 2 is the button for act_Refresh, the one shown as text alone.
    EXPECT_EQ(buttons[2]->toolButtonStyle(), Qt::ToolButtonTextOnly);
    // Undo and redo name their keys, and wait for the player's first move.
    EXPECT_EQ(buttons[4]->toolTip(), "Undo (Ctrl+Z)");
    EXPECT_EQ(buttons[5]->toolTip(), "Redo (Ctrl+Y)");
    EXPECT_FALSE(buttons[4]->isEnabled());
    EXPECT_FALSE(buttons[5]->isEnabled());
    EXPECT_EQ(buttons[6]->toolTip(), "Hint (H): shows the next push; H again makes it");
    EXPECT_FALSE(buttons[6]->icon().isNull());
    EXPECT_FALSE(buttons[7]->icon().isNull());
    // The way back to the game's own levels waits until a collection is open.
    EXPECT_FALSE(buttons[8]->isEnabled());
}

TEST_F(MainWindowTest, CreationLeavesTheIntroState) {
    const GameSession& session = form->session();
    // The intro state puts the worker at cell (1, 1) on level 1 with no moves and keeps input
    // locked, matching the intro label's call to press F5.
    EXPECT_EQ(session.state().worker, (Cell{1, 1}));
    EXPECT_FALSE(session.state().facing);
    EXPECT_EQ(session.level(), 1);
    EXPECT_EQ(session.moveCount(), 0);
    EXPECT_TRUE(session.inputLocked());
    EXPECT_FALSE(part<QTimer>(*form, "Timer_replay")->isActive());
    const auto* mixerLines = form->findChild<MixerLines*>();
    ASSERT_NE(mixerLines, nullptr);
    EXPECT_FALSE(mixerLines->devicesUpdating());
    // The data directory is the application's own directory with a trailing slash.
    EXPECT_EQ(session.dataDirectory(), QApplication::applicationDirPath() + "/");
    // Level 1 has an empty level code, unlike level 2, whose code the level menu test checks.
    EXPECT_TRUE(session.levelCode(1).isEmpty());

    const QImage& surface = part<PlayfieldImage>(*form, "Image")->picture();
    // The surface has the image widget's 1024 × 640 size; background in two opposite corners shows
    // it was filled throughout at creation.
    ASSERT_EQ(surface.size(), QSize(1024, 640));
    EXPECT_EQ(surface.format(), QImage::Format_BGR888);
    EXPECT_TRUE(isCream(surface, 0, 0));
    EXPECT_TRUE(isCream(surface, 1023, 639));
}

TEST_F(MainWindowTest, LevelMenuListsTwentyOneLevelsWithOnlyTheFirstOpen) {
    const auto buttons = part<QMenu>(*form, "PopUpMenu2")->actions();
    ASSERT_EQ(buttons.size(), 21);
    // Index i stands for level i + 1, so names run from "Level 1"/"dxLevel1" to "Level
    // 21"/"dxLevel21"; only index 0 is checked, has no lock icon and is unlocked in the session.
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(buttons[i]->text(), QString("Level %1").arg(i + 1));
        EXPECT_EQ(buttons[i]->objectName(), QString("dxLevel%1").arg(i + 1));
        EXPECT_TRUE(buttons[i]->isCheckable());
        EXPECT_EQ(buttons[i]->isChecked(), i == 0) << i;
        EXPECT_EQ(buttons[i]->icon().isNull(), i == 0) << "only level 1 comes without a lock: " << i;
        EXPECT_EQ(form->session().isUnlocked(i + 1), i == 0) << i;
    }
    EXPECT_EQ(form->session().levelCode(2), "Pallet");
}

TEST_F(MainWindowTest, StartingALevelDrawsItOnAFreshSurface) {
    // Scribble into the surface, then start level 1, whose map leaves the corners empty.
    PlayfieldImage* playfield = part<PlayfieldImage>(*form, "Image");
    QImage scribbled = playfield->picture();
    // Zeroes the first byte of pixel (0, 0) in the copy.
    scribbled.bits()[0] = 0;
    // Rows of 1024 three-byte pixels take 3072 bytes, a multiple of four and so unpadded; pixel
    // (1023, 639) thus starts at 3 × (1024 × 639 + 1023) = 1966077.
    scribbled.bits()[3 * (1024 * 639 + 1023)] = 0;
    playfield->setPicture(scribbled);
    // Had the level been drawn over the old picture, the zeroed bytes would remain in the empty
    // corners and the two isCream checks below would fail.
    form->restartLevel();
    EXPECT_TRUE(isCream(playfield->picture(), 0, 0));
    EXPECT_TRUE(isCream(playfield->picture(), 1023, 639));
    // 13 × 32 + 16 = 432 and 6 × 32 + 16 = 208: the middle of the 32-pixel square at column 13,
    // row 6.
    EXPECT_FALSE(isCream(playfield->picture(), 13 * 32 + 16, 6 * 32 + 16)) << "a wall of level 1";
}

TEST_F(MainWindowTest, CloseCommandAsksFirst) {
    form->show();
    // The window must be exposed first, so that isVisible after the command reflects a real hide
    // rather than a window never shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    // The scripted answer for the next message box; Cancel comes first, so the first trigger must
    // keep the game open.
    dialogs.buttonAnswers = {CancelButton};
    part<QAction>(*form, "act_finish")->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, " Would you like to finish the game and exit?");
    // The box offers exactly Yes and Cancel, compared as one combined flag value.
    EXPECT_EQ(dialogs.boxes[0].buttons, unsigned{YesButton | CancelButton});
    EXPECT_TRUE(form->isVisible()) << "Cancel must leave the game as it was";

    // The second round answers Yes, and the window is hidden in response.
    dialogs.buttonAnswers = {YesButton};
    part<QAction>(*form, "act_finish")->trigger();
    EXPECT_FALSE(form->isVisible());
}

} // namespace
