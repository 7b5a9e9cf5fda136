// Tests of the settings and their file app.ini.
#include "shell/Settings.h"
#include "shell/Exception.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void TearDown() override {
        // Give the folder back its rights so that it can be removed.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString programDir() const { return dir.path() + u'/'; }
    QString iniPath() const { return programDir() + QStringLiteral("app.ini"); }

    void writeIni(const QByteArray& content) {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }

    QByteArray readIni() const {
        QFile file(iniPath());
        if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
        return file.readAll();
    }

    static bool runningAsRoot() { return geteuid() == 0; }

    QTemporaryDir dir;
};

TEST_F(SettingsTest, FirstRunCreatesTheFileWithTheFiveKeysEmptyAndInOrder) {
    Settings settings(programDir());

    EXPECT_EQ(readIni(), QByteArray("[general]\nlast_victory=0\nMidiDevice=\nWavDevice=\nNick=\nEmail=\n"));
    EXPECT_EQ(settings.lastVictory(), 0);
    EXPECT_EQ(settings.midiLine(), QString());
    EXPECT_EQ(settings.wavLine(), QString());
    EXPECT_EQ(settings.nick(), QString());
    EXPECT_EQ(settings.email(), QString());
    EXPECT_EQ(settings.programDir(), programDir());
    EXPECT_EQ(settings.iniFile(), iniPath());
}

TEST_F(SettingsTest, ProgramDirectoryGetsATrailingSlash) {
    Settings settings(dir.path());
    EXPECT_EQ(settings.programDir(), programDir());
    EXPECT_TRUE(QFile::exists(iniPath()));
}

struct ReadCase {
    const char* name;
    const char* content;
    int lastVictory;
    const char* midi;
    const char* wav;
    const char* nick;
    const char* email;
};

class SettingsReadTest : public SettingsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ReadsTheKeysOfSectionGeneral) {
    const ReadCase& c = GetParam();
    writeIni(c.content);
    Settings settings(programDir());

    EXPECT_EQ(settings.lastVictory(), c.lastVictory);
    EXPECT_EQ(settings.midiLine(), QString::fromUtf8(c.midi));
    EXPECT_EQ(settings.wavLine(), QString::fromUtf8(c.wav));
    EXPECT_EQ(settings.nick(), QString::fromUtf8(c.nick));
    EXPECT_EQ(settings.email(), QString::fromUtf8(c.email));
}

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
};

INSTANTIATE_TEST_SUITE_P(Files, SettingsReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
                                    "\n"
                                    "[window]\n"
                                    "left=10\n"
                                    "\n"
                                    "\n"
                                    "[general]\n"
                                    "Email=a@b.example\n"
                                    "colour=blue\n"
                                    "Nick=Bob\n"
                                    "last_victory=2\n"
                                    "MidiDevice=SW Synth\n"
                                    "WavDevice=Wave\n"
                                    "\n"
                                    "\n"
                                    "[extra]\n"
                                    "key=value\n"));
}

TEST_F(SettingsTest, SaveLeavesNoTemporaryFileBehind) {
    writeIni("[general]\nNick=Ann\n");
    Settings settings(programDir());
    settings.setNick(QStringLiteral("Bob"));
    settings.save();

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("app.ini")});
}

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
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    try {
        Settings settings(programDir());
        FAIL() << "the settings were made without their file";
    } catch (const Exception& e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Cannot create the settings file ") + iniPath() + ": "))
            << e.message().toStdString();
        EXPECT_GT(e.message().size(),
                  (QStringLiteral("Cannot create the settings file ") + iniPath() + ": ").size())
            << "the reason is missing";
    }
    EXPECT_FALSE(QFile::exists(iniPath()));
}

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
    EXPECT_NO_THROW(settings.reset());
    EXPECT_EQ(readIni(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("app.ini")});
}

TEST_F(SettingsTest, AnUnreadableFileReadsAsDefaultsAndIsNotOverwritten) {
    if (runningAsRoot()) GTEST_SKIP() << "root may read any file, so the file cannot be made unreadable";
    writeIni("[general]\nNick=Ann\n[other]\nx=1\n");
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFile::WriteOwner));

    auto settings = std::make_unique<Settings>(programDir());
    EXPECT_EQ(settings->nick(), QStringLiteral("velmorant"));
    EXPECT_THROW(settings->save(), Exception);
    EXPECT_NO_THROW(settings.reset());

    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(readIni(), QByteArray("[general]\nNick=Ann\n[other]\nx=1\n"));
}

TEST(ProgramDirectoryTest, IsTheFolderOfTheRunningProgram) {
    EXPECT_EQ(programDirectory(), QCoreApplication::applicationDirPath() + u'/');
}

} // namespace
