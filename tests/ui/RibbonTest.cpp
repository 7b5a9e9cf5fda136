// The ribbon, the colour schemes and the frame switch, the pictures, the key tips, the player's details,
// the focus timer, minimising and restoring with the music, and the links to the maker's page.
#include "ui/Ribbon.h"
#include "audio/MixerScripted.h"
#include "shell/Dialogs.h"
#include "shell/Settings.h"
#include "support/ScriptedDialogs.h"
#include "ui/ApplicationEvents.h"
#include "ui/Image.h"
#include "ui/KeyTips.h"
#include "ui/RibbonButtons.h"
#include "ui/RibbonEdits.h"
#include "ui/RibbonGroup.h"
#include "ui/RibbonImages.h"
#include "ui/StatusBar.h"
#include "ui/_frm_main_Unit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class RibbonTest : public ::testing::Test {
  protected:
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    TScriptedMixer* mixer = nullptr; // owned by the window
    std::unique_ptr<T_frm_main> form;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<Settings>(dir.path());
        settings->setNick(QStringLiteral("Neo"));
        settings->setEmail(QStringLiteral("neo@matrix.org"));
        // A mixer without destinations, as on a machine without a sound card.
        SetMixerFactory([this] {
            auto scripted = std::make_unique<TScriptedMixer>();
            mixer = scripted.get();
            return scripted;
        });
        form = std::make_unique<T_frm_main>(*settings);
    }

    void TearDown() override {
        form.reset();
        SetMixerFactory({});
        settings.reset();
    }

    void showForm() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    bool minimised() const { return form->windowState() & Qt::WindowMinimized; }
};

// ---------------------------------------------------------------------------------------------
// The tab, its groups and their items

TEST_F(RibbonTest, SettingsTabHoldsFiveGroupsInOrder) {
    showForm();
    struct Case {
        const char* name;
        const char* caption;
        const char* keyTip;
        std::vector<const char*> items; // in the order the player sees them
    };
    const Case cases[] = {
        {"MainManagerBar4",
         "Apperance",
         "",
         {"dxBlue", "dxBlack", "dxSilver", "dxCaramel", "dxLilian", "dxXmas", "dxRibon"}},
        {"SoundBar", "Sound", "S", {"cxWavControl", "cb_Sound"}},
        {"dxMusic", "Music", "M", {"cxSWSynth", "cb_music"}},
        {"dxUserBar", "UserBar", "", {"cxNick", "cxEmail"}},
        {"MainManagerBar3", "Help", "", {"dxHelp"}},
    };
    const auto groups =
        form->Ribbon->GroupPanel()->findChildren<TRibbonGroup*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(groups.size(), static_cast<qsizetype>(std::size(cases)));
    int right = 0;
    for (size_t g = 0; g < std::size(cases); ++g) {
        const Case& c = cases[g];
        TRibbonGroup* group = groups[static_cast<qsizetype>(g)];
        EXPECT_EQ(group->objectName(), c.name);
        EXPECT_EQ(group->Caption(), c.caption);
        EXPECT_EQ(group->KeyTip(), c.keyTip);
        EXPECT_GT(group->x(), right) << c.name << " is not right of the group before it";
        right = group->geometry().right();
        QPoint previous(-1, -1);
        for (const char* itemName : c.items) {
            auto* item = group->findChild<QWidget*>(itemName);
            ASSERT_NE(item, nullptr) << itemName << " is not in " << c.name;
            const QPoint at = item->mapTo(group, QPoint(0, 0));
            EXPECT_TRUE(at.x() > previous.x() || at.y() > previous.y()) << itemName << " is out of order";
            previous = at;
        }
    }
    EXPECT_LE(right, form->Ribbon->GroupPanel()->width()) << "the groups do not fit on the tab";
    EXPECT_EQ(form->Ribbon->GroupPanel()->windowTitle(), "Settings");
    EXPECT_EQ(form->Ribbon->focusPolicy(), Qt::NoFocus);
}

