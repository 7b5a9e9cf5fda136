// The "Sound" and "Music" groups over a scripted mixer: which lines the lists show and choose, what the
// sliders show and set, and what goes into the settings.
#include "ui/MixerLines.h"
#include "audio/ScriptedMixer.h"
#include "shell/Settings.h"
#include "support/ScriptedDialogs.h"
#include "ui/MainWindow.h"
#include "ui/RibbonEdits.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a scripted line; right defaults to -2, a marker for "same as left", so line("CD", 5) gets
// 5 on both channels. Lines start muted unless asked otherwise, which lets the tests see whether a
// write unmuted them.
ScriptedLine line(const char* name, int left, int right = -2, bool mute = true, bool hasVolume = true) {
    return {QString::fromLatin1(name), hasVolume, true, left, right == -2 ? left : right, mute};
}

// True if any recorded write went to destination 0 and this source with both channels at level and
// mute cleared, the shape a slider move produces in the slider test below.
bool hasSet(const std::vector<ScriptedVolumeSet>& sets, int source, int level) {
    for (const auto& s : sets)
        if (s.destination == 0 && s.source == source && s.left == level && s.right == level && s.mute == 0)
            return true;
    return false;
}

// Unlike the main window fixture, the window is built per test inside open(), since the mixer
// factory and the saved line names must be in place before construction.
class MixerLinesTest : public ::testing::Test {
  protected:
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    // Held by pointer so TearDown can destroy the settings after the window that uses them.
    std::unique_ptr<Settings> settings;
    ScriptedMixer* mixer = nullptr; // owned by the window's mixer lines
    std::unique_ptr<MainWindow> form;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<Settings>(dir.path());
    }

    void TearDown() override {
        // The window goes first because it owns the scripted mixer and uses the settings; the
        // factory is then cleared so no later test receives this lambda, which captures this
        // fixture, and the settings go last.
        form.reset();
        setMixerFactory({});
        settings.reset();
    }

    // Opens the window with the saved line names over a mixer whose destination 0 has these lines.
    void open(const char* wav, const char* midi, const std::vector<ScriptedLine>& lines,
              const ScriptedLine& master = line("Master", 40000, 38000)) {
        // The saved names are written before the window exists, so its construction reads them.
        settings->setWavLine(QString::fromLatin1(wav));
        settings->setMidiLine(QString::fromLatin1(midi));
        // lines and master are captured by value, so the factory holds no reference to open's
        // arguments.
        setMixerFactory([this, lines, master] {
            auto scripted = std::make_unique<ScriptedMixer>();
            scripted->addDestination(QStringLiteral("Speakers"), master, lines);
            // The raw pointer is kept before ownership passes to the window; it is the test's only
            // way to reach the mixer afterwards.
            mixer = scripted.get();
            return scripted;
        });
        form = std::make_unique<MainWindow>(*settings);
        // A null pointer here means the window's construction never called the factory.
        ASSERT_NE(mixer, nullptr);
    }

    // Looks a child up by object name; a miss records a non-fatal failure naming the item and
    // still returns null.
    template <class T> T* item(const char* name) const {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    RibbonSlider* effectsSlider() const { return item<RibbonSlider>("cxWavControl"); }
    RibbonComboBox* effectsList() const { return item<RibbonComboBox>("cb_Sound"); }
    RibbonSlider* musicSlider() const { return item<RibbonSlider>("cxSWSynth"); }
    RibbonComboBox* musicList() const { return item<RibbonComboBox>("cb_music"); }
    MixerLines* lines() const { return item<MixerLines>("MixerLines"); }
};

TEST_F(MixerLinesTest, SavedLinesPresentAreChosenAndTheirLevelsShownWithoutWritingToTheMixer) {
    // Wave holds 20000 on the left and 10000 on the right; the effects slider shows the left
    // channel.
    open("Wave", "SW Synth", {line("Wave", 20000, 10000), line("SW Synth", 31000), line("CD", 5)});
    const QStringList entries{"Wave", "SW Synth", "CD"};
    EXPECT_EQ(effectsList()->entries(), entries);
    EXPECT_EQ(musicList()->entries(), entries);
    EXPECT_EQ(effectsList()->value(), "Wave");
    EXPECT_EQ(effectsList()->currentText(), "Wave");
    EXPECT_EQ(musicList()->value(), "SW Synth");
    EXPECT_EQ(effectsSlider()->value(), 20000);
    EXPECT_EQ(musicSlider()->value(), 31000);
    // Showing the levels left the lines as they were: both channels and the mute.
    EXPECT_TRUE(mixer->sets.empty());
    const ScriptedLine* wave = mixer->line(0, 0);
    EXPECT_EQ(wave->left, 20000);
    EXPECT_EQ(wave->right, 10000);
    EXPECT_TRUE(wave->mute);
    // line(0, 1) is the second scripted line, SW Synth; it too stays muted.
    EXPECT_TRUE(mixer->line(0, 1)->mute);
    EXPECT_EQ(settings->wavLine(), "Wave");
    EXPECT_EQ(settings->midiLine(), "SW Synth");
    EXPECT_TRUE(effectsList()->isEnabled());
    EXPECT_FALSE(lines()->devicesUpdating());
}

