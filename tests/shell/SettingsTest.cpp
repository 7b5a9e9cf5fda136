// Tests of the settings and their file app.ini.
#include "shell/Settings.h"
#include "shell/Exception.h"
#include "shell/ProgramDirectory.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <unistd.h>

namespace {

using namespace std::string_view_literals;

// Each test gets a new temporary folder that stands as the program folder, with app.ini inside it.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The file's rights are restored as well, because one test makes app.ini unreadable. When a
    // test never made the file, this call simply fails, which does no harm.
    void TearDown() override {
        // Give the folder back its rights so that it can be removed.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // The trailing slash is the form Settings::directory() is expected to return.
    QString programDir() const { return dir.path() + u'/'; }
    QString iniPath() const { return programDir() + QStringLiteral("app.ini"); }

    // Raw bytes are written, so a test fixes the encoding, line ends and NUL bytes exactly. An
    // ASSERT inside a void helper ends only the helper, not the test.
    void writeIni(const QByteArray& content) {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }

    QByteArray readIni() const {
        QFile file(iniPath());
        // The marker makes a failed read show up as a mismatch rather than as an empty file.
        if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
        return file.readAll();
    }

    // A process with effective user id 0 ignores permission bits, so tests that depend on a closed
    // folder or file must skip.
    static bool runningAsRoot() { return geteuid() == 0; }

    QTemporaryDir dir;
};

// A missing file is created by the constructor itself, with the five keys in this order and empty
// values. The getters then return empty strings, not the defaults that a file lacking its keys
// reads as.
TEST_F(SettingsTest, FirstRunCreatesTheFileWithTheFiveKeysEmptyAndInOrder) {
    Settings settings(programDir());

    EXPECT_EQ(readIni(), QByteArray("[general]\nlast_victory=0\nMidiDevice=\nWavDevice=\nNick=\nEmail=\n"));
    EXPECT_EQ(settings.lastVictory(), 0);
    EXPECT_EQ(settings.midiLine(), QString());
    EXPECT_EQ(settings.wavLine(), QString());
    EXPECT_EQ(settings.nick(), QString());
    EXPECT_EQ(settings.email(), QString());
    EXPECT_EQ(settings.directory(), programDir());
    EXPECT_EQ(settings.iniFile(), iniPath());
}

// The folder is passed without its slash here, and the slash must still be added.
TEST_F(SettingsTest, ProgramDirectoryGetsATrailingSlash) {
    Settings settings(dir.path());
    EXPECT_EQ(settings.directory(), programDir());
    EXPECT_TRUE(QFile::exists(iniPath()));
}

// Holds one file's content and the five values the getters must return after reading it.
struct ReadCase {
    const char* name;
    // A view rather than a C string, so that a NUL byte in the file does not end the case.
    std::string_view content;
    int lastVictory;
    const char* midi;
    const char* wav;
    const char* nick;
    const char* email;
};

// Combines the fixture's temporary folder with a ReadCase parameter.
class SettingsReadTest : public SettingsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ReadsTheKeysOfSectionGeneral) {
    const ReadCase& c = GetParam();
    // Building the array from data and size keeps an embedded NUL byte and what follows it.
    writeIni(QByteArray(c.content.data(), static_cast<qsizetype>(c.content.size())));
    Settings settings(programDir());

    EXPECT_EQ(settings.lastVictory(), c.lastVictory);
    EXPECT_EQ(settings.midiLine(), QString::fromUtf8(c.midi));
    EXPECT_EQ(settings.wavLine(), QString::fromUtf8(c.wav));
    EXPECT_EQ(settings.nick(), QString::fromUtf8(c.nick));
    EXPECT_EQ(settings.email(), QString::fromUtf8(c.email));
}

