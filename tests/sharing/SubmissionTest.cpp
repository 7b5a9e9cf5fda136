// Tests of the submission client against a real HTTP server on 127.0.0.1: form, reply, upload, failures.
#include "LocalHttpServer.h"

#include "sharing/SubmissionClient.h"
#include "sharing/SubmitProtocol.h"
#include "sharing/TemporaryMovementFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Each int is cast to char, so values up to 255 become single raw bytes.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// The submission most tests send.
Submission tomsSubmission() {
    // The fields are level, moves, nick, e-mail and the movement bytes, matching the form bodies
    // expected below.
    return {QStringLiteral("007"), QStringLiteral("000123"), QStringLiteral("Tom Smith"),
            QStringLiteral("tom@example.org"), bytes({38, 39, 40, 37, 67})};
}

// The clients the application keeps after their starters let them go.
qsizetype releasedClients() {
    // Per AReleasedClientFinishesOnItsOwnAndFreesItself, release() makes the application the
    // client's parent, so this count is the number of let-go clients not yet freed.
    return QCoreApplication::instance()->findChildren<SubmissionClient*>().size();
}

class SharingSubmissionTest : public ::testing::Test {
  protected:
    QTemporaryDir m_temp;

    QString tempDir() const { return m_temp.path() + u'/'; }

    static SubmitSettings to(const LocalHttpServer& server, int timeoutMs = 30000) {
        // Points the client at the server's /submit.php with a 30 second default timeout.
        return {server.url(QStringLiteral("/submit.php")), timeoutMs};
    }

    // Hands the server its script, with each "U" of a reply standing for the server's own upload
    // address, which is only known once the server listens.
    static void scriptWithUploadAddress(LocalHttpServer& server, std::vector<ScriptedResponse> script) {
        // Every capital U in a body is replaced, so a scripted body must contain no other capital
        // U. The loop edits the copy passed in.
        for (ScriptedResponse& r : script)
            r.body.replace("U", server.url("/up").toLatin1());
        server.script(script);
    }

    // Runs one submission to its end and returns its result text.
    QString run(const Submission& s, const SubmitSettings& settings, const QString& temp = QString()) {
        // An empty temp argument selects the fixture's folder.
        SubmissionClient client(s, temp.isEmpty() ? tempDir() : temp, settings);
        std::optional<QString> result;
        QObject::connect(&client, &SubmissionClient::finished, [&](const QString& text) { result = text; });
        client.start();
        // The client works on this thread, so waitUntil must run events for it to progress. If it
        // never ends, the empty text returned makes the caller's checks fail too.
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 20000)) << "the submission never ended";
        EXPECT_TRUE(client.isFinished());
        // The finished signal's text and resultText() must agree.
        EXPECT_EQ(client.resultText(), result.value_or(QString()));
        return result.value_or(QString());
    }

    void TearDown() override {
        // A client let go frees itself once it has ended.
        EXPECT_TRUE(waitUntil([] { return releasedClients() == 0; }));
    }
};

} // namespace