TEST_F(RibbonTest, LargeButtonsCarryTheirCaptionsHintsImagesAndKeys) {
    struct Case {
        TRibbonLargeButton* T_frm_main::*button;
        const char* caption;
        const char* hint;
        int large, small;
        const char* key;
        bool down, scheme; // down at start; one of the exclusive scheme buttons
    };
    const Case cases[] = {
        {&T_frm_main::dxBlue, "&Blue", "Blue", 2, 2, "B", true, true},
        {&T_frm_main::dxBlack, "Bl&ack", "Black", 3, -1, "A", false, true},
        {&T_frm_main::dxSilver, "&Silver", "Silver", 4, -1, "S", false, true},
        {&T_frm_main::dxCaramel, "&Caramel", "Caramel", 5, 5, "C", false, true},
        {&T_frm_main::dxLilian, "&Lilian", "Lilian", 6, 6, "L", false, true},
        {&T_frm_main::dxXmas, "&Xmas", "Xmas", 7, 7, "X", false, true},
        {&T_frm_main::dxRibon, "&Ribbon Form", "Ribbon Form", 8, 8, "R", false, false},
        {&T_frm_main::dxHelp, "&Help", "Help", 6, -1, "H", false, false},
    };
    for (const Case& c : cases) {
        TRibbonLargeButton* button = form.get()->*c.button;
        ASSERT_NE(button, nullptr) << c.caption;
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_EQ(button->toolTip(), c.hint);
        EXPECT_EQ(button->LargeImage().cacheKey(), form->cxLargeImages->Icon(c.large).cacheKey())
            << c.caption;
        if (c.small >= 0)
            EXPECT_EQ(button->SmallImage().cacheKey(), form->cxSmallImages->Icon(c.small).cacheKey())
                << c.caption;
        else
            EXPECT_TRUE(button->SmallImage().isNull()) << c.caption;
        EXPECT_EQ(button->Accelerator(), c.key);
        EXPECT_EQ(form->Ribbon->KeyTips()->KeyTip(button), c.key);
        EXPECT_EQ(button->isChecked(), c.down) << c.caption;
        EXPECT_EQ(button->isCheckable(), c.button != &T_frm_main::dxHelp) << c.caption;
        EXPECT_EQ(button->group() != nullptr, c.scheme) << c.caption;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(RibbonTest, EditItemsHaveTheirSettings) {
    EXPECT_EQ(form->cxWavControl->minimum(), 0);
    EXPECT_EQ(form->cxWavControl->maximum(), 65535);
    EXPECT_EQ(form->cxWavControl->tickInterval(), 6000);
    EXPECT_EQ(form->cxWavControl->toolTip(), "Sound Effects");
    EXPECT_EQ(form->cxSWSynth->toolTip(), "Music");
    EXPECT_EQ(form->cb_Sound->toolTip(), "Sound Device");
    EXPECT_EQ(form->cb_music->toolTip(), "Music Device");
    EXPECT_FALSE(form->cb_Sound->isEditable()) << "the effects list takes a choice from the list only";
    EXPECT_TRUE(form->cb_music->isEditable()) << "the music list also takes typed text";
    EXPECT_EQ(form->cxNick->toolTip(), "Nick  ");
    EXPECT_EQ(form->cxEmail->toolTip(), "Email");
    for (QWidget* item : std::initializer_list<QWidget*>{form->cxWavControl, form->cb_Sound, form->cxSWSynth,
                                                         form->cb_music, form->cxNick, form->cxEmail})
        EXPECT_EQ(item->width(), 100) << item->objectName().toStdString();
    const std::pair<QWidget*, const char*> tips[] = {
        {form->cxWavControl, "E"}, {form->cb_Sound, "W"}, {form->cxSWSynth, "M"}, {form->cb_music, "D"}};
    for (const auto& [item, tip] : tips)
        EXPECT_EQ(form->Ribbon->KeyTips()->KeyTip(item), tip);
}

TEST_F(RibbonTest, QuickAccessBarShowsOurPictures) {
    const std::pair<QAction*, int> pictures[] = {
        {form->act_open, 13}, {form->act_Save_File, 14}, {form->act_Refresh, 12}, {form->act_finish, 1}};
    for (const auto& [action, index] : pictures)
        EXPECT_EQ(action->icon().cacheKey(), form->cxSmallImages->Icon(index).cacheKey())
            << action->objectName().toStdString();
    const char* names[] = {"dxOpen", "dxSave", "dxBarButton4", "dxBarButton7"};
    for (int i = 0; i < 4; ++i) {
        auto* button = form->Ribbon->findChild<QToolButton*>(names[i]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(form->Ribbon->KeyTips()->KeyTip(button), QString::number(i + 1));
    }
}

// ---------------------------------------------------------------------------------------------
// Pictures

TEST(RibbonPictures, EveryPictureComesAtThreeSizesAndShowsSomething) {
    for (const auto& [size, count] : {std::pair{16, 16}, {32, 15}}) {
        const TImageList list(QStringLiteral("list"), size);
        ASSERT_EQ(list.Count(), count);
        EXPECT_TRUE(list.Icon(count).isNull());
        for (int i = 0; i < count; ++i) {
            const QIcon icon = list.Icon(i);
            const auto sizes = icon.availableSizes();
            for (int scale = 1; scale <= 3; ++scale)
                EXPECT_TRUE(sizes.contains(QSize(size, size) * scale))
                    << size << " #" << i << " at " << scale << "x";
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            ASSERT_EQ(image.size(), QSize(size, size));
            int opaque = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 128;
            EXPECT_GT(opaque, size * size / 5) << size << " #" << i << " is nearly empty";
        }
    }
    // Pictures of different things differ.
    const TImageList large(QStringLiteral("large"), 32);
    for (int i = 0; i < large.Count(); ++i)
        for (int j = i + 1; j < large.Count(); ++j)
            EXPECT_NE(large.Icon(i).pixmap(32, 32).toImage(), large.Icon(j).pixmap(32, 32).toImage())
                << i << " " << j;
    const QPixmap sharp = applicationButtonPicture(2.0);
    EXPECT_EQ(sharp.size(), QSize(72, 72));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(36, 36));
    EXPECT_EQ(applicationButtonPicture(1.0).size(), QSize(36, 36));
}

// ---------------------------------------------------------------------------------------------
// Colour schemes and the frame

double luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

TEST(ColorSchemes, SixSchemesOfTheirOwnWithReadableText) {
    const QStringList names = ColorSchemeNames();
    ASSERT_EQ(names, (QStringList{"Blue", "Black", "Silver", "Caramel", "Lilian", "Xmas2008Blue"}));
    for (const QString& name : names) {
        const TColorScheme& s = ColorScheme(name);
        EXPECT_EQ(s.Name, name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_GE(contrast(s.TitleText, s.TitleTop), 4.5);
        EXPECT_GE(contrast(s.TabText, s.TabFace), 4.5);
        EXPECT_GE(contrast(s.CaptionText, s.GroupCaptionFace), 4.5);
        EXPECT_GE(contrast(s.ButtonText, s.GroupFace), 4.5);
        EXPECT_GE(contrast(s.StatusText, s.StatusTop), 4.5);
        EXPECT_GE(contrast(s.StatusText, s.StatusBottom), 4.5);
        EXPECT_GE(contrast(s.LinkText, s.StatusTop), 3.0);
        EXPECT_GE(contrast(s.CaptionText, s.PaneColor), 4.5) << "the victory dialog writes on its pane";
        EXPECT_GE(contrast(s.EditText, s.EditFace), 7.0);
        for (const QString& other : names) {
            if (other == name) continue;
            const TColorScheme& o = ColorScheme(other);
            EXPECT_NE(s.RibbonTop, o.RibbonTop) << other.toStdString();
            EXPECT_NE(s.StatusTop, o.StatusTop) << other.toStdString();
            EXPECT_NE(s.TitleTop, o.TitleTop) << other.toStdString();
            EXPECT_NE(s.PaneColor, o.PaneColor) << other.toStdString();
        }
    }
    EXPECT_EQ(ColorScheme(QStringLiteral("Purple")).Name, "Blue");
    EXPECT_EQ(ColorScheme(QStringLiteral("blue")).Name, "Blue");
}

TEST_F(RibbonTest, SchemeButtonsRecolourTheWholeWindow) {
    showForm();
    EXPECT_EQ(form->Ribbon->ColorSchemeName(), "Blue");
    EXPECT_EQ(form->dxStatusBar->Scheme().Name, "Blue");
    const std::pair<TRibbonLargeButton*, const char*> cases[] = {
        {form->dxBlack, "Black"},   {form->dxSilver, "Silver"},     {form->dxCaramel, "Caramel"},
        {form->dxLilian, "Lilian"}, {form->dxXmas, "Xmas2008Blue"}, {form->dxBlue, "Blue"},
    };
    for (const auto& [button, scheme] : cases) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(form->Ribbon->ColorSchemeName(), scheme);
        EXPECT_EQ(form->dxStatusBar->Scheme().Name, scheme);
        EXPECT_EQ(form->palette().color(QPalette::Window), ColorScheme(scheme).PaneColor);
        for (TRibbonLargeButton* other :
             {form->dxBlue, form->dxBlack, form->dxSilver, form->dxCaramel, form->dxLilian, form->dxXmas})
            EXPECT_EQ(other->isChecked(), other == button)
                << scheme << " " << other->objectName().toStdString();
        EXPECT_FALSE(form->dxRibon->isChecked());
        // The status bar is painted in the scheme at once.
        const QImage bar = form->dxStatusBar->grab().toImage();
        const QColor middle = bar.pixelColor(bar.width() - 20, bar.height() / 2);
        const QColor top = ColorScheme(scheme).StatusTop;
        const QColor bottom = ColorScheme(scheme).StatusBottom;
        EXPECT_NEAR(middle.red(), (top.red() + bottom.red()) / 2, 12) << scheme;
        EXPECT_NEAR(middle.blue(), (top.blue() + bottom.blue()) / 2, 12) << scheme;
        // Clicking a ribbon item hands the keyboard back to the playfield a little later.
        EXPECT_TRUE(form->timer_form->isActive());
    }
}

TEST_F(RibbonTest, FrameSwitchBringsTheSystemFrameAndKeepsTheClientArea) {
    showForm();
    auto* minimise = form->Ribbon->findChild<QToolButton*>("CaptionMinimize");
    auto* close = form->Ribbon->findChild<QToolButton*>("CaptionClose");
    ASSERT_NE(minimise, nullptr);
    ASSERT_NE(close, nullptr);
    auto expectFrame = [&](bool drawn) {
        EXPECT_EQ(form->Ribbon->NonClientDrawing(), drawn);
        EXPECT_EQ(form->windowFlags().testFlag(Qt::FramelessWindowHint), drawn);
        EXPECT_EQ(form->dxRibon->isChecked(), !drawn);
        EXPECT_EQ(minimise->isVisible(), drawn);
        EXPECT_EQ(close->isVisible(), drawn);
        EXPECT_EQ(form->Ribbon->TitleRect().isEmpty(), !drawn);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->size(), QSize(1018, 810));
        EXPECT_EQ(form->Image->geometry(), QRect(0, 147, 1024, 640));
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    };
    expectFrame(true);
    const QPoint clientAt = form->geometry().topLeft();
    QTest::mouseClick(form->dxRibon, Qt::LeftButton);
    expectFrame(false);
    EXPECT_EQ(form->geometry().topLeft(), clientAt) << "the playfield stays where it was on the screen";
    QTest::mouseClick(form->dxRibon, Qt::LeftButton);
    expectFrame(true);
}

TEST_F(RibbonTest, CaptionBarMinimisesClosesAndIgnoresDoubleClicks) {
    showForm();
    const QRect before = form->geometry();
    QTest::mouseDClick(form->Ribbon, Qt::LeftButton, {}, QPoint(600, 12));
    EXPECT_EQ(form->geometry(), before);
    EXPECT_FALSE(minimised());

    QTest::mouseClick(form->Ribbon->findChild<QToolButton*>("CaptionMinimize"), Qt::LeftButton);
    EXPECT_TRUE(minimised());
    form->showNormal();
    QTest::mouseClick(form->Ribbon->findChild<QToolButton*>("CaptionClose"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.boxes.empty()) << "the frame's close button asks nothing";
}

TEST_F(RibbonTest, CaptionBarShowsTheWindowTitle) {
    showForm();
    const QImage before = form->Ribbon->grab(form->Ribbon->TitleRect()).toImage();
    form->setWindowTitle(QStringLiteral("Cratewright v1.2 - level 7"));
    const QImage after = form->Ribbon->grab(form->Ribbon->TitleRect()).toImage();
    EXPECT_NE(before, after) << "the caption bar did not follow the title";
}

// ---------------------------------------------------------------------------------------------
// Key tips

TEST_F(RibbonTest, AltShowsKeyTipsAndALetterFocusesOrClicksItsItem) {
    showForm();
    TKeyTips* tips = form->Ribbon->KeyTips();
    EXPECT_FALSE(tips->TipsShown());
    QTest::keyClick(form.get(), Qt::Key_Alt);
    EXPECT_TRUE(tips->TipsShown());
    QTest::keyClick(form.get(), Qt::Key_E);
    EXPECT_FALSE(tips->TipsShown());
    EXPECT_TRUE(form->cxWavControl->hasFocus());
    EXPECT_TRUE(form->timer_form->isActive()) << "entering the slider starts the focus timer";

    // A button's letter clicks it.
    QTest::keyClick(form->cxWavControl, Qt::Key_Alt);
    QTest::keyClick(form->cxWavControl, Qt::Key_A);
    EXPECT_TRUE(form->dxBlack->isChecked());
    EXPECT_EQ(form->Ribbon->ColorSchemeName(), "Black");

    // Esc leaves the tips without minimising the window; Alt again hides them too.
    QTest::keyClick(form.get(), Qt::Key_Alt);
    ASSERT_TRUE(tips->TipsShown());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(tips->TipsShown());
    EXPECT_FALSE(minimised());
    QTest::keyClick(form.get(), Qt::Key_Alt);
    QTest::keyClick(form.get(), Qt::Key_Alt);
    EXPECT_FALSE(tips->TipsShown());
    // Alt used with another key is no call for the tips.
    QTest::keyClick(form.get(), Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(tips->TipsShown());
}

// ---------------------------------------------------------------------------------------------
// Focus timer

TEST_F(RibbonTest, KeyboardReturnsToTheWindowAfterTheLastRibbonUse) {
    showForm();
    QElapsedTimer clock;
    QTest::mouseClick(form->cxWavControl, Qt::LeftButton, {}, QPoint(50, 8));
    clock.start();
    ASSERT_TRUE(form->cxWavControl->hasFocus());
    EXPECT_TRUE(form->timer_form->isActive());

    // A second use one second later starts the count anew.
    QTest::qWait(1000);
    QTest::mouseClick(form->dxSilver, Qt::LeftButton);
    EXPECT_GT(form->timer_form->remainingTime(), 1000);
    QTest::qWait(600);
    EXPECT_TRUE(form->cxWavControl->hasFocus()) << "the focus left 1.2 s after the first use";
    QTRY_VERIFY_WITH_TIMEOUT(form->hasFocus(), 3000);
    EXPECT_GE(clock.elapsed(), 2100);
    EXPECT_FALSE(form->timer_form->isActive());

    // Arrow keys reach the window again instead of the slider.
    const int value = form->cxWavControl->value();
    QTest::keyClick(form.get(), Qt::Key_Right);
    EXPECT_EQ(form->cxWavControl->value(), value);
}

TEST_F(RibbonTest, PlayerDetailEditsDoNotStartTheTimer) {
    showForm();
    QTest::mouseClick(form->cxNick, Qt::LeftButton);
    EXPECT_TRUE(form->cxNick->hasFocus());
    EXPECT_FALSE(form->timer_form->isActive());
    // A tick with no active control only stops the timer.
    form->setFocus();
    form->timer_form->start();
    form->timer_formTimer();
    EXPECT_FALSE(form->timer_form->isActive());
    EXPECT_TRUE(form->hasFocus());
}

// ---------------------------------------------------------------------------------------------
// Minimising and restoring

TEST_F(RibbonTest, EscPausesTheMusicAndMinimisesAndRestoringResumes) {
    showForm();
    ASSERT_EQ(form->midi_player.Mode(), TMPModes::mpPlaying) << "the intro piece does not play";
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(minimised());
    EXPECT_EQ(form->midi_player.Mode(), TMPModes::mpPaused);
    form->showNormal();
    EXPECT_FALSE(minimised());
    EXPECT_EQ(form->midi_player.Mode(), TMPModes::mpPlaying);

    // Minimising through the frame pauses the music the same way.
    form->showMinimized();
    EXPECT_EQ(form->midi_player.Mode(), TMPModes::mpPaused);
    form->showNormal();
    EXPECT_EQ(form->midi_player.Mode(), TMPModes::mpPlaying);

    // The application's own minimise event pauses but does not change the window.
    form->act_minimizeExecute(form->ApplicationEvents);
    EXPECT_EQ(form->midi_player.Mode(), TMPModes::mpPaused);
    EXPECT_FALSE(minimised());
    // Esc while the music is paused minimises and leaves it paused; restoring asks it to resume.
    form->act_minimize->trigger();
    EXPECT_TRUE(minimised());
    EXPECT_EQ(form->midi_player.Mode(), TMPModes::mpPaused);
    form->act_minimize->trigger(); // the action restores a minimised window
    EXPECT_FALSE(minimised());
    EXPECT_EQ(form->midi_player.Mode(), TMPModes::mpPlaying);
}

TEST_F(RibbonTest, RestoringWithoutAnOpenPieceIsNoError) {
    showForm();
    form->midi_player.Close();
    form->showMinimized();
    EXPECT_NO_THROW(form->ApplicationEventsRestore(form->ApplicationEvents));
    form->showNormal();
    EXPECT_FALSE(form->midi_player.IsOpen());
    EXPECT_TRUE(QDir(dir.path()).entryList({"Except*.log"}).isEmpty()) << "an error was logged";
}

// ---------------------------------------------------------------------------------------------
// Player details

TEST_F(RibbonTest, NickAndEmailComeFromTheSettingsAndGoBackThere) {
    showForm();
    EXPECT_EQ(form->cxNick->text(), "Neo");
    EXPECT_EQ(form->cxEmail->text(), "neo@matrix.org");

    form->cxNick->setFocus();
    form->cxNick->selectAll();
    QTest::keyClicks(form->cxNick, "Ze");
    EXPECT_EQ(settings->nick(), "Ze") << "each change goes straight into the settings";
    QTest::keyClicks(form->cxNick, "d");
    EXPECT_EQ(settings->nick(), "Zed");

    form.reset();
    settings.reset(); // writes app.ini
    QFile ini(dir.filePath("app.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Nick=Zed"));
}

TEST_F(RibbonTest, EmailEditRefusesKeystrokesNoAddressCanContinue) {
    showForm();
    form->cxEmail->setFocus();
    form->cxEmail->selectAll();
    QTest::keyClick(form->cxEmail, Qt::Key_Backspace);
    QTest::keyClicks(form->cxEmail, "a-b@x.y");
    EXPECT_EQ(form->cxEmail->text(), "ab@x.y") << "the hyphen was taken";
    EXPECT_EQ(settings->email(), "neo@matrix.org") << "a text that is no address was posted";
    // Leaving the edit with no address brings back the last one.
    form->cxNick->setFocus();
    EXPECT_EQ(form->cxEmail->text(), "neo@matrix.org");

    form->cxEmail->setFocus();
    form->cxEmail->selectAll();
    QTest::keyClick(form->cxEmail, Qt::Key_Backspace);
    QTest::keyClicks(form->cxEmail, "ab@cd.efg");
    EXPECT_EQ(form->cxEmail->text(), "ab@cd.efg");
    EXPECT_EQ(settings->email(), "ab@cd.efg");
}

TEST(EmailExpression, AcceptsExactlyTheMatchingTexts) {
    const QString expression = T_frm_main::EmailExpression();
    EXPECT_EQ(expression.size(), 115);
    const QRegularExpressionValidator validator{QRegularExpression(expression)};
    struct Case {
        const char* text;
        QValidator::State state;
    };
    const Case cases[] = {
        {"ab@cde", QValidator::Acceptable},
        {"ab@cd.efg", QValidator::Acceptable},
        {"a.b@x_y.org", QValidator::Acceptable},
        {"ab@cd", QValidator::Intermediate},
        {"ab@cd.e", QValidator::Intermediate},
        {"a", QValidator::Intermediate},
        {"", QValidator::Intermediate},
        {"a@", QValidator::Invalid},   // two characters before the at sign
        {"ab_@", QValidator::Invalid}, // the last one a letter or digit
        {"a-", QValidator::Invalid},
        {"ab@c-d", QValidator::Invalid},
        {"ab@@", QValidator::Invalid},
        {"ab c@def", QValidator::Invalid},
    };
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        int position = static_cast<int>(text.size());
        EXPECT_EQ(validator.validate(text, position), c.state) << c.text;
    }
}

// ---------------------------------------------------------------------------------------------
// Links, sliders

TEST_F(RibbonTest, HelpAndTheStatusLinkOpenTheMakersPage) {
    showForm();
    QTest::mouseClick(form->dxHelp, Qt::LeftButton);
    QTest::mouseClick(form->dxStatusBar->dxVelmorant, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(dialogs.openedUrls, (QStringList{kMakerPage, kMakerPage}));
    EXPECT_TRUE(form->timer_form->isActive());
    EXPECT_EQ(form->dxStatusBar->dxVelmorant->text(), kMakerAddress);
}

TEST_F(RibbonTest, StatusBarHasItsThreePanels) {
    const std::tuple<const char*, const char*, const char*, QWidget*> panels[] = {
        {"VelmorantBar", "StatusBar", "velmorant", form->dxStatusBar->dxVelmorant},
        {"dxBarMovements", "st_bar_movements", "movements", form->dxStatusBar->dxmoves},
        {"dxBarLevels", "st_bar_levels", "Levels", form->dxStatusBar->dxLevels},
    };
    for (const auto& [name, caption, text, item] : panels) {
        auto* panel = form->dxStatusBar->findChild<QWidget*>(name);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_EQ(panel->windowTitle(), caption);
        EXPECT_EQ(panel->property("panelText").toString(), text);
        EXPECT_EQ(item->parentWidget(), panel);
    }
    EXPECT_TRUE(form->dxStatusBar->dxVelmorant->font().underline());
    EXPECT_EQ(form->dxStatusBar->dxVelmorant->width(), 240);
}

TEST_F(RibbonTest, ClickOnTheTrackMovesTheThumbThereAndSetsTheLine) {
    showForm();
    TRibbonSlider* slider = form->cxWavControl;
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, 8));
    EXPECT_NEAR(slider->value(), 49000, 4000);
    ASSERT_FALSE(mixer->Sets.empty());
    EXPECT_EQ(mixer->Sets.back().Left, slider->value());
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(1, 8));
    EXPECT_EQ(slider->value(), 0);
}

TEST(RibbonSlider, TheFirstValueSetAlwaysCountsAsAChange) {
    TRibbonSlider slider(QStringLiteral("slider"));
    QSignalSpy changes(&slider, &TRibbonSlider::Change);
    slider.SetValue(0);
    EXPECT_EQ(changes.count(), 1);
    slider.SetValue(0);
    EXPECT_EQ(changes.count(), 1);
    slider.SetValue(30000);
    EXPECT_EQ(changes.count(), 2);
    slider.setValue(30000);
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