// The rows show these read rules. A missing key, section or file gives the defaults. A
// last_victory that is not a whole integer gives 0. Blanks around keys and values and a CR are
// dropped, and section and key names ignore case. Bytes that are not valid UTF-8 read as
// Windows-1252. One pair of enclosing quotes is removed, but a lone quote stays. The first of
// duplicate keys wins across every [general] section. A NUL ends only the rest of its own line.
const ReadCase kReadCases[] = {
    {"AllKeys", "[general]\nlast_victory=2\nMidiDevice=Synth\nWavDevice=PCM\nNick=Bob\nEmail=b@x.example\n",
     2, "Synth", "PCM", "Bob", "b@x.example"},
    {"MissingKeysGiveDefaults", "[general]\nlast_victory=1\n", 1, "SW Synth", "Wave", "velmorant",
     "player@velmorant.example"},
    {"NoSectionGiveDefaults", "[other]\nNick=Bob\n", 0, "SW Synth", "Wave", "velmorant",
     "player@velmorant.example"},
    {"EmptyFileGivesDefaults", "", 0, "SW Synth", "Wave", "velmorant", "player@velmorant.example"},
    {"EmptyValuesReadEmpty", "[general]\nlast_victory=\nMidiDevice=\nWavDevice=\nNick=\nEmail=\n", 0, "", "",
     "", ""},
    {"LastVictoryNotANumber", "[general]\nlast_victory=abc\n", 0, "SW Synth", "Wave", "velmorant",
     "player@velmorant.example"},
    {"LastVictoryWithTrailingJunk", "[general]\nlast_victory=12a\n", 0, "SW Synth", "Wave", "velmorant",
     "player@velmorant.example"},
    {"LastVictoryFiveHandedOn", "[general]\nlast_victory=5\n", 5, "SW Synth", "Wave", "velmorant",
     "player@velmorant.example"},
    {"BlanksAroundValuesAndWindowsLineEnds", "[general]\r\nNick = Bob Smith \r\nlast_victory = 1\r\n", 1,
     "SW Synth", "Wave", "Bob Smith", "player@velmorant.example"},
    {"KeysAndSectionIgnoreCase", "[GENERAL]\nNICK=Bob\nmididevice=Synth\n", 0, "Synth", "Wave", "Bob",
     "player@velmorant.example"},
    {"Utf8Text", "[general]\nNick=J\xC3\xBCrgen\n", 0, "SW Synth", "Wave", "J\xC3\xBCrgen",
     "player@velmorant.example"},
    {"Latin1TextReadsAsWindows1252", "[general]\nNick=Ren\xE9\nEmail=\x80\x9D\n", 0, "SW Synth", "Wave",
     "Ren\xC3\xA9", "\xE2\x82\xAC\xC2\x9D"},
    {"EnclosingQuotesAreRemoved",
     "[general]\nNick=\" Bob \"\nEmail=\"a\"b\"\nMidiDevice=\"\nWavDevice=\"\"\n", 0, "\"", "", " Bob ",
     "a\"b"},
    {"FirstOfDuplicateKeysWins",
     "[general]\nNick=First\nnick=Second\n[other]\nEmail=x\n[General]\nNick=Third\n"
     "Email=e@x.example\nEmail=f@x.example\n",
     0, "SW Synth", "Wave", "First", "e@x.example"},
    {"NulEndsOnlyItsLine", "[general]\nNick=Ann\0Nick=Eve\nEmail=a@b.example\n"sv, 0, "SW Synth", "Wave",
     "Ann", "a@b.example"},
};

// The generator puts each row's name into the test name, so a failure names its file. Google Test
// accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Files, SettingsReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Saving changes only the lines of keys whose values changed, and keeps comments, blank lines,
// foreign keys, other sections and the key order. The keys the file lacks, here last_victory,
// MidiDevice and WavDevice in that order, are inserted after the last key line of [general],
// before the blank line that leads to the next section.
TEST_F(SettingsTest, SaveKeepsForeignKeysSectionsCommentsAndKeyOrder) {
    writeIni("; written by hand\n"
             "\n"
             "[window]\n"
             "left=10\n"
             "\n"
             "[general]\n"
             "Email=a@b.example\n"
             "colour=blue\n"
             "Nick=Ann\n"
             "\n"
             "[extra]\n"
             "key=value\n");
    Settings settings(programDir());
    settings.setNick(QStringLiteral("Bob"));
    settings.setLastVictory(2);
    settings.save();

    EXPECT_EQ(readIni(), QByteArray("; written by hand\n"
                                    "\n"
                                    "[window]\n"
                                    "left=10\n"
                                    "\n"
                                    "[general]\n"
                                    "Email=a@b.example\n"
                                    "colour=blue\n"
                                    "Nick=Bob\n"
                                    "last_victory=2\n"
                                    "MidiDevice=SW Synth\n"
                                    "WavDevice=Wave\n"
                                    "\n"
                                    "[extra]\n"
                                    "key=value\n"));
}

