// The ribbon, the colour schemes and the frame switch, the pictures, the key tips, the player's details,
// the focus timer, minimising and restoring with the music, and the links to the maker's page.
#include "ui/Ribbon.h"
#include "audio/ScriptedMixer.h"
#include "shell/Dialogs.h"
#include "shell/Settings.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowParts.h"
#include "ui/ApplicationEvents.h"
#include "ui/EmailAddressValidator.h"
#include "ui/FocusKeeper.h"
#include "ui/ImageList.h"
#include "ui/KeyTips.h"
#include "ui/MainWindow.h"
#include "ui/PlayerDetails.h"
#include "ui/PlayfieldImage.h"
#include "ui/RibbonButtons.h"
#include "ui/RibbonEdits.h"
#include "ui/RibbonGroup.h"
#include "ui/StatusBar.h"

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

// The window is built in SetUp, after the player's details are saved and the factory is installed,
// so each test starts from those settings and a mixer with no destinations.
class RibbonTest : public ::testing::Test {
  protected:
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    ScriptedMixer* mixer = nullptr; // owned by the window's mixer lines
    std::unique_ptr<MainWindow> form;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<Settings>(dir.path());
        // The nick and e-mail are saved before construction so the edits show them from the start,
        // as the player details test checks.
        settings->setNick(QStringLiteral("Neo"));
        settings->setEmail(QStringLiteral("neo@matrix.org"));
        // A mixer without destinations, as on a machine without a sound card.
        setMixerFactory([this] {
            auto scripted = std::make_unique<ScriptedMixer>();
            mixer = scripted.get();
            return scripted;
        });
        form = std::make_unique<MainWindow>(*settings);
    }

    void TearDown() override {
        // The window goes first since it owns the scripted mixer and uses the settings; the
        // factory is then cleared so this lambda, capturing the fixture, reaches no later test.
        form.reset();
        setMixerFactory({});
        settings.reset();
    }

    // Key clicks and focus checks need an active window, not only a visible one.
    void showForm() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Tests the minimised bit alone, since the state is a set of flags.
    bool minimised() const { return form->windowState() & Qt::WindowMinimized; }

    // The window's parts, found by the names the player's tools and the logs know them by.
    template <class T> T* item(const char* name) const {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    RibbonLargeButton* button(const char* name) const { return item<RibbonLargeButton>(name); }
    RibbonSlider* effectsSlider() const { return item<RibbonSlider>("cxWavControl"); }
    QLineEdit* nickEdit() const { return item<QLineEdit>("cxNick"); }
    RibbonMaskEdit* emailEdit() const { return item<RibbonMaskEdit>("cxEmail"); }
    QTimer* focusTimer() const { return item<QTimer>("timer_form"); }
    const ImageList* images(const char* name) const { return item<ImageList>(name); }
};

// ---------------------------------------------------------------------------------------------
// The tab, its groups and their items

TEST_F(RibbonTest, SettingsTabHoldsFiveGroupsInOrder) {
    // The window is shown first so the groups and items are laid out before their positions are
    // compared.
    showForm();
    struct Case {
        const char* name;
        const char* caption;
        const char* keyTip;
        std::vector<const char*> items; // in the order the player sees them
    };
    // An empty keyTip means the group has none; the items are listed as the player reads them.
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
    // Direct children only, in the order they were added, which is the order the cases list.
    const auto groups = part<Ribbon>(*form, "Ribbon")
                            ->groupPanel()
                            ->findChildren<RibbonGroup*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(groups.size(), static_cast<qsizetype>(std::size(cases)));
    // right holds the previous group's right edge; each group must start past it, so groups cannot
    // overlap or swap places.
    int right = 0;
    for (size_t g = 0; g < std::size(cases); ++g) {
        const Case& c = cases[g];
        RibbonGroup* group = groups[static_cast<qsizetype>(g)];
        EXPECT_EQ(group->objectName(), c.name);
        EXPECT_EQ(group->caption(), c.caption);
        EXPECT_EQ(group->keyTip(), c.keyTip);
        EXPECT_GT(group->x(), right) << c.name << " is not right of the group before it";
        right = group->geometry().right();
        QPoint previous(-1, -1);
        for (const char* itemName : c.items) {
            auto* item = group->findChild<QWidget*>(itemName);
            ASSERT_NE(item, nullptr) << itemName << " is not in " << c.name;
            // The item's top-left in group coordinates; the next item must lie further right or
            // lower, so items stacked in a column, like slider over list, still count as in order.
            const QPoint at = item->mapTo(group, QPoint(0, 0));
            EXPECT_TRUE(at.x() > previous.x() || at.y() > previous.y()) << itemName << " is out of order";
            previous = at;
        }
    }
    // The last group's right edge must lie within the panel's width.
    EXPECT_LE(right, part<Ribbon>(*form, "Ribbon")->groupPanel()->width())
        << "the groups do not fit on the tab";
    EXPECT_EQ(part<Ribbon>(*form, "Ribbon")->groupPanel()->windowTitle(), "Settings");
    EXPECT_EQ(part<Ribbon>(*form, "Ribbon")->focusPolicy(), Qt::NoFocus);
}