TEST_F(MixerLinesTest, MissingMusicLineFallsBackToSWSynth) {
    // "Old Synth" is not among the lines, so the music list falls back to "SW Synth", present here
    // at 22000, and that name replaces the saved one.
    open("Wave", "Old Synth", {line("Wave", 100), line("SW Synth", 22000)});
    EXPECT_EQ(musicList()->value(), "SW Synth");
    EXPECT_EQ(musicSlider()->value(), 22000);
    EXPECT_EQ(settings->midiLine(), "SW Synth");
}

TEST_F(MixerLinesTest, MusicLineMissingAltogetherActsOnTheMaster) {
    // Neither the saved name nor "SW Synth" exists: the list still shows "SW Synth", while the
    // slider takes the left channel of the default master, 40000 out of its (40000, 38000).
    open("Wave", "Old Synth", {line("Wave", 100), line("Line In", 7)});
    EXPECT_EQ(musicList()->value(), "SW Synth");
    EXPECT_EQ(musicSlider()->value(), 40000) << "the music slider shows the master level";
    // line(0, -1) is the master in these tests; its right channel and mute are still as the helper
    // built them.
    EXPECT_EQ(mixer->line(0, -1)->right, 38000) << "showing the master's level changed it";
    EXPECT_TRUE(mixer->line(0, -1)->mute) << "starting the game unmuted the master output";
    EXPECT_TRUE(mixer->sets.empty());
    EXPECT_EQ(settings->midiLine(), "SW Synth");
    EXPECT_TRUE(musicList()->isEnabled());
}

TEST_F(MixerLinesTest, EffectsLineAndWaveBothMissing) {
    // The saved effects name is missing and so is "Wave": no entry is current, the slider stays at
    // 0 and, unlike the music setting in the fallback test, the saved "Old Wave" is left as it
    // was.
    open("Old Wave", "SW Synth", {line("Line In", 9000), line("SW Synth", 22000)});
    EXPECT_EQ(effectsList()->value(), "Wave") << "the default is shown although no line bears it";
    EXPECT_EQ(effectsList()->currentIndex(), -1);
    EXPECT_EQ(effectsSlider()->value(), 0);
    EXPECT_EQ(settings->wavLine(), "Old Wave");
    EXPECT_TRUE(mixer->sets.empty()) << "showing the levels wrote to the mixer";

    // Moving the effects slider then sets the master level.
    effectsSlider()->setValue(12345);
    // Source -1 is the master, so the effects slider falls through to it when no effects line is
    // found.
    EXPECT_TRUE(hasSet(mixer->sets, -1, 12345));
    EXPECT_EQ(mixer->line(0, -1)->left, 12345);
}

TEST_F(MixerLinesTest, SavedNameIsComparedExactlyAndLookedUpIgnoringCase) {
    // "MIC" does not preselect "Mic": the default "Wave" is shown and used.
    open("MIC", "SW Synth", {line("Mic", 1111), line("Wave", 2222), line("SW Synth", 3333)});
    EXPECT_EQ(effectsList()->value(), "Wave");
    EXPECT_EQ(effectsSlider()->value(), 2222);
    EXPECT_EQ(settings->wavLine(), "Wave");
    // The first window goes before the second open, which installs a new factory and points mixer
    // at the new scripted mixer.
    form.reset();

    // The shown default finds a line whose name differs only in letter case.
    open("Old", "sw synth", {line("WAVE", 4444), line("SW SYNTH", 5555)});
    EXPECT_EQ(effectsList()->value(), "Wave");
    EXPECT_EQ(effectsSlider()->value(), 4444);
    EXPECT_EQ(musicSlider()->value(), 5555);
    EXPECT_EQ(settings->wavLine(), "Wave");
    EXPECT_EQ(settings->midiLine(), "SW Synth");
}

