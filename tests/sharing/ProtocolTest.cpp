// Tests of the pure submission code: encoding, replies, failure texts, the address, the temporary file.
#include "sharing/SubmitEndpoint.h"
#include "sharing/SubmitProtocol.h"
#include "sharing/TemporaryMovementFile.h"
#include "shell/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each int is cast to char, so 233 and 128 become the single bytes with those values.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// A failed open returns a marker text instead of an empty array, so a comparison against empty
// content cannot pass by accident.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE in a void helper returns only from the helper. The test goes on, but the failure is
// recorded.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// The cases sit at the edges of each byte class. 0 to 32 are encoded and 32 becomes "%20". 33 to
// 128 pass unchanged, apart from the listed specials. 129 to 255 are encoded with uppercase hex.
// The separators &, =, + and ; are always encoded.
TEST(SharingFormValue, EncodesByteClassesAtTheirBorders) {
    struct Case {
        QByteArray in;
        QByteArray out;
    };
    const Case cases[] = {
        {bytes({0, 1, 31, 32}), "%00%01%1F%20"},
        {bytes({33, 126, 127, 128}), bytes({33, 126, 127, 128})},
        {bytes({129, 160, 233, 255}), "%81%A0%E9%FF"},
        {"*#%<>[]", "%2A%23%25%3C%3E%5B%5D"},
        {"&=+;", "%26%3D%2B%3B"},
        {"?/:@!$'(),~-_.", "?/:@!$'(),~-_."},
        {"Tom Smith", "Tom%20Smith"},
        {"", ""},
    };
    // The input is shown in hex because many of its bytes cannot be printed.
    for (const Case& c : cases)
        EXPECT_EQ(encodeFormValue(c.in), c.out) << c.in.toHex().constData();
}

// Each of these two-character texts becomes exactly two bytes, one per character.
TEST(SharingFormValue, TextsTravelAsWindows1252) {
    EXPECT_EQ(toProtocolBytes(QString::fromUtf8("\xC3\xA9\xE2\x82\xAC")), bytes({233, 128}));
    EXPECT_EQ(toProtocolBytes(QString::fromUtf8("\xC5\x93\xE2\x84\xA2")), bytes({0x9C, 0x99}));
    // Characters the set cannot hold become question marks rather than vanishing.
    EXPECT_EQ(toProtocolBytes(QString::fromUtf8("a\xE6\x97\xA5z")), QByteArray("a?z"));
    EXPECT_EQ(toProtocolBytes(QString::fromUtf8("\xF0\x9F\x98\x80")), QByteArray("?"));

    // Decoding and encoding all 256 byte values gives the same bytes back, so no byte is lost on
    // the way into text.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(toProtocolBytes(fromProtocolBytes(all)), all);
}

// The fields come in the fixed order level, moves, nick, email. An empty field still keeps its
// "name=".
TEST(SharingFormBody, JoinsTheFourEncodedFieldsWithoutATrailingSeparator) {
    EXPECT_EQ(formBody("007", "000123", "Tom Smith", "t@x.org"),
              QByteArray("level=007&moves=000123&nick=Tom%20Smith&email=t@x.org"));
    EXPECT_EQ(formBody("001", "000042", "", ""), QByteArray("level=001&moves=000042&nick=&email="));
}

