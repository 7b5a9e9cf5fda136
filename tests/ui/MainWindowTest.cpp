// The main window: its frame, components, commands, creation state and the close command.
#include "board/background_Unit.h"
#include "shell/Settings.h"
#include "support/ScriptedDialogs.h"
#include "ui/EffectLabel.h"
#include "ui/Image.h"
#include "ui/Ribbon.h"
#include "ui/StatusBar.h"
#include "ui/_frm_main_Unit.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Settings settings{dir.path()};
    ScriptedDialogs dialogs;
    std::unique_ptr<T_frm_main> form = std::make_unique<T_frm_main>(settings);
};

bool isCream(const QImage& surface, int x, int y) {
    const uchar* p = surface.constScanLine(y) + 3 * x;
    return p[0] == 182 && p[1] == 239 && p[2] == 254;
}

TEST_F(MainWindowTest, FixedFrameWithoutMaximise) {
    EXPECT_EQ(form->windowTitle(), "Cratewright v1.2");
    EXPECT_EQ(form->size(), QSize(1018, 810));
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
    EXPECT_EQ(form->lblIntro->pos(), QPoint(59, 191));
    EXPECT_EQ(form->lblIntro->Caption(), "PRESS F5 to START !!!");
    EXPECT_FALSE(form->lblIntro->isHidden());
    EXPECT_EQ(form->dxStatusBar->dxmoves->text(), "moves:");
    EXPECT_EQ(form->dxStatusBar->dxLevels->text(), "Level 1");
    EXPECT_EQ(form->dxStatusBar->dxLevels->menu(), form->PopUpMenu2);
    EXPECT_EQ(form->Timer_replay->interval(), 500);
    EXPECT_EQ(form->timer_form->interval(), 1200);
    EXPECT_FALSE(form->Timer_replay->isActive());
    EXPECT_FALSE(form->timer_form->isActive());
}

TEST_F(MainWindowTest, EveryCommandHasItsNameCaptionAndShortcut) {
    struct Case {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    const Case cases[] = {
        {"act_Refresh", "&Refresh", QKeySequence(Qt::Key_F5)},
        {"act_finish", "&Close", {}},
        {"act_minimize", "act_minimize", QKeySequence(Qt::Key_Escape)},
        {"act_open", "Open Cratewright Movements", {}},
        {"act_Save_File", "&Save Movements", {}},
        {"act_clearMap", "act_clearMap", {}},
        {"act_load_background", "act_load_background", {}},
        {"act_create_levels_items", "act_create_levels_items", {}},
        {"act_btnlevel_change", "act_btnlevel_change", {}},
        {"act_setSoundCombo", "act_setSoundCombo", {}},
        {"act_sound_device_change", "act_sound_device_change", {}},
        {"act_music_device_change", "act_music_device_change", {}},
        {"act_sound_volume_change", "act_sound_volume_change", {}},
        {"act_music_volume_change", "act_music_volume_change", {}},
        {"act_set_focus_form", "act_set_focus_form", {}},
    };
    EXPECT_EQ(form->actions().size(), static_cast<qsizetype>(std::size(cases)));
    for (const auto& c : cases) {
        auto* action = form->findChild<QAction*>(c.name);
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_EQ(action->text(), c.caption) << c.name;
        EXPECT_EQ(action->shortcut(), c.shortcut) << c.name;
    }
}

TEST_F(MainWindowTest, QuickAccessBarOffersFourCommandsInOrder) {
    auto* bar = form->Ribbon->findChild<QWidget*>("RibbonBar");
    ASSERT_NE(bar, nullptr);
    const auto buttons = bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 4);
    const QAction* expected[] = {form->act_open, form->act_Save_File, form->act_Refresh, form->act_finish};
    const char* names[] = {"dxOpen", "dxSave", "dxBarButton4", "dxBarButton7"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->objectName(), names[i]);
        EXPECT_EQ(buttons[i]->defaultAction(), expected[i]) << names[i];
    }
    EXPECT_EQ(buttons[2]->toolButtonStyle(), Qt::ToolButtonTextOnly);
}

TEST_F(MainWindowTest, CreationLeavesTheIntroState) {
    EXPECT_EQ(form->FStartX, 1);
    EXPECT_EQ(form->FStartY, 1);
    EXPECT_EQ(form->FLevel, 1);
    EXPECT_EQ(form->FMoveCount, 0);
    EXPECT_TRUE(form->FInputLocked);
    EXPECT_FALSE(form->FReplaying);
    EXPECT_FALSE(form->FDevicesUpdating);
    EXPECT_EQ(form->FAppDir, QApplication::applicationDirPath() + "/");
    EXPECT_TRUE(form->FLevelCodes[1].isEmpty());

    const QImage& surface = form->Image->Picture;
    ASSERT_EQ(surface.size(), QSize(1024, 640));
    EXPECT_EQ(form->FPixels, surface.constBits());
    EXPECT_TRUE(isCream(surface, 0, 0));
    EXPECT_TRUE(isCream(surface, 1023, 639));
}

TEST_F(MainWindowTest, LevelMenuListsTwentyOneLevelsWithOnlyTheFirstOpen) {
    const auto buttons = form->PopUpMenu2->actions();
    ASSERT_EQ(buttons.size(), 21);
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(buttons[i]->text(), QString("Level %1").arg(i + 1));
        EXPECT_TRUE(buttons[i]->isCheckable());
        EXPECT_EQ(buttons[i]->isChecked(), i == 0) << i;
        EXPECT_EQ(buttons[i]->data().toInt(), i == 0 ? 1 : 0) << i;
    }
    EXPECT_EQ(form->FLevelCodes[2], "Pallet");
}

TEST_F(MainWindowTest, LoadingTheBackgroundAgainReplacesTheSurface) {
    // Scribble into the surface as the map reader would, then load the background again.
    form->FPixels[0] = 0;
    form->FPixels[3 * (1024 * 639 + 1023)] = 0;
    form->act_load_background->trigger();
    EXPECT_EQ(form->FPixels, form->Image->Picture.constBits());
    EXPECT_TRUE(isCream(form->Image->Picture, 0, 0));
    EXPECT_TRUE(isCream(form->Image->Picture, 1023, 639));
}

TEST_F(MainWindowTest, CloseCommandAsksFirst) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    dialogs.buttonAnswers = {mbCancel};
    form->act_finish->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, " Would you like to finish the game and exit?");
    EXPECT_EQ(dialogs.boxes[0].buttons, unsigned{mbYes | mbCancel});
    EXPECT_TRUE(form->isVisible()) << "Cancel must leave the game as it was";

    dialogs.buttonAnswers = {mbYes};
    form->act_finish->trigger();
    EXPECT_FALSE(form->isVisible());
}

} // namespace
