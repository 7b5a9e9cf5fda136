// Tests of the movement recording: the bytes of the keys, writing inside and at the end, and
// movement files (every byte saved, empty files, failed reads and failed writes, pipes, devices
// and oversized files, folders without write access).
#include "recordings/MovementRecording.h"
#include "shell/Exception.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// EXPECT_TRUE is used instead of ASSERT_TRUE because gtest's fatal assertions only work in
// functions returning void; if the open fails, readAll on the unopened file gives empty bytes, so
// the caller's comparison fails as well.
QByteArray readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A failed ASSERT here returns only from this helper, not from the calling test, which then goes
// on with a missing or short file and fails at its own checks.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

// Each of the five keys must map to its byte and back again; the other bytes include the
// neighbours 36 and 41 of the arrow range 37 to 40, so an off-by-one range check would fail here.
TEST(MovementBytes, KeysAreTheirKeyboardCodesAndEveryOtherByteIsNoKey) {
    const struct {
        GameKey key;
        uint8_t byte;
    } keys[] = {{GameKey::Left, 37},
                {GameKey::Up, 38},
                {GameKey::Right, 39},
                {GameKey::Down, 40},
                {GameKey::Finish, 67}};
    for (const auto& k : keys) {
        EXPECT_EQ(movementByte(k.key), k.byte);
        EXPECT_EQ(keyFromMovementByte(k.byte), k.key) << int(k.byte);
    }
    for (int byte : {0, 13, 27, 36, 41, 65, 99, 116, 255})
        EXPECT_EQ(keyFromMovementByte(static_cast<uint8_t>(byte)), std::nullopt) << byte;
}

// Traced: the bytes start as 37 38 39 40 at position 0; seek(1) and two writes of 67 overwrite
// indexes 1 and 2, giving position 3; writing 39 replaces the 40 at index 3, and writing 40 at
// position 4 (the size) appends, giving size 5.
TEST(MovementRecording, WritingInsideReplacesAndWritingAtTheEndExtends) {
    MovementRecording recording(QByteArray("\x25\x26\x27\x28"));
    EXPECT_EQ(recording.position(), 0);
    recording.seek(1);
    recording.write(67);
    recording.write(67);
    EXPECT_EQ(recording.bytes(), QByteArray("\x25\x43\x43\x28"));
    EXPECT_EQ(recording.position(), 3);
    recording.write(39);
    recording.write(40);
    EXPECT_EQ(recording.bytes(), QByteArray("\x25\x43\x43\x27\x28"));
    EXPECT_EQ(recording.size(), 5);
    EXPECT_TRUE(recording.atEnd());
}

TEST(MovementRecording, ReadingMovesThroughTheBytesAndLaterWritesFollowThem) {
    // A replay reads the opened bytes; keys played afterwards land after them.
    MovementRecording recording(QByteArray("\x27\x28"));
    uint8_t byte = 0;
    ASSERT_TRUE(recording.read(byte));
    EXPECT_EQ(byte, 39);
    ASSERT_TRUE(recording.read(byte));
    EXPECT_EQ(byte, 40);
    // A read at the end returns false and leaves the position at the size, so the following write
    // appends instead of overwriting.
    EXPECT_FALSE(recording.read(byte));
    recording.write(37);
    EXPECT_EQ(recording.bytes(), QByteArray("\x27\x28\x25"));
}

// seek clamps into the range 0 to size: 10 becomes 3 on three bytes, and -4 becomes 0.
TEST(MovementRecording, SeekStaysInsideTheRecording) {
    MovementRecording recording(QByteArray("abc"));
    recording.seek(10);
    EXPECT_EQ(recording.position(), 3);
    recording.seek(-4);
    EXPECT_EQ(recording.position(), 0);
}

TEST(MovementRecording, TruncateKeepsTheFirstBytesAndPullsThePositionBackToTheEnd) {
    struct Case {
        qint64 position;
        qint64 size;
        QByteArray kept;
        qint64 positionAfter;
    };
    // Each case seeks first and then truncates "abcd". The kept length is the smaller of the size
    // and 4, with a negative size dropping nothing. The position becomes the smaller of itself and
    // the new length, so {4, 2} moves 4 back to 2.
    const Case cases[] = {
        {4, 2, "ab", 2},   // the position at the end follows it
        {1, 3, "abc", 1},  // a position inside the kept bytes stays
        {2, 0, "", 0},     // everything dropped
        {3, 4, "abcd", 3}, // nothing to drop at the size itself
        {3, 9, "abcd", 3}, // or beyond it
        {3, -1, "abcd", 3},
    };
    for (const Case& c : cases) {
        MovementRecording recording(QByteArray("abcd"));
        recording.seek(c.position);
        recording.truncate(c.size);
        EXPECT_EQ(recording.bytes(), c.kept) << c.size;
        EXPECT_EQ(recording.position(), c.positionAfter) << c.size;
    }
}