TEST_F(MixerLinesTest, TwoLinesOfTheSameNameBothListedFirstOneUsed) {
    open("Wave", "SW Synth", {line("Wave", 1000), line("Wave", 2000), line("SW Synth", 3000)});
    EXPECT_EQ(effectsList()->entries(), (QStringList{"Wave", "Wave", "SW Synth"}));
    EXPECT_EQ(effectsSlider()->value(), 1000);
    effectsSlider()->setValue(1500);
    EXPECT_EQ(mixer->line(0, 0)->left, 1500);
    EXPECT_EQ(mixer->line(0, 1)->left, 2000);
}

TEST_F(MixerLinesTest, SliderAt30000SetsBothChannelsAndUnmutes) {
    open("Wave", "SW Synth", {line("Wave", 10000, 5000, true), line("SW Synth", 8000, 2000, true)});
    // The forced mute and a right channel of 1 let the checks below show that one move writes both
    // channels and unmutes.
    mixer->line(0, 0)->mute = true;
    mixer->line(0, 0)->right = 1;
    effectsSlider()->setValue(30000);
    EXPECT_EQ(mixer->line(0, 0)->left, 30000);
    EXPECT_EQ(mixer->line(0, 0)->right, 30000);
    EXPECT_FALSE(mixer->line(0, 0)->mute);
    musicSlider()->setValue(30000);
    EXPECT_EQ(mixer->line(0, 1)->right, 30000);
    ASSERT_FALSE(mixer->sets.empty());
    // The last write comes from the music slider: source 1 is SW Synth, both channels at 30000 and
    // mute cleared.
    const auto& last = mixer->sets.back();
    EXPECT_EQ(last.source, 1);
    EXPECT_EQ(last.left, 30000);
    EXPECT_EQ(last.right, 30000);
    EXPECT_EQ(last.mute, 0);
}

TEST_F(MixerLinesTest, LineWithoutVolumeControlFromTheRefillDisablesTheItem) {
    // "Digital" has no volume control; chosen at start, during the refill, it disables the whole
    // list, while the slider keeps its initial 0.
    open("Digital", "SW Synth", {line("Digital", 0, 0, false, /*hasVolume=*/false), line("SW Synth", 3000)});
    EXPECT_EQ(effectsList()->value(), "Digital");
    EXPECT_FALSE(effectsList()->isEnabled());
    EXPECT_EQ(effectsSlider()->value(), 0) << "the slider keeps its value";
    EXPECT_EQ(settings->wavLine(), "Digital") << "the choice is stored all the same";
}

TEST_F(MixerLinesTest, PlayersChoiceOfALineWithoutVolumeGreysTheEditorOnly) {
    open("Wave", "SW Synth",
         {line("Wave", 21000), line("Digital", 0, 0, false, false), line("SW Synth", 3000)});
    // Key clicks need an active window, so the test waits for activation.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    effectsList()->setFocus();
    // A player's choice greys only the editor, unlike the start-up choice in the previous test
    // that disabled the whole list.
    QTest::keyClick(effectsList(), Qt::Key_Down); // the player picks "Digital"
    EXPECT_EQ(effectsList()->value(), "Digital");
    EXPECT_FALSE(effectsList()->editorEnabled());
    EXPECT_TRUE(effectsList()->isEnabled()) << "the player can still choose another line";
    EXPECT_EQ(effectsSlider()->value(), 21000);
    EXPECT_EQ(settings->wavLine(), "Digital");

    QTest::keyClick(effectsList(), Qt::Key_Up); // back to "Wave"
    EXPECT_TRUE(effectsList()->editorEnabled());
    EXPECT_EQ(settings->wavLine(), "Wave");
    // The focus timer runs for 1200 ms once started, as the main window test shows.
    EXPECT_TRUE(form->findChild<QTimer*>("timer_form")->isActive())
        << "a choice from the list is a use of the ribbon";
}