// Each case has a fresh unscripted server, so the form gets 200 with an empty body. That reply is
// refused, which ends in "No Results" with no upload.
TEST_F(SharingSubmissionTest, PostsTheFormBodyExactly) {
    struct Case {
        const char* name;
        Submission submission;
        QByteArray body;
    };
    // Copies the usual submission and applies one change to it.
    auto with = [](std::function<void(Submission&)> change) {
        Submission s = tomsSubmission();
        change(s);
        return s;
    };
    const Case cases[] = {
        {"a blank in the nick", tomsSubmission(),
         "level=007&moves=000123&nick=Tom%20Smith&email=tom@example.org"},
        {"form separators", with([](Submission& s) {
             s.nick = QStringLiteral("a&b=c");
             s.email = QStringLiteral("x+y;z@h");
         }),
         "level=007&moves=000123&nick=a%26b%3Dc&email=x%2By%3Bz@h"},
        {"the seven special characters", with([](Submission& s) { s.nick = QStringLiteral("*#%<>[]"); }),
         "level=007&moves=000123&nick=%2A%23%25%3C%3E%5B%5D&email=tom@example.org"},
        {"bytes 233 and 128", with([](Submission& s) { s.nick = QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"); }),
         "level=007&moves=000123&nick=%E9" + bytes({128}) + "&email=tom@example.org"},
        {"empty nick and e-mail", with([](Submission& s) {
             s.nick.clear();
             s.email.clear();
         }),
         "level=007&moves=000123&nick=&email="},
        {"a million moves", with([](Submission& s) {
             s.levelText = QStringLiteral("021");
             s.movesText = QStringLiteral("1000000");
         }),
         "level=021&moves=1000000&nick=Tom%20Smith&email=tom@example.org"},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        EXPECT_EQ(run(c.submission, to(server)), QStringLiteral("No Results")) << c.name;
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u) << c.name;
        const RecordedRequest& form = requests[0];
        EXPECT_EQ(form.method, "POST") << c.name;
        EXPECT_EQ(form.target, "/submit.php") << c.name;
        EXPECT_EQ(form.body, c.body) << c.name;
        // The raw request must end with the blank line and the body, so nothing is sent after the
        // body.
        EXPECT_TRUE(form.raw.endsWith("\r\n\r\n" + c.body)) << c.name;
        EXPECT_EQ(form.header("Content-Type"), "application/x-www-form-urlencoded") << c.name;
        EXPECT_EQ(form.headerCount("Content-Type"), 1) << c.name;
        EXPECT_EQ(form.header("Content-Length"), QByteArray::number(c.body.size())) << c.name;
        // The Host header carries the port as well.
        EXPECT_EQ(form.header("Host"), "127.0.0.1:" + QByteArray::number(server.port())) << c.name;
    }
}

TEST_F(SharingSubmissionTest, UploadsTheMovementsAfterAnAcceptingReply) {
    // Both a six-digit and a seven-digit count are tried, since the count names the file.
    for (const QString& moves : {QStringLiteral("000123"), QStringLiteral("1000000")}) {
        LocalHttpServer server;
        server.script({{ScriptedResponse::Kind::Reply, 200,
                        "\"Thanks, Tom\",1," + server.url("/upload.php").toLatin1() + "\r\nignored\r\n"},
                       {ScriptedResponse::Kind::Reply, 200, "stored"}});
        Submission s = tomsSubmission();
        s.movesText = moves;
        // The recording holds a zero byte and 255 to show the upload passes bytes unchanged.
        s.movements = bytes({38, 38, 39, 40, 37, 0, 255, 67});

        EXPECT_EQ(run(s, to(server)), QStringLiteral("Thanks, Tom"));

        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u);
        const RecordedRequest& upload = requests[1];
        const QString path = tempDir() + QStringLiteral("cratewright-%1/%2.cwm").arg(::geteuid()).arg(moves);
        const QByteArray filePath = QFile::encodeName(path);

        EXPECT_EQ(upload.method, "POST");
        EXPECT_EQ(upload.target, "/upload.php");
        // The file's full local path is sent both as a "userfile" header and as the part's
        // filename.
        EXPECT_EQ(upload.header("userfile"), filePath);
        EXPECT_EQ(upload.headerCount("userfile"), 1);

        const QByteArray contentType = upload.header("Content-Type");
        ASSERT_TRUE(contentType.startsWith("multipart/form-data; boundary=")) << contentType.constData();
        // The boundary is whatever follows the fixed prefix. It must be non-empty and unquoted,
        // because the expected body uses it as it stands.
        const QByteArray boundary = contentType.mid(qstrlen("multipart/form-data; boundary="));
        EXPECT_FALSE(boundary.isEmpty());
        EXPECT_FALSE(boundary.contains('"'));

        // The body has two parts, the level and then the file as text/xml, followed by the closing
        // boundary and CRLF.
        const QByteArray expected =
            "--" + boundary +
            "\r\nContent-Disposition: form-data; name=\"level\"\r\n\r\n007\r\n"
            "--" +
            boundary + "\r\nContent-Disposition: form-data; name=\"userfile\"; filename=\"" + filePath +
            "\"\r\nContent-Type: text/xml\r\n\r\n" + s.movements + "\r\n--" + boundary + "--\r\n";
        EXPECT_EQ(upload.body, expected);
        EXPECT_EQ(upload.header("Content-Length"), QByteArray::number(upload.body.size()));

        // The temporary file stays after the upload, holding the recording.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(file.readAll(), s.movements);
    }
}

