// Where the game finds its data and keeps app.ini and its logs: beside the program for a build or a
// portable copy, the installed data folder and the user's own folders for an installed game.
#include "shell/AppPaths.h"
#include "shell/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class AppPathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Creating the "bin" folder up front lets tests put files beside the program and change
        // its mode.
        ASSERT_TRUE(QDir().mkpath(program()));
        // Only HOME is set in this environment, so unless a test inserts XDG variables the user's
        // folders are derived from HOME.
        environment.insert("HOME", dir.filePath("home"));
    }
    // Write permission is given back so that QTemporaryDir can delete the folder after a test made
    // it read-only.
    void TearDown() override { chmod(QFile::encodeName(program()).constData(), 0755); }

    // The trailing slash matches the form the resolver returns, so whole AppPaths values can be
    // compared exactly.
    QString program() const { return dir.filePath("bin") + u'/'; }
    // Creates an empty file and any missing parent folders; a failed open aborts only this helper,
    // not the calling test.
    void touch(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Mode 0555 takes write permission from everyone, but root ignores it, which is why the
    // read-only tests skip under root.
    void makeProgramReadOnly() { ASSERT_EQ(chmod(QFile::encodeName(program()).constData(), 0555), 0); }
    static bool runningAsRoot() { return geteuid() == 0; }

    // The data folder is passed uncleaned, as "bin/../share/cratewright"; the tests expect it back
    // cleaned and ending in a slash.
    AppPaths resolve() const {
        return resolveAppPaths(program(), dir.filePath("bin/../share/cratewright"), environment);
    }

    QTemporaryDir dir;
    QProcessEnvironment environment;
};

} // namespace

TEST_F(AppPathsTest, ABuildFolderOrPortableCopyKeepsEverythingBesideTheProgram) {
    // A data file such as "map/01.map" beside the program makes all three folders the program
    // folder.
    touch(program() + "map/01.map");
    EXPECT_EQ(resolve(), (AppPaths{program(), program(), program()}));
}

TEST_F(AppPathsTest, WithoutDataBesideTheProgramTheInstalledDataFolderIsUsed) {
    EXPECT_EQ(resolve().dataDirectory, dir.filePath("share/cratewright") + u'/');
    EXPECT_EQ(resolve().settingsDirectory, program()) << "a writable program folder still keeps app.ini";
}

TEST_F(AppPathsTest, AReadOnlyProgramFolderSendsSettingsAndLogsToTheUsersFolders) {
    if (runningAsRoot()) GTEST_SKIP() << "root writes anywhere; this runs again as an ordinary user";
    makeProgramReadOnly();
    const QString home = dir.filePath("home");
    // Each case gives XDG_CONFIG_HOME and XDG_STATE_HOME and the folders expected: an empty value
    // acts like an unset one, and a relative one such as "cfg" falls back to the defaults below
    // HOME.
    struct Case {
        const char* name;
        QString configHome, stateHome;
        QString settings, logs;
    } cases[] = {
        {"the defaults below HOME", "", "", home + "/.config/cratewright/",
         home + "/.local/state/cratewright/"},
        {"the XDG variables", dir.filePath("cfg"), dir.filePath("state"), dir.filePath("cfg/cratewright/"),
         dir.filePath("state/cratewright/")},
        {"relative XDG variables are ignored", "cfg", "state", home + "/.config/cratewright/",
         home + "/.local/state/cratewright/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // insert overwrites the previous case's values, so each case sees only its own variables.
        environment.insert("XDG_CONFIG_HOME", c.configHome);
        environment.insert("XDG_STATE_HOME", c.stateHome);
        const AppPaths paths = resolve();
        EXPECT_EQ(paths.settingsDirectory, c.settings);
        EXPECT_EQ(paths.logDirectory, c.logs);
    }
}

TEST_F(AppPathsTest, AnAppIniBesideTheProgramAlwaysWinsButLogsGoWhereTheyCanBeWritten) {
    if (runningAsRoot()) GTEST_SKIP() << "root writes anywhere; this runs again as an ordinary user";
    // The file must be created before the folder loses write permission.
    touch(program() + "app.ini");
    makeProgramReadOnly();
    EXPECT_EQ(resolve().settingsDirectory, program());
    EXPECT_EQ(resolve().logDirectory, dir.filePath("home") + "/.local/state/cratewright/");
}

TEST_F(AppPathsTest, TheUsersFoldersAreCreatedOnFirstUseAndAFailureNamesTheFolder) {
    // Neither user folder exists yet; both are several levels below HOME.
    const AppPaths paths{program(), dir.filePath("home/.config/cratewright/"),
                         dir.filePath("home/.local/state/cratewright/")};
    createAppDirectories(paths);
    EXPECT_TRUE(QFileInfo(paths.settingsDirectory).isDir());
    EXPECT_TRUE(QFileInfo(paths.logDirectory).isDir());
    // A second call on folders that already exist must not throw.
    createAppDirectories(paths); // already there: nothing to do

    // A plain file named "blocked" makes any folder below it impossible to create.
    touch(dir.filePath("blocked"));
    const AppPaths blocked{program(), dir.filePath("blocked/cratewright/"), paths.logDirectory};
    try {
        createAppDirectories(blocked);
        ADD_FAILURE() << "a folder below a file was created";
    } catch (const Exception& e) {
        // The message names the folder exactly as given in AppPaths, trailing slash included.
        EXPECT_EQ(e.message(), "Cannot create the folder " + dir.filePath("blocked/cratewright/"));
    }
}