// Each test gets its own temporary folder, which QTemporaryDir removes with its contents when the
// fixture is destroyed.
class MovementFiles : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Saving must neither depend on the position nor move it: all five bytes are written from position
// 2, and the position is still 2 afterwards.
TEST_F(MovementFiles, SavingWritesEveryByteWhateverThePosition) {
    MovementRecording recording(QByteArray("\x27\x27\x28\x25\x43"));
    recording.seek(2);
    recording.saveToFile(path("a.cwm"));
    EXPECT_EQ(readFile(path("a.cwm")), QByteArray("\x27\x27\x28\x25\x43"));
    EXPECT_EQ(recording.position(), 2);
}

// Even with no bytes, saving must create the file rather than skip it.
TEST_F(MovementFiles, AnEmptyRecordingWritesAnEmptyFile) {
    MovementRecording().saveToFile(path("empty.cwm"));
    ASSERT_TRUE(QFile::exists(path("empty.cwm")));
    EXPECT_EQ(QFile(path("empty.cwm")).size(), 0);
}

// The old file has 100 bytes and the new recording has 1, so any leftover tail from writing in
// place without truncating would show up.
TEST_F(MovementFiles, SavingReplacesALongerFileWholly) {
    writeFile(path("old.cwm"), QByteArray(100, '\x26'));
    MovementRecording(QByteArray("\x27")).saveToFile(path("old.cwm"));
    EXPECT_EQ(readFile(path("old.cwm")), QByteArray("\x27"));
}

// Loading keeps every byte value, including the many that are no key, so a file is never filtered
// on the way in.
TEST_F(MovementFiles, AFileReadsBackWithEveryByteValueAndThePositionAtTheStart) {
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    writeFile(path("all.cwm"), all);
    const MovementRecording loaded = MovementRecording::loadFromFile(path("all.cwm"));
    EXPECT_EQ(loaded.bytes(), all);
    EXPECT_EQ(loaded.position(), 0);
}

TEST_F(MovementFiles, AFailedReadThrowsAndLeavesTheCurrentRecordingAsItWas) {
    MovementRecording current(QByteArray("\x27\x27"));
    current.seek(2);
    // A missing file and a folder each make the load throw before the assignment, so the current
    // recording must keep both its bytes and its position 2.
    for (const QString& bad : {path("missing.cwm"), dir.path()}) {
        try {
            current = MovementRecording::loadFromFile(bad);
            ADD_FAILURE() << "no exception for " << bad.toStdString();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(bad)) << e.message().toStdString();
        }
        EXPECT_EQ(current.bytes(), QByteArray("\x27\x27"));
        EXPECT_EQ(current.position(), 2);
    }
}

// Each bad path is made here: a named pipe, a link to a device, a folder, and a file one byte over
// the size limit.
TEST_F(MovementFiles, OnlyAnOrdinaryFileIsReadAndNothingWaitsOrFillsMemory) {
    // A pipe would wait for a writer for good, /dev/zero never ends, and a file may be far larger
    // than any recording; each is refused at once with a text naming it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.cwm")).constData(), 0600), 0);
    // The load must follow the link and judge what it points to, so a link to a device is refused
    // as a device.
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.cwm")));
    QDir(dir.path()).mkdir("folder.cwm");
    {
        QFile huge(path("huge.cwm"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(MovementRecording::kMaxFileSize + 1)); // sparse: costs no disk
    }
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"pipe.cwm", "It is a pipe, not a file."},
        {"zero.cwm", "It is a device, not a file."},
        {"folder.cwm", "It is a folder, not a file."},
        {"huge.cwm", "It is larger than 64 MiB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            MovementRecording::loadFromFile(path(c.name));
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // The whole message is compared, so both the quoted path and the exact reason text are
            // part of the contract.
            EXPECT_EQ(e.message(), QStringLiteral("Cannot open file \"%1\". %2").arg(path(c.name), c.reason));
        }
    }
}