TEST_F(SharingSubmissionTest, ReadsTheReplyByItsFirstLine) {
    struct Case {
        QByteArray reply; // U stands for the server's upload address
        QString result;
        bool uploads;
    };
    // An upload follows only an accepted reply. Every refused reply yields "No Results" after a
    // single request.
    const Case cases[] = {
        {"x,1,U", "x", true},
        {" x , 1 , U ", "x", true},
        {"x,1", "No Results", false},
        {"x,1,U,v", "No Results", false},
        {"x,01,U", "No Results", false},
        {"x,1,U,", "No Results", false},
        {"\"a,b\",1,U", "a,b", true},
        {"", "No Results", false},
        {"nothing here\r\nx,1,U", "No Results", false},
        {"a b,1,U", "No Results", false},
        {"\"a b\",1,U\nmore", "a b", true},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        QByteArray reply = c.reply;
        reply.replace("U", server.url("/up").toLatin1());
        server.script({{ScriptedResponse::Kind::Reply, 200, reply}});
        EXPECT_EQ(run(tomsSubmission(), to(server)), c.result) << c.reply.constData();
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), c.uploads ? 2u : 1u) << c.reply.constData();
        if (c.uploads) {
            EXPECT_EQ(requests[1].target, "/up") << c.reply.constData();
        }
    }
}

