// Tests of the sharing server's pieces without a network: reading forms, requests and multipart
// bodies, escaping, and the per-address limit.
#include "server/FormData.h"
#include "server/HttpMessage.h"
#include "server/RateLimiter.h"
#include "server/SubmissionRules.h"
#include "server/WebPages.h"
#include "sharing/SubmitProtocol.h"

#include <gtest/gtest.h>

TEST(ServerLogic, ReadsTheGamesFormAsTheGameEncodesIt) {
    struct Case {
        QString nick;
        QString email;
    };
    // Every value goes through the game's own encoder and must come back as it was.
    const std::vector<Case> cases{
        {QStringLiteral("Tom Smith"), QStringLiteral("tom@example.org")},
        {QStringLiteral("a&b=c+d;e%f"), QStringLiteral("x+y@example.org")},
        {QStringLiteral("Zo\u00eb \u20ac"), QString()},
        {QString(64, u'n'), QString(128, u'e')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nick.toStdString());
        const SubmissionForm form =
            readSubmissionForm(formBody(QStringLiteral("021"), QStringLiteral("000123"), c.nick, c.email));
        EXPECT_EQ(form.level, 21);
        EXPECT_EQ(form.moves, 123);
        EXPECT_EQ(form.nick, c.nick);
        EXPECT_EQ(form.email, c.email);
    }
}

TEST(ServerLogic, NamesTheReasonOfEachRefusedForm) {
    const std::vector<std::pair<QByteArray, QString>> cases{
        {"level=001&moves=000001", QStringLiteral("field-missing")},
        {"level=001&moves=000000&nick=a", QStringLiteral("moves-invalid")},
        {"level=001&moves=1000000&nick=a", QStringLiteral("moves-invalid")},
        {"level=1.0&moves=1&nick=a", QStringLiteral("level-out-of-range")},
        {"level=01&moves=1&nick=" + QByteArray(65, 'a'), QStringLiteral("nick-too-long")},
    };
    for (const auto& [body, reason] : cases) {
        SCOPED_TRACE(body.constData());
        try {
            readSubmissionForm(body);
            ADD_FAILURE() << "the form was taken";
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.reason(), reason);
        }
    }
}

TEST(ServerLogic, ReadsTheGamesUploadBody) {
    const QByteArray moves("\x25\x26\x27\x28\x43\r\n--x", 10);
    const QByteArray boundary = "CratewrightBoundary00000000000000ab";
    const QList<FormPart> parts =
        parseMultipart(uploadBody(boundary, QStringLiteral("007"), "/tmp/cw/000123.cwm", moves),
                       multipartBoundary("multipart/form-data; boundary=" + boundary));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].name, "level");
    EXPECT_EQ(parts[0].data, "007");
    EXPECT_EQ(parts[1].name, "userfile");
    EXPECT_EQ(parts[1].fileName, "/tmp/cw/000123.cwm");
    EXPECT_EQ(parts[1].contentType, "text/xml");
    EXPECT_EQ(parts[1].data, moves);

    for (const QByteArray& broken :
         {QByteArray("--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nno end"),
          QByteArray("no delimiter"), QByteArray()}) {
        EXPECT_THROW(parseMultipart(broken, "b"), Exception) << broken.constData();
    }
}

TEST(ServerLogic, ReadsARequestInAnyPieces) {
    const QByteArray raw = "POST /submit?x=1 HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello";
    for (qsizetype piece : {qsizetype(1), qsizetype(7), raw.size()}) {
        HttpRequestReader reader(HttpLimits{});
        HttpRequestReader::State state = HttpRequestReader::State::NeedMore;
        for (qsizetype i = 0; i < raw.size(); i += piece)
            state = reader.feed(raw.mid(i, piece));
        ASSERT_EQ(state, HttpRequestReader::State::Complete) << piece;
        EXPECT_EQ(reader.request().path, "/submit");
        EXPECT_EQ(reader.request().header("host"), "h");
        EXPECT_EQ(reader.request().body, "hello");
    }
}

TEST(ServerLogic, AnswersAskingForContinueOnceAndOnlyForABodyWithinTheLimit) {
    HttpLimits limits;
    limits.maxBodyBytes = [](const HttpRequest&) { return 10; };
    struct Case {
        QByteArray head;
        bool continues;
        HttpRequestReader::State state;
    };
    const std::vector<Case> cases{
        {"POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n", true,
         HttpRequestReader::State::NeedMore},
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\n", false, HttpRequestReader::State::NeedMore},
        {"POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 11\r\n\r\n", false,
         HttpRequestReader::State::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.constData());
        HttpRequestReader reader(limits);
        EXPECT_EQ(reader.feed(c.head), c.state);
        EXPECT_EQ(reader.takeContinueRequest(), c.continues);
        EXPECT_FALSE(reader.takeContinueRequest());
    }
}

TEST(ServerLogic, EscapesEveryMarkupCharacter) {
    EXPECT_EQ(htmlEscaped(QStringLiteral("<a href=\"x\" title='y'>&amp;</a>")),
              QStringLiteral("&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;"));
}

TEST(ServerLogic, LimitsEachAddressWithinASlidingMinute) {
    RateLimiter limiter(2);
    EXPECT_TRUE(limiter.allow(QStringLiteral("a"), 0));
    EXPECT_TRUE(limiter.allow(QStringLiteral("a"), 1000));
    EXPECT_FALSE(limiter.allow(QStringLiteral("a"), 59000));
    EXPECT_TRUE(limiter.allow(QStringLiteral("b"), 59000));
    // The first request leaves the window after a minute, and one more is allowed.
    EXPECT_TRUE(limiter.allow(QStringLiteral("a"), 60000));
    EXPECT_FALSE(limiter.allow(QStringLiteral("a"), 60500));
}

TEST(ServerLogic, MakesTokensOfTheRightShapeThatDiffer) {
    const QString first = newUploadToken();
    const QString second = newUploadToken();
    EXPECT_TRUE(looksLikeUploadToken(first)) << first.toStdString();
    EXPECT_NE(first, second);
    EXPECT_FALSE(looksLikeUploadToken(first.toUpper() + QStringLiteral("G")));
    EXPECT_FALSE(looksLikeUploadToken(QStringLiteral("../../etc/passwd")));
}