// A file of exactly kMaxFileSize bytes must load, so the limit is inclusive and only larger files
// are refused.
TEST_F(MovementFiles, AFileOfTheLargestSizeIsReadWhole) {
    {
        QFile file(path("large.cwm"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(MovementRecording::kMaxFileSize));
    }
    EXPECT_EQ(MovementRecording::loadFromFile(path("large.cwm")).size(), MovementRecording::kMaxFileSize);
}

// A link to an ordinary file is accepted, unlike the link to a device in the test above.
TEST_F(MovementFiles, ALinkToAMovementFileReadsLikeTheFile) {
    writeFile(path("real.cwm"), "\x27\x28");
    ASSERT_TRUE(QFile::link(path("real.cwm"), path("link.cwm")));
    EXPECT_EQ(MovementRecording::loadFromFile(path("link.cwm")).bytes(), QByteArray("\x27\x28"));
}

// Root writes into every folder, so these mean something only for an ordinary user; when the
// suite runs as root, ctest runs them once more as one (see CMakeLists.txt).
TEST_F(MovementFiles, InAFolderWithoutWriteAccessOnlyAWritableFileIsSaved) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write into any folder, so the folder cannot be closed";
    const struct {
        const char* name;
        bool exists;
        bool writable;
        bool saved;
    } cases[] = {
        {"the player's own writable file is written in place", true, true, true},
        {"a file the player may not write is refused", true, false, false},
        {"a new file cannot be made there", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps one case's permissions and files from leaking into
        // the next.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString target = folder.filePath("mine.cwm");
        if (c.exists) {
            writeFile(target, QByteArray(100, '\x26'));
            if (!c.writable) {
                // The file is made read-only for its owner before the folder is locked, since a
                // locked folder still allows permission changes on existing files.
                ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner));
            }
        }
        // With read and execute but no write, nothing can be created, renamed or removed in the
        // folder, yet an existing writable file can still be written in place.
        ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));

        QString error;
        try {
            MovementRecording(QByteArray("\x27\x43")).saveToFile(target);
        } catch (const Exception& e) {
            error = e.message();
        }
        // Write access is restored before any check, so the folder can still be listed and
        // QTemporaryDir can delete it at the end of the iteration.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        if (c.saved) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(readFile(target), QByteArray("\x27\x43")) << "the old content was not wholly replaced";
        } else {
            EXPECT_TRUE(error.startsWith("Cannot create file \"" + target + "\". ")) << error.toStdString();
            // The message must carry text after the prefix, so a reason for the failure is always
            // given.
            EXPECT_GT(error.size(), ("Cannot create file \"" + target + "\". ").size()) << "no reason given";
            if (c.exists) {
                EXPECT_EQ(readFile(target), QByteArray(100, '\x26'));
            }
        }
        // Hidden entries are listed too, so a dot-named temporary file left behind by the save
        // would also fail the check.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  c.exists ? QStringList{"mine.cwm"} : QStringList{})
            << "a temporary file was left behind";
    }
}

TEST_F(MovementFiles, AFileThatCannotBeCreatedIsAnErrorNamingIt) {
    const QString target = path("no/such/folder/a.cwm");
    try {
        MovementRecording(QByteArray("\x27")).saveToFile(target);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().startsWith("Cannot create file \"" + target + "\". "))
            << e.message().toStdString();
    }
}

TEST_F(MovementFiles, AWriteThatRunsOutOfSpaceLeavesTheOldFileWhole) {
    // A file-size limit makes the disk "full" after 1000 bytes for this process.
    writeFile(path("keep.cwm"), "old solution");
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    // SIGXFSZ is ignored because by default it kills the process once the size limit is passed;
    // while it is ignored, the write fails with an error instead.
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, which an unprivileged process may raise back to the saved
    // value later; the 100000-byte recording is far above the 1000-byte limit.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    bool threw = false;
    try {
        MovementRecording(QByteArray(100000, '\x27')).saveToFile(path("keep.cwm"));
    } catch (const Exception& e) {
        threw = true;
        EXPECT_TRUE(e.message().startsWith("Cannot write file \"" + path("keep.cwm") + "\". "))
            << e.message().toStdString();
    }

    // The limit and the signal handler are put back before the checks, so later tests run without
    // the 1000-byte cap.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_TRUE(threw);
    // The file still holds its old twelve bytes and no temporary file remains, so a failed save
    // must leave the target as it was.
    EXPECT_EQ(readFile(path("keep.cwm")), QByteArray("old solution"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.cwm"});
}

} // namespace