TEST_F(RibbonTest, LargeButtonsCarryTheirCaptionsHintsImagesAndKeys) {
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
        int large, small;
        const char* key;
        bool down, scheme; // down at start; one of the exclusive scheme buttons
    };
    // large and small are indices in cxLargeImages and cxSmallImages, with -1 for no small image;
    // six scheme buttons share an exclusive group, dxRibon is checkable alone and dxHelp not at
    // all.
    const Case cases[] = {
        {"dxBlue", "&Blue", "Blue", 2, 2, "B", true, true},
        {"dxBlack", "Bl&ack", "Black", 3, -1, "A", false, true},
        {"dxSilver", "&Silver", "Silver", 4, -1, "S", false, true},
        {"dxCaramel", "&Caramel", "Caramel", 5, 5, "C", false, true},
        {"dxLilian", "&Lilian", "Lilian", 6, 6, "L", false, true},
        {"dxXmas", "&Xmas", "Xmas", 7, 7, "X", false, true},
        {"dxRibon", "&Ribbon Form", "Ribbon Form", 8, 8, "R", false, false},
        {"dxHelp", "&Help", "Help", 6, -1, "H", false, false},
    };
    for (const Case& c : cases) {
        RibbonLargeButton* button = this->button(c.name);
        ASSERT_NE(button, nullptr) << c.caption;
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_EQ(button->toolTip(), c.hint);
        // Equal cache keys show the button uses the image list's own pixmap, not only an equal
        // picture.
        EXPECT_EQ(button->largeImage().cacheKey(), images("cxLargeImages")->icon(c.large).cacheKey())
            << c.caption;
        if (c.small >= 0)
            EXPECT_EQ(button->smallImage().cacheKey(), images("cxSmallImages")->icon(c.small).cacheKey())
                << c.caption;
        else
            EXPECT_TRUE(button->smallImage().isNull()) << c.caption;
        EXPECT_EQ(button->accelerator(), c.key);
        // The key tip is the letter after the & in the caption: "&Blue" gives B, "Bl&ack" gives A.
        EXPECT_EQ(part<Ribbon>(*form, "Ribbon")->keyTips()->keyTip(button), c.key);
        EXPECT_EQ(button->isChecked(), c.down) << c.caption;
        EXPECT_EQ(button->isCheckable(), std::string(c.name) != "dxHelp") << c.caption;
        EXPECT_EQ(button->group() != nullptr, c.scheme) << c.caption;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(RibbonTest, EditItemsHaveTheirSettings) {
    auto* cxWavControl = effectsSlider();
    auto* cxSWSynth = item<RibbonSlider>("cxSWSynth");
    auto* cb_Sound = item<RibbonComboBox>("cb_Sound");
    auto* cb_music = item<RibbonComboBox>("cb_music");
    auto* cxNick = nickEdit();
    auto* cxEmail = emailEdit();
    // 0 to 65535 with ticks every 6000 draws eleven ticks, at 0, 6000 … 60000.
    EXPECT_EQ(cxWavControl->minimum(), 0);
    EXPECT_EQ(cxWavControl->maximum(), 65535);
    EXPECT_EQ(cxWavControl->tickInterval(), 6000);
    EXPECT_EQ(cxWavControl->toolTip(), "Sound Effects");
    EXPECT_EQ(cxSWSynth->toolTip(), "Music");
    EXPECT_EQ(cb_Sound->toolTip(), "Sound Device");
    EXPECT_EQ(cb_music->toolTip(), "Music Device");
    // Only the music list is editable, so only it can take a name that matches no entry, as the
    // mixer tests use.
    EXPECT_FALSE(cb_Sound->isEditable()) << "the effects list takes a choice from the list only";
    EXPECT_TRUE(cb_music->isEditable()) << "the music list also takes typed text";
    // The nick tooltip has two trailing spaces, compared exactly.
    EXPECT_EQ(cxNick->toolTip(), "Nick  ");
    EXPECT_EQ(cxEmail->toolTip(), "Email");
    for (QWidget* item :
         std::initializer_list<QWidget*>{cxWavControl, cb_Sound, cxSWSynth, cb_music, cxNick, cxEmail})
        EXPECT_EQ(item->width(), 100) << item->objectName().toStdString();
    // Key tips for the four sound items: E, W, M and D.
    const std::pair<QWidget*, const char*> tips[] = {
        {cxWavControl, "E"}, {cb_Sound, "W"}, {cxSWSynth, "M"}, {cb_music, "D"}};
    for (const auto& [item, tip] : tips)
        EXPECT_EQ(part<Ribbon>(*form, "Ribbon")->keyTips()->keyTip(item), tip);
}

TEST_F(RibbonTest, QuickAccessBarShowsOurPictures) {
    // Each quick-access action shows the small picture at this index in cxSmallImages.
    const std::pair<QAction*, int> pictures[] = {
        {part<QAction>(*form, "act_open"), 13},    {part<QAction>(*form, "act_Save_File"), 14},
        {part<QAction>(*form, "act_Refresh"), 12}, {part<QAction>(*form, "act_finish"), 1},
        {part<QAction>(*form, "act_undo"), 16},    {part<QAction>(*form, "act_redo"), 17}};
    for (const auto& [action, index] : pictures)
        EXPECT_EQ(action->icon().cacheKey(), images("cxSmallImages")->icon(index).cacheKey())
            << action->objectName().toStdString();
    // The first six quick-access buttons take key tips "1" to "6" by position.
    const char* names[] = {"dxOpen", "dxSave", "dxBarButton4", "dxBarButton7", "dxUndo", "dxRedo"};
    for (int i = 0; i < 6; ++i) {
        auto* button = part<Ribbon>(*form, "Ribbon")->findChild<QToolButton*>(names[i]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(part<Ribbon>(*form, "Ribbon")->keyTips()->keyTip(button), QString::number(i + 1));
    }
}

// ---------------------------------------------------------------------------------------------
// Pictures

TEST(RibbonPictures, EveryPictureComesAtThreeSizesAndShowsSomething) {
    // Sixteen-pixel lists hold 20 pictures, thirty-two-pixel ones 15.
    for (const auto& [size, count] : {std::pair{16, 20}, {32, 15}}) {
        const ImageList list(QStringLiteral("list"), size);
        ASSERT_EQ(list.count(), count);
        // An index one past the end gives a null icon.
        EXPECT_TRUE(list.icon(count).isNull());
        for (int i = 0; i < count; ++i) {
            const QIcon icon = list.icon(i);
            const auto sizes = icon.availableSizes();
            // Every picture comes at 1x, 2x and 3x: 16, 32 and 48 pixels for the small list.
            for (int scale = 1; scale <= 3; ++scale)
                EXPECT_TRUE(sizes.contains(QSize(size, size) * scale))
                    << size << " #" << i << " at " << scale << "x";
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            ASSERT_EQ(image.size(), QSize(size, size));
            int opaque = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 128;
            // More than a fifth drawn: over 51 of 256 pixels at 16, over 204 of 1024 at 32.
            EXPECT_GT(opaque, size * size / 5) << size << " #" << i << " is nearly empty";
        }
    }
    // Pictures of different things differ.
    const ImageList large(QStringLiteral("large"), 32);
    // All 105 pairs of the 15 large pictures are compared at 32 pixels.
    for (int i = 0; i < large.count(); ++i)
        for (int j = i + 1; j < large.count(); ++j)
            EXPECT_NE(large.icon(i).pixmap(32, 32).toImage(), large.icon(j).pixmap(32, 32).toImage())
                << i << " " << j;
    // At device pixel ratio 2, the 36-pixel button picture has 72 physical pixels but keeps a 36 ×
    // 36 logical size.
    const QPixmap sharp = applicationButtonPicture(2.0);
    EXPECT_EQ(sharp.size(), QSize(72, 72));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(36, 36));
    EXPECT_EQ(applicationButtonPicture(1.0).size(), QSize(36, 36));
}

// ---------------------------------------------------------------------------------------------
// Colour schemes and the frame

double luminance(const QColor& c) {
    // Turns an sRGB channel in 0..1 into linear light: the lower part is divided by 12.92, the
    // rest raised to the power 2.4.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // Relative luminance weights the linear channels, green most and blue least.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The ratio is always at least 1, whatever the argument order: white on black gives 1.05 / 0.05 =
// 21, equal colours give 1.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

TEST(ColorSchemes, SixSchemesOfTheirOwnWithReadableText) {
    const QStringList names = ColorScheme::names();
    ASSERT_EQ(names, (QStringList{"Blue", "Black", "Silver", "Caramel", "Lilian", "Xmas2008Blue"}));
    for (const QString& name : names) {
        const ColorScheme& s = ColorScheme::byName(name);
        EXPECT_EQ(s.name, name);
        SCOPED_TRACE(name.toStdString());
        // Text needs a ratio of 4.5, link text 3.0 and edit text 7.0.
        EXPECT_GE(contrast(s.titleText, s.titleTop), 4.5);
        EXPECT_GE(contrast(s.tabText, s.tabFace), 4.5);
        EXPECT_GE(contrast(s.captionText, s.groupCaptionFace), 4.5);
        EXPECT_GE(contrast(s.buttonText, s.groupFace), 4.5);
        EXPECT_GE(contrast(s.statusText, s.statusTop), 4.5);
        EXPECT_GE(contrast(s.statusText, s.statusBottom), 4.5);
        EXPECT_GE(contrast(s.linkText, s.statusTop), 3.0);
        EXPECT_GE(contrast(s.captionText, s.paneColor), 4.5) << "the victory dialog writes on its pane";
        EXPECT_GE(contrast(s.editText, s.editFace), 7.0);
        // Each pair of schemes must differ in ribbon, status, title and pane colours, so no two
        // look alike.
        for (const QString& other : names) {
            if (other == name) continue;
            const ColorScheme& o = ColorScheme::byName(other);
            EXPECT_NE(s.ribbonTop, o.ribbonTop) << other.toStdString();
            EXPECT_NE(s.statusTop, o.statusTop) << other.toStdString();
            EXPECT_NE(s.titleTop, o.titleTop) << other.toStdString();
            EXPECT_NE(s.paneColor, o.paneColor) << other.toStdString();
        }
    }
    // An unknown name falls back to "Blue", and lookup ignores case, as "blue" shows.
    EXPECT_EQ(ColorScheme::byName(QStringLiteral("Purple")).name, "Blue");
    EXPECT_EQ(ColorScheme::byName(QStringLiteral("blue")).name, "Blue");
}

TEST_F(RibbonTest, SchemeButtonsRecolourTheWholeWindow) {
    showForm();
    EXPECT_EQ(part<Ribbon>(*form, "Ribbon")->colorSchemeName(), "Blue");
    EXPECT_EQ(part<StatusBar>(*form, "dxStatusBar")->scheme().name, "Blue");
    // The cases end with Blue, so the window finishes in the scheme it started with.
    const std::pair<RibbonLargeButton*, const char*> cases[] = {
        {button("dxBlack"), "Black"},   {button("dxSilver"), "Silver"},     {button("dxCaramel"), "Caramel"},
        {button("dxLilian"), "Lilian"}, {button("dxXmas"), "Xmas2008Blue"}, {button("dxBlue"), "Blue"},
    };
    const std::vector<RibbonLargeButton*> schemeButtons{button("dxBlue"),   button("dxBlack"),
                                                        button("dxSilver"), button("dxCaramel"),
                                                        button("dxLilian"), button("dxXmas")};
    RibbonLargeButton* frameButton = button("dxRibon");
    for (const auto& [clicked, scheme] : cases) {
        QTest::mouseClick(clicked, Qt::LeftButton);
        EXPECT_EQ(part<Ribbon>(*form, "Ribbon")->colorSchemeName(), scheme);
        EXPECT_EQ(part<StatusBar>(*form, "dxStatusBar")->scheme().name, scheme);
        EXPECT_EQ(form->palette().color(QPalette::Window), ColorScheme::byName(scheme).paneColor);
        // The scheme buttons are exclusive: only the clicked one is down.
        for (RibbonLargeButton* other : schemeButtons)
            EXPECT_EQ(other->isChecked(), other == clicked)
                << scheme << " " << other->objectName().toStdString();
        // The frame button is independent of the scheme group and stays up throughout.
        EXPECT_FALSE(frameButton->isChecked());
        // The status bar is painted in the scheme at once.
        const QImage bar = part<StatusBar>(*form, "dxStatusBar")->grab().toImage();
        // A pixel 20 from the bar's right end, halfway down, should lie within 12 of the midpoint
        // of the scheme's status gradient in red and blue.
        const QColor middle = bar.pixelColor(bar.width() - 20, bar.height() / 2);
        const QColor top = ColorScheme::byName(scheme).statusTop;
        const QColor bottom = ColorScheme::byName(scheme).statusBottom;
        EXPECT_NEAR(middle.red(), (top.red() + bottom.red()) / 2, 12) << scheme;
        EXPECT_NEAR(middle.blue(), (top.blue() + bottom.blue()) / 2, 12) << scheme;
        // Clicking a ribbon item hands the keyboard back to the playfield a little later.
        EXPECT_TRUE(focusTimer()->isActive());
    }
}

TEST_F(RibbonTest, FrameSwitchBringsTheSystemFrameAndKeepsTheClientArea) {
    showForm();
    auto* minimise = part<Ribbon>(*form, "Ribbon")->findChild<QToolButton*>("CaptionMinimize");
    auto* close = part<Ribbon>(*form, "Ribbon")->findChild<QToolButton*>("CaptionClose");
    ASSERT_NE(minimise, nullptr);
    ASSERT_NE(close, nullptr);
    // drawn means the ribbon paints the caption itself: frameless window, caption buttons shown,
    // non-empty title rectangle and dxRibon up; window size and image geometry stay the same
    // either way.
    auto expectFrame = [&](bool drawn) {
        EXPECT_EQ(part<Ribbon>(*form, "Ribbon")->nonClientDrawing(), drawn);
        EXPECT_EQ(form->windowFlags().testFlag(Qt::FramelessWindowHint), drawn);
        EXPECT_EQ(button("dxRibon")->isChecked(), !drawn);
        EXPECT_EQ(minimise->isVisible(), drawn);
        EXPECT_EQ(close->isVisible(), drawn);
        EXPECT_EQ(part<Ribbon>(*form, "Ribbon")->titleRect().isEmpty(), !drawn);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->size(), QSize(1018, 810));
        EXPECT_EQ(part<PlayfieldImage>(*form, "Image")->geometry(), QRect(0, 147, 1024, 640));
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    };
    expectFrame(true);
    // The window geometry excludes the frame, so an equal top-left after the switch means the
    // client area did not move on screen.
    const QPoint clientAt = form->geometry().topLeft();
    QTest::mouseClick(button("dxRibon"), Qt::LeftButton);
    expectFrame(false);
    EXPECT_EQ(form->geometry().topLeft(), clientAt) << "the playfield stays where it was on the screen";
    QTest::mouseClick(button("dxRibon"), Qt::LeftButton);
    expectFrame(true);
}

TEST_F(RibbonTest, CaptionBarMinimisesClosesAndIgnoresDoubleClicks) {
    showForm();
    const QRect before = form->geometry();
    // A double-click on the caption at (600, 12) leaves the geometry unchanged and does not
    // maximise.
    QTest::mouseDClick(part<Ribbon>(*form, "Ribbon"), Qt::LeftButton, {}, QPoint(600, 12));
    EXPECT_EQ(form->geometry(), before);
    EXPECT_FALSE(minimised());

    QTest::mouseClick(part<Ribbon>(*form, "Ribbon")->findChild<QToolButton*>("CaptionMinimize"),
                      Qt::LeftButton);
    EXPECT_TRUE(minimised());
    // Restored first, so the close click acts on a normal window.
    form->showNormal();
    QTest::mouseClick(part<Ribbon>(*form, "Ribbon")->findChild<QToolButton*>("CaptionClose"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // Unlike act_finish in the main window test, which asks first.
    EXPECT_TRUE(dialogs.boxes.empty()) << "the frame's close button asks nothing";
}

TEST_F(RibbonTest, CaptionBarShowsTheWindowTitle) {
    showForm();
    // The title area is grabbed before and after a title change; the pictures must differ.
    const QImage before =
        part<Ribbon>(*form, "Ribbon")->grab(part<Ribbon>(*form, "Ribbon")->titleRect()).toImage();
    form->setWindowTitle(QStringLiteral("Cratewright v1.2 - level 7"));
    const QImage after =
        part<Ribbon>(*form, "Ribbon")->grab(part<Ribbon>(*form, "Ribbon")->titleRect()).toImage();
    EXPECT_NE(before, after) << "the caption bar did not follow the title";
}

// ---------------------------------------------------------------------------------------------
// Key tips

TEST_F(RibbonTest, AltShowsKeyTipsAndALetterFocusesOrClicksItsItem) {
    showForm();
    KeyTips* tips = part<Ribbon>(*form, "Ribbon")->keyTips();
    EXPECT_FALSE(tips->tipsShown());
    // Alt alone shows the tips; E is the effects slider's tip, so it takes the focus and the tips
    // close.
    QTest::keyClick(form.get(), Qt::Key_Alt);
    EXPECT_TRUE(tips->tipsShown());
    QTest::keyClick(form.get(), Qt::Key_E);
    EXPECT_FALSE(tips->tipsShown());
    EXPECT_TRUE(effectsSlider()->hasFocus());
    EXPECT_TRUE(focusTimer()->isActive()) << "entering the slider starts the focus timer";

    // A button's letter clicks it.
    QTest::keyClick(effectsSlider(), Qt::Key_Alt);
    QTest::keyClick(effectsSlider(), Qt::Key_A);
    EXPECT_TRUE(button("dxBlack")->isChecked());
    EXPECT_EQ(part<Ribbon>(*form, "Ribbon")->colorSchemeName(), "Black");

    // Esc leaves the tips without minimising the window; Alt again hides them too.
    QTest::keyClick(form.get(), Qt::Key_Alt);
    ASSERT_TRUE(tips->tipsShown());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(tips->tipsShown());
    EXPECT_FALSE(minimised());
    QTest::keyClick(form.get(), Qt::Key_Alt);
    QTest::keyClick(form.get(), Qt::Key_Alt);
    EXPECT_FALSE(tips->tipsShown());
    // Alt used with another key is no call for the tips.
    QTest::keyClick(form.get(), Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(tips->tipsShown());
}

// ---------------------------------------------------------------------------------------------
// Focus timer

TEST_F(RibbonTest, KeyboardReturnsToTheWindowAfterTheLastRibbonUse) {
    showForm();
    QElapsedTimer clock;
    // A click at (50, 8) on the slider gives it the focus and starts the 1200 ms wait.
    QTest::mouseClick(effectsSlider(), Qt::LeftButton, {}, QPoint(50, 8));
    clock.start();
    ASSERT_TRUE(effectsSlider()->hasFocus());
    EXPECT_TRUE(focusTimer()->isActive());

    // A second use one second later starts the count anew.
    QTest::qWait(1000);
    QTest::mouseClick(button("dxSilver"), Qt::LeftButton);
    // The click a second later restarts the wait, so more than 1000 of its 1200 ms remain.
    EXPECT_GT(focusTimer()->remainingTime(), 1000);
    QTest::qWait(600);
    // About 1600 ms after the first use, 600 after the second, the slider still holds the focus.
    EXPECT_TRUE(effectsSlider()->hasFocus()) << "the focus left 1.2 s after the first use";
    QTRY_VERIFY_WITH_TIMEOUT(form->hasFocus(), 3000);
    // The second use near 1000 ms plus the 1200 ms wait makes about 2200 ms; 2100 leaves some
    // slack.
    EXPECT_GE(clock.elapsed(), 2100);
    EXPECT_FALSE(focusTimer()->isActive());

    // Arrow keys reach the window again instead of the slider.
    const int value = effectsSlider()->value();
    // Right now goes to the window, and the slider's value is unchanged.
    QTest::keyClick(form.get(), Qt::Key_Right);
    EXPECT_EQ(effectsSlider()->value(), value);
}

TEST_F(RibbonTest, PlayerDetailEditsDoNotStartTheTimer) {
    showForm();
    QTest::mouseClick(nickEdit(), Qt::LeftButton);
    EXPECT_TRUE(nickEdit()->hasFocus());
    // Clicking into the nick edit focuses it without starting the wait.
    EXPECT_FALSE(focusTimer()->isActive());
    // A tick with no active control only stops the timer.
    form->setFocus();
    focusTimer()->start();
    // handBack runs the timer's tick by hand while no ribbon control holds the focus.
    form->findChild<FocusKeeper*>()->handBack();
    EXPECT_FALSE(focusTimer()->isActive());
    EXPECT_TRUE(form->hasFocus());
}

TEST_F(RibbonTest, TypingKeepsTheFieldWhileTheWaitRunsAndTheBoardGetsTheKeysAfterAPause) {
    showForm();
    // The music list is watched too, but this window's mixer has no lines, which leaves it disabled.
    struct Case {
        const char* name;
        QWidget* field;
        QLineEdit* text;
    };
    const Case cases[] = {
        {"nick", nickEdit(), nickEdit()},
        {"e-mail", emailEdit(), emailEdit()},
    };
    for (const auto& c : cases) {
        // A slider touched just before: its wait is running when the player starts to type.
        QTest::mouseClick(effectsSlider(), Qt::LeftButton, {}, QPoint(50, 8));
        ASSERT_TRUE(focusTimer()->isActive()) << c.name;
        QTest::mouseClick(c.text, Qt::LeftButton);
        ASSERT_TRUE(c.field->hasFocus()) << c.name;
        // Cleared so the typed word can be compared as the whole text afterwards.
        c.text->clear();
        // Six keystrokes 400 ms apart: the typing lasts twice the timer's interval.
        const QString word = QStringLiteral("ab1cd2");
        // Six keys 400 ms apart take 2400 ms, twice the 1200 ms wait, yet the field keeps the
        // focus throughout.
        for (const QChar letter : word) {
            QTest::keyClick(c.field, letter.toLatin1());
            QTest::qWait(400);
            ASSERT_TRUE(c.field->hasFocus()) << c.name << ": the timer took the keyboard while typing";
        }
        EXPECT_EQ(c.text->text(), word) << c.name;
        // The level is still 1, so no typed letter reached the board.
        EXPECT_EQ(form->session().level(), 1) << c.name << ": a letter reached the board";
        // A pause as long as the interval ends the wait the slider began.
        QTRY_VERIFY_WITH_TIMEOUT(form->hasFocus(), 3000);
        // Once the pause has handed the focus back, the timer has stopped.
        EXPECT_FALSE(focusTimer()->isActive()) << c.name;
    }
}

TEST_F(RibbonTest, TypingWithoutARunningWaitStartsNone) {
    showForm();
    QTest::mouseClick(nickEdit(), Qt::LeftButton);
    // The field keeps the focus with no timer running while the name is typed.
    QTest::keyClicks(nickEdit(), "Trinity");
    EXPECT_FALSE(focusTimer()->isActive());
    EXPECT_TRUE(nickEdit()->hasFocus());
}

// ---------------------------------------------------------------------------------------------
// Minimising and restoring

TEST_F(RibbonTest, EscPausesTheMusicAndMinimisesAndRestoringResumes) {
    showForm();
    // The intro piece plays once the window is shown.
    ASSERT_EQ(form->music().mode(), PlayerMode::Playing) << "the intro piece does not play";
    // Esc reaches act_minimize, which minimises and pauses the music.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(minimised());
    EXPECT_EQ(form->music().mode(), PlayerMode::Paused);
    form->showNormal();
    EXPECT_FALSE(minimised());
    EXPECT_EQ(form->music().mode(), PlayerMode::Playing);

    // Minimising through the frame pauses the music the same way.
    form->showMinimized();
    EXPECT_EQ(form->music().mode(), PlayerMode::Paused);
    form->showNormal();
    EXPECT_EQ(form->music().mode(), PlayerMode::Playing);

    // The application's own minimise event pauses but does not change the window.
    auto* events = item<ApplicationEvents>("ApplicationEvents");
    ASSERT_NE(events, nullptr);
    // Emitting the signal by hand pauses the music while the window stays normal.
    emit events->minimized(events);
    EXPECT_EQ(form->music().mode(), PlayerMode::Paused);
    EXPECT_FALSE(minimised());
    // Esc while the music is paused minimises and leaves it paused; restoring asks it to resume.
    part<QAction>(*form, "act_minimize")->trigger();
    EXPECT_TRUE(minimised());
    EXPECT_EQ(form->music().mode(), PlayerMode::Paused);
    // The same action restores a minimised window, and the music resumes.
    part<QAction>(*form, "act_minimize")->trigger(); // the action restores a minimised window
    EXPECT_FALSE(minimised());
    EXPECT_EQ(form->music().mode(), PlayerMode::Playing);
}

TEST_F(RibbonTest, RestoringWithoutAnOpenPieceIsNoError) {
    showForm();
    // With no piece open, restore is asked to resume nothing; it must not throw, and no file
    // matching "Except*.log" may appear in the settings directory.
    form->music().close();
    form->showMinimized();
    auto* events = item<ApplicationEvents>("ApplicationEvents");
    ASSERT_NE(events, nullptr);
    EXPECT_NO_THROW(emit events->restored(events));
    form->showNormal();
    EXPECT_FALSE(form->music().isOpen());
    EXPECT_TRUE(QDir(dir.path()).entryList({"Except*.log"}).isEmpty()) << "an error was logged";
}

// ---------------------------------------------------------------------------------------------
// Player details

TEST_F(RibbonTest, NickAndEmailComeFromTheSettingsAndGoBackThere) {
    showForm();
    EXPECT_EQ(nickEdit()->text(), "Neo");
    EXPECT_EQ(emailEdit()->text(), "neo@matrix.org");

    nickEdit()->setFocus();
    nickEdit()->selectAll();
    // Selecting all, then typing, replaces the saved nick; after two keys the settings already
    // hold "Ze".
    QTest::keyClicks(nickEdit(), "Ze");
    EXPECT_EQ(settings->nick(), "Ze") << "each change goes straight into the settings";
    QTest::keyClicks(nickEdit(), "d");
    EXPECT_EQ(settings->nick(), "Zed");

    form.reset();
    settings.reset(); // writes app.ini
    // The file is read only once both window and settings are gone.
    QFile ini(dir.filePath("app.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Nick=Zed"));
}

TEST_F(RibbonTest, EmailEditRefusesKeystrokesNoAddressCanContinue) {
    showForm();
    emailEdit()->setFocus();
    emailEdit()->selectAll();
    QTest::keyClick(emailEdit(), Qt::Key_Backspace);
    QTest::keyClicks(emailEdit(), "a-b@x.y");
    EXPECT_EQ(emailEdit()->text(), "ab@x.y") << "the hyphen was taken";
    EXPECT_EQ(settings->email(), "neo@matrix.org") << "a text that is no address was posted";
    // Leaving the edit with no address brings back the last one.
    nickEdit()->setFocus();
    // Leaving the edit restores the last posted address.
    EXPECT_EQ(emailEdit()->text(), "neo@matrix.org");

    emailEdit()->setFocus();
    emailEdit()->selectAll();
    QTest::keyClick(emailEdit(), Qt::Key_Backspace);
    QTest::keyClicks(emailEdit(), "ab@cd.efg");
    EXPECT_EQ(emailEdit()->text(), "ab@cd.efg");
    EXPECT_EQ(settings->email(), "ab@cd.efg");
}

TEST(EmailExpression, AcceptsExactlyTheMatchingTexts) {
    const QString expression = PlayerDetails::emailExpression();
    // Pins the expression's length, so any change to its text fails this test.
    EXPECT_EQ(expression.size(), 115);
    const QRegularExpressionValidator validator{QRegularExpression(expression)};
    struct Case {
        const char* text;
        QValidator::State state;
    };
    // Acceptable is a complete address, Intermediate a text that can still become one, Invalid a
    // text no typing can complete.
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
        // The cursor sits at the end of the text, as when typing.
        int position = static_cast<int>(text.size());
        EXPECT_EQ(validator.validate(text, position), c.state) << c.text;
    }
}

TEST(EmailAddressValidator, AgreesWithTheExpressionOnEveryShortText) {
    // Every text of up to seven characters from one character of each class the expression tells
    // apart: a letter, a digit, the underscore, the dot, the at sign and a character it never takes.
    const QRegularExpressionValidator expression{QRegularExpression(PlayerDetails::emailExpression())};
    // Six characters, one per class the expression tells apart.
    const QString alphabet = QStringLiteral("a1_.@-");
    QStringList texts{QString()};
    int compared = 0;
    // Each round extends every text by each of the six characters, giving 6^length texts of that
    // length.
    for (int length = 1; length <= 7; ++length) {
        QStringList longer;
        for (const QString& text : texts)
            for (const QChar c : alphabet)
                longer << text + c;
        texts = longer;
        for (QString text : texts) {
            int position = static_cast<int>(text.size());
            // An assert, so the first disagreement stops the run and names its text.
            ASSERT_EQ(EmailAddressValidator::check(text), expression.validate(text, position))
                << text.toStdString();
            ++compared;
        }
    }
    // 6 + 36 + 216 + 1296 + 7776 + 46656 + 279936 = 335922 texts in all.
    EXPECT_EQ(compared, 6 + 36 + 216 + 1296 + 7776 + 46656 + 279936);
}

TEST(EmailAddressValidator, JudgesLongTextsByTheirStructure) {
    const QString c300(300, u'c');
    struct Case {
        const char* what;
        QString text;
        QValidator::State state;
    };
    // Lengths far beyond the exhaustive run: 150 "c." pairs end the domain in a dot, hence
    // Intermediate; "ab@" plus 31997 letters makes 32000.
    const Case cases[] = {
        {"a 300-character domain", "ab@" + c300, QValidator::Acceptable},
        {"a 300-character domain ending in a dot", "ab@" + c300 + ".", QValidator::Intermediate},
        {"a 300-character domain of dotted words", "ab@" + QString("c.").repeated(150),
         QValidator::Intermediate},
        {"a 300-character domain and a word after its last dot", "ab@" + c300 + ".de",
         QValidator::Acceptable},
        {"a 300-character domain with a hyphen", "ab@" + c300 + "-", QValidator::Invalid},
        {"a 300-character domain with a second at sign", "ab@" + c300 + "@", QValidator::Invalid},
        {"a 32,000-character name", QString(32000, u'a'), QValidator::Intermediate},
        {"a 32,000-character address", "ab@" + QString(31997, u'c'), QValidator::Acceptable},
        {"a 32,000-character address ending in one letter after a dot",
         QString(16000, u'a') + "@" + QString("b.").repeated(7999) + "x", QValidator::Intermediate},
        {"a 32,000-character name and the at sign", QString(31999, u'a') + "@", QValidator::Intermediate},
        {"a 32,000-character name ending in an underscore and the at sign", QString(31998, u'a') + "_@",
         QValidator::Invalid},
        {"a 32,000-character name starting with a dot", "." + QString(31999, u'a'), QValidator::Invalid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmailAddressValidator::check(c.text), c.state) << c.what;
}

TEST_F(RibbonTest, EmailEditTakesEveryKeystrokeAnAddressCanContinueAtAnyLength) {
    showForm();
    struct Case {
        QString before;
        char typed;
    };
    // Each text is one that can still become an address; the typed key must be taken and added at
    // the end.
    const Case cases[] = {
        {"ab@" + QString(300, u'c'), 'd'},
        {"ab@" + QString(300, u'c'), '.'},
        {"ab@" + QString(31996, u'c'), 'd'},
        {QString(31999, u'a'), '@'},
    };
    for (const auto& c : cases) {
        emailEdit()->setFocus();
        emailEdit()->setText(c.before);
        // end(false) moves the cursor to the end without selecting, so the key appends.
        emailEdit()->end(false);
        QTest::keyClick(emailEdit(), c.typed);
        EXPECT_EQ(emailEdit()->text(), c.before + QChar::fromLatin1(c.typed)) << c.before.size() << c.typed;
    }
    // The value posted from a long address reaches the settings.
    const QString address = "ab@" + QString(301, u'c');
    emailEdit()->setText(address.chopped(1));
    emailEdit()->end(false);
    QTest::keyClick(emailEdit(), 'c');
    EXPECT_EQ(settings->email(), address);
}

// ---------------------------------------------------------------------------------------------
// Links, sliders

TEST_F(RibbonTest, HelpAndTheStatusLinkOpenTheMakersPage) {
    showForm();
    QTest::mouseClick(button("dxHelp"), Qt::LeftButton);
    // A click at (40, 10) on the maker link in the status bar.
    QTest::mouseClick(part<StatusBar>(*form, "dxStatusBar")->makerLink(), Qt::LeftButton, {}, QPoint(40, 10));
    // Help and the link both open the same page through the dialogs.
    EXPECT_EQ(dialogs.openedUrls, (QStringList{kMakerPage, kMakerPage}));
    // These clicks count as ribbon uses and start the focus wait.
    EXPECT_TRUE(focusTimer()->isActive());
    EXPECT_EQ(part<StatusBar>(*form, "dxStatusBar")->makerLink()->text(), kMakerAddress);
}

TEST_F(RibbonTest, StatusBarHasItsThreePanels) {
    // Each tuple gives the panel's object name, window title, panelText and the widget placed in
    // it.
    const std::tuple<const char*, const char*, const char*, QWidget*> panels[] = {
        {"VelmorantBar", "StatusBar", "velmorant", part<StatusBar>(*form, "dxStatusBar")->makerLink()},
        {"dxBarMovements", "st_bar_movements", "movements",
         part<StatusBar>(*form, "dxStatusBar")->movesLabel()},
        {"dxBarLevels", "st_bar_levels", "Levels", part<StatusBar>(*form, "dxStatusBar")->levelButton()},
    };
    for (const auto& [name, caption, text, item] : panels) {
        auto* panel = part<StatusBar>(*form, "dxStatusBar")->findChild<QWidget*>(name);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_EQ(panel->windowTitle(), caption);
        EXPECT_EQ(panel->property("panelText").toString(), text);
        EXPECT_EQ(item->parentWidget(), panel);
    }
    EXPECT_TRUE(part<StatusBar>(*form, "dxStatusBar")->makerLink()->font().underline());
    // The maker link is underlined and 240 wide.
    EXPECT_EQ(part<StatusBar>(*form, "dxStatusBar")->makerLink()->width(), 240);
}

TEST_F(RibbonTest, ClickOnTheTrackMovesTheThumbThereAndSetsTheLine) {
    showForm();
    RibbonSlider* slider = effectsSlider();
    // Three quarters of the track is about 65535 × 3 / 4 ≈ 49151; 4000 of slack allows for the
    // thumb and margins.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, 8));
    EXPECT_NEAR(slider->value(), 49000, 4000);
    ASSERT_FALSE(mixer->sets.empty());
    // The last recorded write carries the slider's value.
    EXPECT_EQ(mixer->sets.back().left, slider->value());
    // A click at the track's left end sets 0.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(1, 8));
    EXPECT_EQ(slider->value(), 0);
}

TEST(RibbonSlider, ValuesShownFromCodeRaiseNoChangeAndThePlayersMovesDo) {
    RibbonSlider slider(QStringLiteral("slider"));
    QSignalSpy changes(&slider, &RibbonSlider::changed);
    // A new slider has no value until one is set.
    EXPECT_FALSE(slider.hasValue());
    // Values set from code are shown without raising changed.
    slider.setValueFromCode(0);
    EXPECT_TRUE(slider.hasValue());
    slider.setValueFromCode(30000);
    EXPECT_EQ(slider.value(), 30000);
    EXPECT_EQ(changes.count(), 0);

    slider.setValue(31000);
    EXPECT_EQ(changes.count(), 1);
    slider.setValue(31000);
    EXPECT_EQ(changes.count(), 1) << "the same value is no change";
    // A single step adds 1000, so 31000 becomes 32000 and raises one change.
    slider.triggerAction(QAbstractSlider::SliderSingleStepAdd); // as the arrow keys do
    EXPECT_EQ(slider.value(), 32000);
    EXPECT_EQ(changes.count(), 2);
    slider.setValueFromCode(100);
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