// 3 << 20 is 3145728 bytes after the first line. The result still comes from that line and the
// upload still follows.
TEST_F(SharingSubmissionTest, AReplyLongerThanTheCapIsReadUpToIt) {
    LocalHttpServer server;
    server.script({{ScriptedResponse::Kind::Reply, 200,
                    "big,1," + server.url("/up").toLatin1() + "\r\n" + QByteArray(3 << 20, 'x')}});
    EXPECT_EQ(run(tomsSubmission(), to(server)), QStringLiteral("big"));
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(SharingSubmissionTest, FailuresEndInTheirNumberedText) {
    using Kind = ScriptedResponse::Kind;
    // With an empty message these give just the fixed leading text, which each result must start
    // with.
    const QString sendPrefix = failedSendText(QString());
    const QString filePrefix = failedSendingFileText(QString());
    struct Case {
        const char* name;
        std::vector<ScriptedResponse> script; // U in a body stands for the upload address
        QString endpoint;                     // empty: the server's form address
        QString temp;                         // empty: the test's temporary folder
        int timeoutMs;
        QString prefix;
        // When exact is false the message is matched as a substring without regard to case,
        // because texts from the system or Qt may vary in wording.
        QString message; // the error's message after the fixed text, or a part of it
        bool exact;
        size_t requests; // the requests that reached the server
    };
    // The empty plain file is used as the temporary folder in the last case, so no folder can be
    // made below it.
    QTemporaryDir scratch;
    QFile plain(scratch.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    const Case cases[] = {
        {"refused connection",
         {},
         QStringLiteral("http://127.0.0.1:%1/submit.php").arg(closedPort()),
         {},
         30000,
         sendPrefix,
         "Connection refused",
         false,
         0},
        {"closed without a reply",
         {{Kind::CloseWithoutReply, 0, {}}},
         {},
         {},
         30000,
         sendPrefix,
         "closed",
         false,
         1},
        {"status 500",
         {{Kind::Reply, 500, "x,1,U"}},
         {},
         {},
         30000,
         sendPrefix,
         "Internal Server Error",
         false,
         1},
        {"a form post nobody answers",
         {{Kind::Hold, 200, "x,1,U"}},
         {},
         {},
         300,
         sendPrefix,
         "The server did not answer: nothing came for 0.3 seconds.",
         true,
         1},
        {"a form address that is not http",
         {},
         QStringLiteral("file:///etc/passwd"),
         {},
         30000,
         sendPrefix,
         "The submission address \"file:///etc/passwd\" is not an http or https address.",
         true,
         0},
        {"a file: upload address",
         {{Kind::Reply, 200, "x,1,file:///etc/passwd"}},
         {},
         {},
         30000,
         filePrefix,
         "The upload address \"file:///etc/passwd\" is not an http or https address.",
         true,
         1},
        {"an upload answered with 500",
         {{Kind::Reply, 200, "x,1,U"}, {Kind::Reply, 500, {}}},
         {},
         {},
         30000,
         filePrefix,
         "Internal Server Error",
         false,
         2},
        {"an upload nobody answers",
         {{Kind::Reply, 200, "x,1,U"}, {Kind::Hold, 200, {}}},
         {},
         {},
         300,
         filePrefix,
         "The server did not answer: nothing came for 0.3 seconds.",
         true,
         2},
        {"an unwritable temporary folder",
         {{Kind::Reply, 200, "x,1,U"}},
         {},
         plain.fileName() + u'/',
         30000,
         sendPrefix,
         "Cannot create the folder " + plain.fileName() + "/cratewright-",
         false,
         1},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        scriptWithUploadAddress(server, c.script);
        // A case without its own endpoint uses the server's form address.
        const SubmitSettings settings{c.endpoint.isEmpty() ? server.url("/submit.php") : c.endpoint,
                                      c.timeoutMs};

        // An empty temp selects the fixture's folder inside run().
        const QString result = run(tomsSubmission(), settings, c.temp);
        ASSERT_TRUE(result.startsWith(c.prefix)) << c.name << ": " << result.toStdString();
        const QString message = result.mid(c.prefix.size());
        if (c.exact)
            EXPECT_EQ(message, c.message) << c.name;
        else
            EXPECT_TRUE(message.contains(c.message, Qt::CaseInsensitive))
                << c.name << ": " << message.toStdString();
        // Addresses that are not http or https are refused before any request is sent. An upload
        // address is checked only after the form's one request.
        EXPECT_EQ(server.requests().size(), c.requests) << c.name;
        // Held replies are sent before the server goes away, for sockets still open.
        server.releaseHeld();
    }
}

// In each case the client is stopped while the server holds a request. Which stage is held decides
// which numbered text the result carries.
TEST_F(SharingSubmissionTest, QuittingGivesUpARunningSubmissionAtOnce) {
    using Kind = ScriptedResponse::Kind;
    const QString closed = QStringLiteral("The game was closed before the server answered.");
    struct Case {
        const char* name;
        std::vector<ScriptedResponse> script; // U in a body stands for the upload address
        size_t requests;                      // the request that is held when the game quits
        QString result;
    };
    const Case cases[] = {
        {"during the form post", {{Kind::Hold, 200, "x,1,U"}}, 1, failedSendText(closed)},
        {"during the upload",
         {{Kind::Reply, 200, "x,1,U"}, {Kind::Hold, 200, {}}},
         2,
         failedSendingFileText(closed)},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        scriptWithUploadAddress(server, c.script);
        SubmissionClient client(tomsSubmission(), tempDir(), to(server));
        std::optional<QString> result;
        QObject::connect(&client, &SubmissionClient::finished, [&](const QString& text) { result = text; });
        client.start();
        // The held request has been recorded, so the client is waiting on it and has no result
        // yet.
        ASSERT_TRUE(server.waitForRequests(c.requests)) << c.name;
        ASSERT_FALSE(result.has_value()) << c.name;

        // The submission has ended by the time the call returns: nothing waits for the server.
        client.abandon();
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_TRUE(client.isFinished()) << c.name;
        server.releaseHeld();
    }
}

// While the upload is held, the accepted form reply alone must not finish the client or set its
// text. After release, a 500 gives the file-sending failure and 200 gives the server's text.
TEST_F(SharingSubmissionTest, TheServersTextIsTheResultOnlyOnceTheUploadHasSucceeded) {
    struct Case {
        const char* name;
        int uploadStatus;
        QString result;
    };
    const Case cases[] = {
        {"an upload that succeeds", 200, QStringLiteral("Held")},
        {"an upload that fails", 500, failedSendingFileText(QString())},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        server.script({{ScriptedResponse::Kind::Reply, 200, "\"Held\",1," + server.url("/up").toLatin1()},
                       {ScriptedResponse::Kind::Hold, c.uploadStatus, {}}});
        SubmissionClient client(tomsSubmission(), tempDir(), to(server));
        client.start();
        ASSERT_TRUE(server.waitForRequests(2)) << c.name;
        // A cancel at this moment reads nothing: the upload may still fail.
        EXPECT_FALSE(client.isFinished()) << c.name;
        EXPECT_EQ(client.resultText(), QString()) << c.name;
        server.releaseHeld();
        // startsWith is used because a failure text carries a message after its fixed part.
        EXPECT_TRUE(waitUntil([&] { return client.isFinished(); })) << c.name;
        EXPECT_TRUE(client.resultText().startsWith(c.result))
            << c.name << ": " << client.resultText().toStdString();
    }
}

// After the close the script is used up and any further request gets a default 200. A resent
// request would therefore arrive and raise the count.
TEST_F(SharingSubmissionTest, ARequestTheServerClosesUnansweredIsNeverSentAgain) {
    using Kind = ScriptedResponse::Kind;
    struct Case {
        const char* name;
        std::vector<ScriptedResponse> script; // U in a body stands for the upload address
        QString prefix;
        size_t requests;
    };
    // Whatever follows the script would be answered, so a request sent again would arrive and count.
    const Case cases[] = {
        {"the form post", {{Kind::CloseWithoutReply, 0, {}}}, failedSendText(QString()), 1},
        {"the upload",
         {{Kind::Reply, 200, "x,1,U"}, {Kind::CloseWithoutReply, 0, {}}},
         failedSendingFileText(QString()),
         2},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        scriptWithUploadAddress(server, c.script);

        const QString result = run(tomsSubmission(), to(server));
        ASSERT_TRUE(result.startsWith(c.prefix)) << c.name << ": " << result.toStdString();
        EXPECT_TRUE(result.mid(c.prefix.size()).contains(QStringLiteral("closed"), Qt::CaseInsensitive))
            << c.name << ": " << result.toStdString();
        // Qt gives up on a request before its reply ends, so every attempt has arrived by now.
        EXPECT_EQ(server.requests().size(), c.requests) << c.name;
    }
}

// A 500 with a long body still ends with the status message, not a length error. A long 200 upload
// reply still ends with the form reply's text "x".
TEST_F(SharingSubmissionTest, TheStatusDecidesBeforeTheCapOnTheReplysLength) {
    using Kind = ScriptedResponse::Kind;
    const QByteArray longTail = "\r\n" + QByteArray(3 << 20, 'x');
    struct Case {
        const char* name;
        std::vector<ScriptedResponse> script; // U in a body stands for the upload address
        QString result;
        size_t requests;
    };
    const QString refused = QStringLiteral("The server answered with status 500 Internal Server Error.");
    const Case cases[] = {
        {"a long refusal of the form", {{Kind::Reply, 500, "x,1,U" + longTail}}, failedSendText(refused), 1},
        {"a long refusal of the upload",
         {{Kind::Reply, 200, "x,1,U"}, {Kind::Reply, 500, "no" + longTail}},
         failedSendingFileText(refused),
         2},
        {"a long acceptance of the upload",
         {{Kind::Reply, 200, "x,1,U"}, {Kind::Reply, 200, "ok" + longTail}},
         QStringLiteral("x"),
         2},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        scriptWithUploadAddress(server, c.script);
        EXPECT_EQ(run(tomsSubmission(), to(server)), c.result) << c.name;
        EXPECT_EQ(server.requests().size(), c.requests) << c.name;
    }
}

// Both encodings of the same text must show the same result. Quotes are needed because the text
// has blanks.
TEST_F(SharingSubmissionTest, TheServersTextIsReadAsUtf8WhenItIsValidUtf8) {
    struct Case {
        const char* name;
        QByteArray text;
        QString shown;
    };
    const QString thanks =
        QString::fromUtf8("Merci, Zo\xC3\xAB \xE2\x80\x93 \xC3\xA0 bient\xC3\xB4t \xE2\x82\xAC");
    const Case cases[] = {
        {"UTF-8", "\"Merci, Zo\xC3\xAB \xE2\x80\x93 \xC3\xA0 bient\xC3\xB4t \xE2\x82\xAC\"", thanks},
        {"Windows-1252", "\"Merci, Zo\xEB \x96 \xE0 bient\xF4t \x80\"", thanks},
        {"plain ASCII", "Thanks", QStringLiteral("Thanks")},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        server.script({{ScriptedResponse::Kind::Reply, 200, c.text + ",1," + server.url("/up").toLatin1()},
                       {ScriptedResponse::Kind::Reply, 200, {}}});
        EXPECT_EQ(run(tomsSubmission(), to(server)), c.shown) << c.name;
        EXPECT_EQ(server.requests().size(), 2u) << c.name;
    }
}

TEST_F(SharingSubmissionTest, CompressedRepliesAreUnpackedAndADamagedOneSaysWhy) {
    LocalHttpServer server;
    const QByteArray reply = "\"Packed\",1," + server.url("/up").toLatin1();
    // qCompress writes the length in four bytes before a zlib stream, which is what "deflate" names.
    server.script(
        {{ScriptedResponse::Kind::Reply, 200, qCompress(reply).mid(4), {{"Content-Encoding", "deflate"}}},
         {ScriptedResponse::Kind::Reply, 200, {}}});
    EXPECT_EQ(run(tomsSubmission(), to(server)), QStringLiteral("Packed"));
    EXPECT_EQ(server.requests().size(), 2u);

    LocalHttpServer damaged;
    damaged.script(
        {{ScriptedResponse::Kind::Reply, 200, "this was never compressed", {{"Content-Encoding", "gzip"}}}});
    const QString prefix = failedSendText(QString());
    const QString result = run(tomsSubmission(), to(damaged));
    ASSERT_TRUE(result.startsWith(prefix)) << result.toStdString();
    const QString message = result.mid(prefix.size());
    EXPECT_TRUE(message.startsWith(QStringLiteral("Decompression failed:"))) << message.toStdString();
    EXPECT_GT(message.size(), qsizetype(qstrlen("Decompression failed: ")) + 10) << message.toStdString();
    EXPECT_FALSE(message.trimmed().endsWith(u':')) << message.toStdString();
    EXPECT_EQ(damaged.requests().size(), 1u);
}

// Created on the heap and watched through QPointer, which turns null once the client is deleted.
TEST_F(SharingSubmissionTest, AReleasedClientFinishesOnItsOwnAndFreesItself) {
    LocalHttpServer server;
    server.script({{ScriptedResponse::Kind::Hold, 200, "x,1," + server.url("/up").toLatin1()},
                   {ScriptedResponse::Kind::Reply, 200, {}}});
    QPointer<SubmissionClient> client = new SubmissionClient(tomsSubmission(), tempDir(), to(server));
    client->start();
    ASSERT_TRUE(server.waitForRequests(1));
    client->release();
    EXPECT_EQ(client->parent(), QCoreApplication::instance()) << "the application keeps it";

    server.releaseHeld();
    // Released while the form is held, the client still reads the reply, uploads to /up and then
    // frees itself.
    ASSERT_TRUE(server.waitForRequests(2)) << "the upload still reaches the server";
    EXPECT_EQ(server.requests()[1].target, "/up");
    EXPECT_TRUE(waitUntil([&] { return client.isNull(); }));
}

TEST_F(SharingSubmissionTest, AClientThatHasEndedIsFreedWhenReleased) {
    // An address that is not http or https makes start() end the submission before returning.
    QPointer<SubmissionClient> client =
        new SubmissionClient(tomsSubmission(), tempDir(), {QStringLiteral("file:///etc/passwd"), 30000});
    client->start();
    ASSERT_TRUE(client->isFinished()) << "an unusable address ends the submission at once";
    client->release();
    EXPECT_TRUE(waitUntil([&] { return client.isNull(); }));
}

// The client is destroyed while its form post is held. Its finished signal must never fire, and
// the late reply must start no upload.
TEST_F(SharingSubmissionTest, DestroyingAClientInFlightEndsItWithoutAResult) {
    LocalHttpServer server;
    server.script({{ScriptedResponse::Kind::Hold, 200, "x,1," + server.url("/up").toLatin1()}});
    bool ended = false;
    {
        SubmissionClient client(tomsSubmission(), tempDir(), to(server));
        QObject::connect(&client, &SubmissionClient::finished, [&] { ended = true; });
        client.start();
        ASSERT_TRUE(server.waitForRequests(1));
    }
    server.releaseHeld();
    // Events that were still under way for the request run now, and none reaches a client.
    waitUntil([] { return false; }, 200);
    EXPECT_FALSE(ended);
    EXPECT_EQ(server.requests().size(), 1u);
}