// There is no line for an empty reply or one that begins with a zero byte. A line ends at the
// first CR, LF or zero byte. A reply that starts with CRLF has a line, and it is empty.
TEST(SharingReplyLines, TheFirstLineEndsAtCrLfOrAZeroByte) {
    struct Case {
        QByteArray reply;
        std::optional<QByteArray> line;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {bytes({0}) + "x,1,u", std::nullopt},
        {"x,1,u", QByteArray("x,1,u")},
        {"x,1,u\r\nsecond", QByteArray("x,1,u")},
        {"x,1,u\rsecond", QByteArray("x,1,u")},
        {"x,1,u\nsecond", QByteArray("x,1,u")},
        {"x,1" + bytes({0}) + ",u", QByteArray("x,1")},
        {"\r\nx,1,u", QByteArray("")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstReplyLine(c.reply), c.line) << c.reply.toHex().constData();
}

// Fields are trimmed, and blanks outside quotes separate fields as commas do. Inside quotes,
// commas and blanks stay and a doubled quote is one quote. An unclosed quote runs to the line's
// end. A trailing comma adds an empty field, but a trailing ", " adds none. An empty or blank line
// has no fields.
TEST(SharingCommaText, SplitsLikeTheServersWrite) {
    struct Case {
        QByteArray line;
        QList<QByteArray> fields;
    };
    const Case cases[] = {
        {"x,1,u", {"x", "1", "u"}},
        {" x , 1 , u ", {"x", "1", "u"}},
        {"x,1,u,", {"x", "1", "u", ""}},
        {"x,1,u, ", {"x", "1", "u"}},
        {"a b,1,c", {"a", "b", "1", "c"}},
        {"\"a b\",1,c", {"a b", "1", "c"}},
        {"\"a,b\",1,u", {"a,b", "1", "u"}},
        {"\"say \"\"hi\"\"\",1,u", {"say \"hi\"", "1", "u"}},
        {"\"open,1,u", {"open,1,u"}},
        {"x,,u", {"x", "", "u"}},
        {",", {"", ""}},
        {"\"a\"b,1", {"a", "b", "1"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommaText(c.line), c.fields) << c.line.constData();
}

// A reply is accepted only with exactly three fields and a middle field of "1", so "01" and "+1"
// fail. Only the first line counts. An unquoted text with a blank splits into extra fields and is
// refused. A refused reply has empty text and an empty address.
TEST(SharingReply, AcceptsOnlyThreeFieldsWithExactlyOneInTheMiddle) {
    struct Case {
        QByteArray reply;
        bool accepted;
        QString text;
        QString address;
    };
    const Case cases[] = {
        {"x,1,u", true, "x", "u"},
        {" x , 1 , u \r\n", true, "x", "u"},
        {"\"a,b\",1,u", true, "a,b", "u"},
        {"x,1", false, "", ""},
        {"x,1,u,v", false, "", ""},
        {"x,01,u", false, "", ""},
        {"x,+1,u", false, "", ""},
        {"x,1,u,", false, "", ""},
        {"", false, "", ""},
        {"no\r\nx,1,u", false, "", ""},
        {"Merci " + bytes({0xE9}) + ",1,u", false, "", ""},
        {"\"Merci " + bytes({0xE9, 0x80}) + "\",1,u", true, QString::fromUtf8("Merci \xC3\xA9\xE2\x82\xAC"),
         "u"},
    };
    for (const Case& c : cases) {
        const SubmitReply reply = parseSubmitReply(c.reply);
        EXPECT_EQ(reply.accepted, c.accepted) << c.reply.constData();
        EXPECT_EQ(reply.resultText, c.text) << c.reply.constData();
        EXPECT_EQ(reply.uploadAddress, c.address) << c.reply.constData();
    }
}

// The first argument is the whole line and decides the decoding; the second is the field that is
// converted. A cut-short sequence, an overlong form and an encoded surrogate all fail UTF-8, so
// each byte is read as Windows-1252.
TEST(SharingReply, ReadsAValidUtf8LineAsUtf8AndAnyOtherAsWindows1252) {
    struct Case {
        const char* name;
        QByteArray line;
        QString text;
    };
    const Case cases[] = {
        {"plain ASCII", "Thanks", QStringLiteral("Thanks")},
        {"UTF-8", "Zo\xC3\xAB \xE2\x80\x93 \xF0\x9F\x8E\x89",
         QString::fromUtf8("Zo\xC3\xAB \xE2\x80\x93 \xF0\x9F\x8E\x89")},
        {"Windows-1252", "Zo\xEB \x96 \x80", QString::fromUtf8("Zo\xC3\xAB \xE2\x80\x93 \xE2\x82\xAC")},
        {"a UTF-8 sequence cut short", "Zo\xC3", QString::fromUtf8("Zo\xC3\x83")},
        {"an overlong UTF-8 form", "\xC0\xAF", QString::fromUtf8("\xC3\x80\xC2\xAF")},
        {"an encoded surrogate", "\xED\xA0\x80", QString::fromUtf8("\xC3\xAD\xC2\xA0\xE2\x82\xAC")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromReplyText(c.line, c.line), c.text) << c.name;

    // One byte elsewhere in the line that is not UTF-8 makes the whole line Windows-1252.
    EXPECT_EQ(fromReplyText("Zo\xC3\xAB,1,\xE9", "Zo\xC3\xAB"), QString::fromUtf8("Zo\xC3\x83\xC2\xAB"));
    // The quoted text is valid UTF-8 and decodes as such, while the address's bytes are taken one
    // by one.
    const SubmitReply reply = parseSubmitReply("\"Merci, Zo\xC3\xAB\",1,http://h/\xC3\xA9");
    EXPECT_EQ(reply.resultText, QString::fromUtf8("Merci, Zo\xC3\xAB"));
    // The upload address is read byte for byte, as it always was.
    EXPECT_EQ(reply.uploadAddress, QString::fromUtf8("http://h/\xC3\x83\xC2\xA9"));
}

// Each text is compared whole: its number, the '|' separator, the CRLF pairs and the message
// appended at the end. The second text's double blank is part of what is checked.
TEST(SharingResultTexts, AreNumberedAndWordedExactly) {
    EXPECT_EQ(failedSendText("boom"),
              QStringLiteral("11000|Failed Send File!\r\n\r\nPlease check that your Internet/Local Network "
                             "connection is functioning correctly.\r\n\r\nboom"));
    EXPECT_EQ(
        failedSendingFileText("boom"),
        QStringLiteral("12000|Failed Sending File!\r\n\r\nPlease check that  your Internet/Local Network "
                       "connection is functioning correctly.\r\n\r\nboom"));
    EXPECT_STREQ(kNoResults, "No Results");
}

// The scheme is matched without regard to case, and an http address with an empty host is refused.
TEST(SharingWebAddress, OnlyHttpAndHttpsWithAHost) {
    const std::pair<const char*, bool> cases[] = {
        {"http://example.org/u", true}, {"HTTPS://example.org/u", true},
        {"file:///etc/passwd", false},  {"ftp://example.org/u", false},
        {"http:///nohost", false},      {"u", false},
        {"javascript:alert(1)", false}, {"", false},
    };
    for (const auto& [address, ok] : cases)
        EXPECT_EQ(isWebAddress(QUrl(address)), ok) << address;
}

// Only SubmitUrl in the [general] group counts. Its value is trimmed. A missing file, a missing
// key or an empty value falls back to the built-in address, and a SubmitUrl in another group is
// ignored.
TEST(SharingEndpoint, BuiltInUnlessTheSettingsFileNamesOne) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("app.ini");
    const QString builtIn = QString::fromLatin1(kBuiltInSubmitUrl);
    EXPECT_EQ(builtIn, QStringLiteral("http://www.velmorant.example/cratewright/submit.php"));

    EXPECT_EQ(submitEndpoint(ini), builtIn); // no file at all

    const std::pair<QByteArray, QString> cases[] = {
        {"[general]\nlast_victory=0\nNick=x\n", builtIn},
        {"[general]\nSubmitUrl=http://127.0.0.1:8080/s.php\n", "http://127.0.0.1:8080/s.php"},
        {"[general]\nSubmitUrl =  http://h/s  \n", "http://h/s"},
        {"[general]\nSubmitUrl=\n", builtIn},
        {"[other]\nSubmitUrl=http://h/wrong\n[general]\nNick=x\n", builtIn},
    };
    for (const auto& [content, expected] : cases) {
        // The same file is overwritten for each case, so nothing carries over from the case
        // before.
        writeFile(ini, content);
        EXPECT_EQ(submitEndpoint(ini), expected) << content.constData();
    }
}

// The temporary folder goes away after each test. tempDir() ends in '/' because the code under
// test joins names straight onto it.
class SharingTemporaryFileTest : public ::testing::Test {
  protected:
    QTemporaryDir m_dir;
    QString tempDir() const { return m_dir.path() + u'/'; }
};

// The file lands at <temp>cratewright-<effective uid>/<moves>.cwm. The recording holds a zero byte
// and 255 to show it is written byte for byte. lstat keeps a link from passing as the folder.
TEST_F(SharingTemporaryFileTest, WritesIntoAPrivateFolderUnderTheMoveCount) {
    const QByteArray recording = bytes({38, 39, 40, 37, 67, 0, 255});
    TemporaryMovementFile file(tempDir(), "000123", recording);

    const QString folder = tempDir() + QStringLiteral("cratewright-%1").arg(::geteuid());
    EXPECT_EQ(file.path(), folder + "/000123.cwm");
    EXPECT_EQ(readAll(file.path()), recording);
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The path is computed without writing anything and takes a seven-digit count as it stands.
    EXPECT_EQ(temporaryMovementPath(tempDir(), "1000000"), folder + "/1000000.cwm");
}

TEST_F(SharingTemporaryFileTest, ReplacesAnEarlierFileAndNeverFollowsALink) {
    // temporaryMovementFolder ends in '/', so file names are appended directly.
    const QString folder = temporaryMovementFolder(tempDir());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString outside = m_dir.filePath("outside.txt");
    writeFile(outside, "keep me");
    // A link stands at the name the file will take. Writing must replace the link, not go through
    // it to the outside file.
    ASSERT_TRUE(QFile::link(outside, folder + "000007.cwm"));

    TemporaryMovementFile file(tempDir(), "000007", "new");
    EXPECT_EQ(readAll(outside), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(file.path()).isSymLink());
    EXPECT_EQ(readAll(file.path()), QByteArray("new"));

    // A second submission with the same count replaces the name; the first still reads its own bytes.
    TemporaryMovementFile second(tempDir(), "000007", "second");
    auto content = file.openForReading();
    EXPECT_EQ(content->readAll(), QByteArray("new"));
    EXPECT_EQ(readAll(second.path()), QByteArray("second"));
}

// A folder that already exists with mode 0777 is narrowed to 0700 before use.
TEST_F(SharingTemporaryFileTest, TightensAFolderOfOursThatOthersCouldOpen) {
    const QString folder = temporaryMovementFolder(tempDir());
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    TemporaryMovementFile file(tempDir(), "000001", "x");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SharingTemporaryFileTest, RefusesFoldersItCannotTrust) {
    const QString folder = temporaryMovementFolder(tempDir());
    // The folder path without its trailing '/' names the folder itself, so a link or a plain file
    // can be put in its place.
    const QString path = folder.chopped(1);
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* reason;
    };
    const QString elsewhere = m_dir.filePath("elsewhere");
    const Case cases[] = {
        {"a link to another folder",
         [&] {
             QDir().mkpath(elsewhere);
             QFile::link(elsewhere, path);
         },
         "Cannot open the folder"},
        {"a file in its place", [&] { writeFile(path, "x"); }, "Cannot open the folder"},
    };
    for (const Case& c : cases) {
        // Clears whatever the last case left at the folder's name, the link in particular, before
        // preparing the next case.
        QFile::remove(path);
        c.prepare();
        try {
            TemporaryMovementFile file(tempDir(), "000123", "x");
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.reason))) << c.name << ": " << e.what();
        }
        // Even when refused, nothing may be written into the folder the link points to.
        EXPECT_FALSE(QFile::exists(elsewhere + "/000123.cwm")) << c.name;
    }
}

TEST_F(SharingTemporaryFileTest, RefusesAFolderOfAnotherUser) {
    const QString folder = temporaryMovementFolder(tempDir());
    ASSERT_TRUE(QDir().mkpath(folder));
    // Only the superuser can hand a folder to another owner, so for anyone else the test is
    // skipped after the folder is made.
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a folder away";
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 4242, 4242), 0);
    try {
        TemporaryMovementFile file(tempDir(), "000123", "x");
        ADD_FAILURE() << "accepted a folder of user 4242";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "The folder " + folder + " belongs to another user.") << e.what();
    }
}

TEST_F(SharingTemporaryFileTest, AnUnwritableTemporaryFolderIsAnError) {
    // The temporary directory is a file, so no folder can be made inside it.
    writeFile(m_dir.filePath("plain"), "x");
    try {
        // The plain file stands as the temporary directory, so making the private folder below it
        // must fail.
        TemporaryMovementFile file(m_dir.filePath("plain") + u'/', "000123", "x");
        ADD_FAILURE() << "wrote below a plain file";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().startsWith("Cannot create the folder")) << e.what();
    }
}