// With all five keys present and no setter called, a run leaves the file byte for byte. That
// covers CRLF ends, odd case, blanks, quotes, comments and a last line with no line break, while
// the values still read with blanks and quotes removed.
TEST_F(SettingsTest, ARunLeavesAHandWrittenFileWithAllKeysByteForByte) {
    const QByteArray handWritten("; my settings\r\n"
                                 "[General]\r\n"
                                 "  Nick = Ann Lee  \r\n"
                                 "email=\"ann@x.example\"\r\n"
                                 "# the sound\r\n"
                                 "MIDIDEVICE = Synth\r\n"
                                 "WavDevice=PCM\r\n"
                                 "last_victory = 2\r\n"
                                 "\r\n"
                                 "[window]\r\n"
                                 "left=10");
    writeIni(handWritten);
    {
        Settings settings(programDir());
        EXPECT_EQ(settings.nick(), QStringLiteral("Ann Lee"));
        EXPECT_EQ(settings.email(), QStringLiteral("ann@x.example"));
        EXPECT_EQ(settings.lastVictory(), 2);
    }
    EXPECT_EQ(readIni(), handWritten);
}

// Only the value part of the changed line is replaced: its leading blanks and the blanks around
// "=" stay, and the trailing blanks go. The appended keys take the file's CRLF ends and come just
// before [window], because there is no blank line here. The last line keeps lacking a line break.
TEST_F(SettingsTest, AChangedValueReplacesOnlyItsOwnLine) {
    writeIni("[general]\r\n  Nick = Ann  \r\nEmail=a@b.example\r\n[window]\r\nleft=10");
    Settings settings(programDir());
    settings.setNick(QStringLiteral("Bob"));
    settings.save();

    EXPECT_EQ(readIni(), QByteArray("[general]\r\n  Nick = Bob\r\nEmail=a@b.example\r\nlast_victory=0\r\n"
                                    "MidiDevice=SW Synth\r\nWavDevice=Wave\r\n[window]\r\nleft=10"));
}

// A file without [general] gets the section at the end, after a line break for its unfinished last
// line and a blank line. All five keys are written with their defaults, not left empty as on a
// first run.
TEST_F(SettingsTest, AFileWithoutTheSectionGetsItAtTheEnd) {
    writeIni("[window]\nleft=10");
    Settings settings(programDir());
    settings.save();

    EXPECT_EQ(readIni(), QByteArray("[window]\nleft=10\n\n[general]\nlast_victory=0\nMidiDevice=SW Synth\n"
                                    "WavDevice=Wave\nNick=velmorant\nEmail=player@velmorant.example\n"));
}

// The files a text editor writes: UTF-16 in either byte order and UTF-8 with a byte-order mark,
// UTF-8 without one, and the Windows code page, whose letters here are the same as Latin-1's.
struct EncodingCase {
    const char* name;
    QStringConverter::Encoding encoding;
    // These bytes are put before the encoded text; the string is empty for the encodings that are
    // written without a mark.
    const char* byteOrderMark;
};

class SettingsEncodingTest : public SettingsTest, public ::testing::WithParamInterface<EncodingCase> {
  protected:
    // GetParam is static in Google Test's parameter interface, so a static helper can use it. Both
    // the file written and the file expected go through this helper, so they are compared in the
    // same encoding.
    static QByteArray encoded(const QString& text) {
        QStringEncoder encoder(GetParam().encoding);
        const QByteArray bytes = encoder.encode(text);
        // Fails the case when the test text cannot be written in this encoding, instead of letting
        // a lossy conversion pass.
        EXPECT_FALSE(encoder.hasError());
        return QByteArray(GetParam().byteOrderMark) + bytes;
    }
};

// The file written back keeps its encoding and byte-order mark and its comment with non-ASCII
// letters. The missing keys are appended in the same encoding and with CRLF ends. Reading it again
// gives the new nick, so the round trip is complete.
TEST_P(SettingsEncodingTest, ReadsTheFileAndWritesItBackInItsOwnEncoding) {
    writeIni(encoded(
        QStringLiteral("; Gr\u00FC\u00DFe\r\n[general]\r\nNick=J\u00FCrgen\r\nEmail=\u00E9@x.example\r\n")));
    {
        Settings settings(programDir());
        EXPECT_EQ(settings.nick(), QStringLiteral("J\u00FCrgen"));
        EXPECT_EQ(settings.email(), QStringLiteral("\u00E9@x.example"));
        settings.setNick(QStringLiteral("Zo\u00EB"));
    }

    EXPECT_EQ(readIni(),
              encoded(QStringLiteral("; Gr\u00FC\u00DFe\r\n[general]\r\nNick=Zo\u00EB\r\nEmail=\u00E9@x."
                                     "example\r\nlast_victory=0\r\nMidiDevice=SW Synth\r\n"
                                     "WavDevice=Wave\r\n")));
    Settings again(programDir());
    EXPECT_EQ(again.nick(), QStringLiteral("Zo\u00EB"));
}