TEST_F(MixerLinesTest, TypedMusicLineNameThatIsNoEntryActsOnTheMaster) {
    open("Wave", "SW Synth", {line("Wave", 100), line("SW Synth", 3000)});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    musicList()->setFocus();
    // Selecting everything makes the typed name replace "SW Synth" rather than append to it.
    musicList()->lineEdit()->selectAll();
    QTest::keyClicks(musicList()->lineEdit(), "Speakers");
    QTest::keyClick(musicList()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(musicList()->value(), "Speakers");
    // No line is called "Speakers", so the slider shows the master's left channel, 40000, and a
    // later move writes to source -1.
    EXPECT_EQ(musicSlider()->value(), 40000);
    EXPECT_EQ(settings->midiLine(), "Speakers");
    musicSlider()->setValue(100);
    EXPECT_EQ(mixer->line(0, -1)->left, 100);
}

TEST_F(MixerLinesTest, WhileTheListsAreRefilledTheChangesDoNothing) {
    open("Wave", "SW Synth", {line("Wave", 100), line("SW Synth", 3000)});
    MixerLines* mixerLines = lines();
    // tried lets the lambda act on the first change raised during the refill only.
    bool tried = false;
    // Every entry the refill adds moves the list's current entry; changes raised from there find the
    // lines half refilled and must leave the mixer alone.
    QObject::connect(effectsList(), &QComboBox::currentIndexChanged, mixerLines, [&] {
        // devicesUpdating is true only while fillLists runs, so changes raised outside it are
        // ignored by the lambda.
        if (tried || !mixerLines->devicesUpdating()) return;
        tried = true;
        // Snapshots of the write and query counts; any handler that reached the mixer would raise
        // one of them.
        const size_t sets = mixer->sets.size();
        const int queries = mixer->queries;
        effectsSlider()->setValue(777);
        mixerLines->effectsLineChanged(effectsList());
        mixerLines->musicLineChanged(musicList());
        mixerLines->musicVolumeChanged(musicSlider());
        EXPECT_EQ(mixer->sets.size(), sets);
        EXPECT_EQ(mixer->queries, queries);
    });
    // The refill re-adds the entries, which moves the current entry and fires the connected
    // lambda.
    mixerLines->fillLists();
    EXPECT_TRUE(tried) << "the refill raised no change to try";
    EXPECT_FALSE(mixerLines->devicesUpdating());
    // The 777 written into the slider during the refill has been replaced by Wave's 100 once it
    // ends.
    EXPECT_EQ(effectsSlider()->value(), 100) << "the refill still shows the chosen line's level";
    // A change whose source is no slider does nothing either.
    const size_t sets = mixer->sets.size();
    // Passing the list instead of a slider as the source must leave the write count unchanged.
    mixerLines->effectsVolumeChanged(effectsList());
    EXPECT_EQ(mixer->sets.size(), sets);
}

TEST_F(MixerLinesTest, WithoutADestinationTheListsStayEmptyAndShowTheDefaults) {
    settings->setWavLine(QStringLiteral("Wave"));
    // The scripted mixer gets no destination, so there is no line to list and no master.
    setMixerFactory([this] {
        auto scripted = std::make_unique<ScriptedMixer>();
        mixer = scripted.get();
        return scripted;
    });
    form = std::make_unique<MainWindow>(*settings);
    EXPECT_TRUE(effectsList()->entries().isEmpty());
    EXPECT_TRUE(musicList()->entries().isEmpty());
    EXPECT_EQ(effectsList()->value(), "Wave");
    EXPECT_EQ(musicList()->value(), "SW Synth");
    EXPECT_EQ(effectsSlider()->value(), 0);
    // With no destination, this move has nothing to write to, and the destination count stays 0.
    effectsSlider()->setValue(5000); // nothing to act on, and nothing breaks
    EXPECT_EQ(mixer->destinationCount(), 0);
}

// What reaches the mixer: nothing while the game starts or the lists are refilled, nothing when a
// list's choice only shows a line's level, and one set for each move the player makes.
TEST_F(MixerLinesTest, OnlyThePlayersMoveOfASliderWritesToTheMixer) {
    open("Wave", "SW Synth", {line("Wave", 20000, 10000), line("SW Synth", 31000), line("CD", 5)});
    EXPECT_TRUE(mixer->sets.empty()) << "start-up wrote to the mixer";

    lines()->fillLists();
    EXPECT_TRUE(mixer->sets.empty()) << "a refill of the lists wrote to the mixer";

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    effectsList()->setFocus();
    // Entries are Wave, SW Synth, CD; Down moves from index 0 to index 1.
    QTest::keyClick(effectsList(), Qt::Key_Down); // the player chooses "SW Synth" for the effects
    EXPECT_EQ(effectsList()->value(), "SW Synth");
    EXPECT_EQ(effectsSlider()->value(), 31000);
    EXPECT_TRUE(mixer->sets.empty()) << "choosing a line wrote its level back";

    effectsSlider()->setFocus();
    // One single step adds 1000: 31000 becomes 32000, written to source 1 with both channels and
    // the mute cleared.
    QTest::keyClick(effectsSlider(), Qt::Key_Right); // the player moves the slider one step
    ASSERT_EQ(mixer->sets.size(), 1u);
    EXPECT_EQ(mixer->sets[0].source, 1);
    EXPECT_EQ(mixer->sets[0].left, 32000);
    EXPECT_EQ(mixer->sets[0].right, 32000);
    EXPECT_FALSE(mixer->line(0, 1)->mute) << "the player's own move sets the level as before";
    EXPECT_TRUE(mixer->line(0, 0)->mute) << "the line the player did not touch keeps its mute";
}

} // namespace