// Each mark is the standard byte-order mark of its encoding. The plain "Utf8" row checks that
// UTF-8 is recognised from the content alone.
const EncodingCase kEncodingCases[] = {
    {"Utf16LittleEndian", QStringConverter::Utf16LE, "\xFF\xFE"},
    {"Utf16BigEndian", QStringConverter::Utf16BE, "\xFE\xFF"},
    {"Utf8WithByteOrderMark", QStringConverter::Utf8, "\xEF\xBB\xBF"},
    {"Utf8", QStringConverter::Utf8, ""},
    {"Windows1252", QStringConverter::Latin1, ""},
};

INSTANTIATE_TEST_SUITE_P(Encodings, SettingsEncodingTest, ::testing::ValuesIn(kEncodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that is not valid UTF-8 is read as Windows-1252. It is written back with every byte of
// its comment kept, and a new value that the code page can hold is written in the code page.
TEST_F(SettingsTest, Windows1252KeepsEveryByteAndTakesUtf8WhenANewValueNeedsIt) {
    const QByteArray comment("; \x80 \x81 \x9D \xFF\n");
    writeIni(comment + "[general]\nNick=\x80uro\n");
    {
        Settings settings(programDir());
        EXPECT_EQ(settings.nick(), QStringLiteral("\u20ACuro"));
        settings.setEmail(QStringLiteral("\u0153@x.example"));
    }
    EXPECT_EQ(readIni(), comment + "[general]\nNick=\x80uro\nlast_victory=0\nMidiDevice=SW Synth\n"
                                   "WavDevice=Wave\nEmail=\x9C@x.example\n");

    // A nick the code page cannot hold is kept whole: the file is written as UTF-8 instead.
    {
        Settings settings(programDir());
        settings.setNick(QStringLiteral("\u0416enya"));
    }
    Settings again(programDir());
    EXPECT_EQ(again.nick(), QStringLiteral("\u0416enya"));
    EXPECT_EQ(again.email(), QStringLiteral("\u0153@x.example"));
    // After the switch, the comment's bytes are UTF-8 too: the whole file is re-encoded, not only
    // the new line.
    EXPECT_TRUE(readIni().startsWith(QByteArray("; \xE2\x82\xAC \xC2\x81 \xC2\x9D \xC3\xBF\n")));
}

// A line with a NUL byte is kept whole on save. Only the first Nick line changes, and the later
// Nick, the comment, [other] and the second [general] with both Email lines stay. WavDevice counts
// as present from the NUL line, and Email from the second section, so only last_victory and
// MidiDevice are inserted after the last key line of the first [general].
TEST_F(SettingsTest, ALineWithANulByteAndDuplicateKeysAreKeptWhenTheFirstKeyChanges) {
    const QByteArray tail("Nick=Second\n"
                          "; a note\n"
                          "[other]\n"
                          "Nick=Other\n"
                          "[general]\n"
                          "Email=e@x.example\n"
                          "Email=f@x.example\n");
    // The explicit length 21 keeps the NUL and the bytes after it; the constructor without a
    // length would stop at the NUL.
    const QByteArray nulLine("WavDevice=PCM\0junk=1\n", 21);
    writeIni("[general]\nNick=First\n" + nulLine + tail);
    {
        Settings settings(programDir());
        EXPECT_EQ(settings.nick(), QStringLiteral("First"));
        EXPECT_EQ(settings.wavLine(), QStringLiteral("PCM"));
        EXPECT_EQ(settings.email(), QStringLiteral("e@x.example"));
        settings.setNick(QStringLiteral("Bob"));
    }
    EXPECT_EQ(readIni(), "[general]\nNick=Bob\n" + nulLine +
                             "Nick=Second\nlast_victory=0\n"
                             "MidiDevice=SW Synth\n"
                             "; a note\n[other]\nNick=Other\n[general]\n"
                             "Email=e@x.example\nEmail=f@x.example\n");
    Settings again(programDir());
    EXPECT_EQ(again.nick(), QStringLiteral("Bob"));
}

// A value with outer blanks, or one that starts and ends with a quote, gets one more pair of
// quotes on write, which the quote stripping on read takes off again. A value with only a leading
// quote is written as it is, because reading keeps such a value. Keys never set stay empty as on a
// first run.
TEST_F(SettingsTest, ValuesWithOuterBlanksOrQuotesReadBackUnchanged) {
    {
        Settings settings(programDir());
        settings.setNick(QStringLiteral(" Bob "));
        settings.setEmail(QStringLiteral("\"quoted\""));
        settings.setMidiLine(QStringLiteral("\"half"));
    }
    EXPECT_EQ(readIni(),
              QByteArray("[general]\nlast_victory=0\nMidiDevice=\"half\nWavDevice=\nNick=\" Bob \"\n"
                         "Email=\"\"quoted\"\"\n"));
    Settings again(programDir());
    EXPECT_EQ(again.nick(), QStringLiteral(" Bob "));
    EXPECT_EQ(again.email(), QStringLiteral("\"quoted\""));
    EXPECT_EQ(again.midiLine(), QStringLiteral("\"half"));
}

TEST_F(SettingsTest, SaveLeavesNoTemporaryFileBehind) {
    writeIni("[general]\nNick=Ann\n");
    Settings settings(programDir());
    settings.setNick(QStringLiteral("Bob"));
    settings.save();

    // Listing hidden and system entries as well catches a leftover temporary or backup file next
    // to app.ini, whatever its name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("app.ini")});
}

// The setters alone do not write; the destructor saves the changes. MidiDevice was never set and
// stays empty, as a first run writes it.
TEST_F(SettingsTest, SettingsChangedDuringTheRunReachTheFileWhenTheyAreDestroyed) {
    {
        Settings settings(programDir());
        settings.setNick(QStringLiteral("Bob"));
        settings.setEmail(QStringLiteral("bob@x.example"));
        settings.setLastVictory(1);
        settings.setWavLine(QStringLiteral("PCM"));
    }
    EXPECT_EQ(readIni(), QByteArray("[general]\nlast_victory=1\nMidiDevice=\nWavDevice=PCM\nNick=Bob\n"
                                    "Email=bob@x.example\n"));
    Settings again(programDir());
    EXPECT_EQ(again.nick(), QStringLiteral("Bob"));
    EXPECT_EQ(again.lastVictory(), 1);
}

// The collection keys appear only once a collection was played, and stay to say that the player
// went back to the game's own levels.
TEST_F(SettingsTest, TheCollectionKeysAreWrittenOnlyOnceACollectionWasPlayed) {
    // The bytes of a first-run file, which the steps below must keep.
    const QByteArray general = "[general]\nlast_victory=0\nMidiDevice=\nWavDevice=\nNick=\nEmail=\n";
    { Settings settings(programDir()); }
    EXPECT_EQ(readIni(), general);
    {
        Settings settings(programDir());
        EXPECT_EQ(settings.collectionFile(), QString());
        // Setting a collection adds [collection] after a blank line, with the path written
        // unquoted, its space included, and the level.
        settings.setCollection(QStringLiteral("/levels/Small Set.xsb"), 7);
    }
    EXPECT_EQ(readIni().toStdString(),
              (general + "\n[collection]\nfile=/levels/Small Set.xsb\nlevel=7\n").toStdString());
    {
        Settings settings(programDir());
        EXPECT_EQ(settings.collectionFile(), QStringLiteral("/levels/Small Set.xsb"));
        EXPECT_EQ(settings.collectionLevel(), 7);
        // Clearing the collection keeps the section, with an empty file and level 0, rather than
        // removing it.
        settings.setCollection(QString(), 0);
    }
    EXPECT_EQ(readIni().toStdString(), (general + "\n[collection]\nfile=\nlevel=0\n").toStdString());
}

// Each CR or LF in a value is written as one space, so "\r\n" becomes two spaces. The value reads
// back with those spaces, and no new section or key appears in the file.
TEST_F(SettingsTest, LineBreaksInAValueCannotAddLinesToTheFile) {
    {
        Settings settings(programDir());
        settings.setNick(QStringLiteral("Bob\n[evil]\r\nNick=Eve"));
    }
    EXPECT_EQ(readIni(), QByteArray("[general]\nlast_victory=0\nMidiDevice=\nWavDevice=\n"
                                    "Nick=Bob [evil]  Nick=Eve\nEmail=\n"));
    Settings again(programDir());
    EXPECT_EQ(again.nick(), QStringLiteral("Bob [evil]  Nick=Eve"));
}

TEST_F(SettingsTest, FirstRunInAFolderWithoutWriteAccessThrowsNamingTheFile) {
    if (runningAsRoot()) GTEST_SKIP() << "root may write into any folder, so the folder cannot be closed";
    // Leaves the folder readable and searchable but not writable, so creating app.ini fails.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    try {
        Settings settings(programDir());
        // Reached only when the constructor returned without throwing.
        FAIL() << "the settings were made without their file";
    } catch (const Exception& e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Cannot create the settings file ") + iniPath() + ": "))
            << e.message().toStdString();
        // The message must go on past ": ", so a reason follows the path.
        EXPECT_GT(e.message().size(),
                  (QStringLiteral("Cannot create the settings file ") + iniPath() + ": ").size())
            << "the reason is missing";
    }
    EXPECT_FALSE(QFile::exists(iniPath()));
}

// The folder is closed only after construction, so the file has already been read. The file itself
// stays writable, yet the save fails, which shows that saving needs to write into the folder. The
// old bytes must stay and no other file may remain.
TEST_F(SettingsTest, AFailedSaveKeepsTheOldFileAndDestructionDoesNotThrow) {
    if (runningAsRoot()) GTEST_SKIP() << "root may write into any folder, so the folder cannot be closed";
    const QByteArray before("[general]\nNick=Ann\n[other]\nx=1\n");
    writeIni(before);
    auto settings = std::make_unique<Settings>(programDir());
    settings->setNick(QStringLiteral("Bob"));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    try {
        settings->save();
        FAIL() << "the save reported success";
    } catch (const Exception& e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Cannot write the settings file ") + iniPath() + ": "))
            << e.message().toStdString();
    }
    // reset runs the destructor, which tries the unsaved change again and must swallow the
    // failure.
    EXPECT_NO_THROW(settings.reset());
    EXPECT_EQ(readIni(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("app.ini")});
}

// The ScriptedDialogs object is installed before the destructor runs, so the error box is recorded
// rather than shown.
TEST_F(SettingsTest, AFailedSaveAtDestructionIsShownToThePlayerInAMessageBox) {
    if (runningAsRoot()) GTEST_SKIP() << "root may write into any folder, so the folder cannot be closed";
    writeIni("[general]\nNick=Ann\n");
    ScriptedDialogs dialogs;
    auto settings = std::make_unique<Settings>(programDir());
    settings->setNick(QStringLiteral("Bob"));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    EXPECT_NO_THROW(settings.reset());

    // Exactly one box, an error with only Ok, whose text is the same message that save throws.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.boxes[0].buttons, unsigned{OkButton});
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("Cannot write the settings file ") +
                                                 iniPath() + ": "))
        << dialogs.boxes[0].text.toStdString();
}

// Even a first run, which creates and writes the file, must show no box when everything succeeds.
TEST_F(SettingsTest, ASuccessfulSaveAtDestructionShowsNothing) {
    ScriptedDialogs dialogs;
    { Settings settings(programDir()); }
    EXPECT_TRUE(dialogs.boxes.empty());
}

// With the file write-only, reading fails. The getters then give the defaults, and save refuses to
// write rather than replace the file with them.
TEST_F(SettingsTest, AnUnreadableFileReadsAsDefaultsAndIsNotOverwritten) {
    if (runningAsRoot()) GTEST_SKIP() << "root may read any file, so the file cannot be made unreadable";
    writeIni("[general]\nNick=Ann\n[other]\nx=1\n");
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFile::WriteOwner));

    auto settings = std::make_unique<Settings>(programDir());
    EXPECT_EQ(settings->nick(), QStringLiteral("velmorant"));
    EXPECT_THROW(settings->save(), Exception);
    EXPECT_NO_THROW(settings.reset());

    // Read rights come back first, since readIni would otherwise return its marker.
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(readIni(), QByteArray("[general]\nNick=Ann\n[other]\nx=1\n"));
}

// The program folder is the folder of the running executable, with a trailing slash added.
TEST(ProgramDirectoryTest, IsTheFolderOfTheRunningProgram) {
    EXPECT_EQ(programDirectory(), QCoreApplication::applicationDirPath() + u'/');
}

} // namespace
