// Tests of cratewright-server as the game meets it: the real program on 127.0.0.1 over real HTTP,
// with a SQLite file and with a PostgreSQL cluster of its own.
#include "PostgresCluster.h"
#include "ServerProcess.h"

#include "board/MapFile.h"
#include "board/MoveRules.h"
#include "recordings/MovementRecording.h"
#include "server/WebPages.h"
#include "sharing/SubmissionClient.h"
#include "sharing/SubmitProtocol.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

enum class Database { Sqlite, Postgres };

// The shipped solution of a level, as a movement file holds it.
QByteArray shippedSolution(int level) {
    QFile file(QStringLiteral(CW_SOURCE_DIR "/tests/data/solutions/%1.cwm").arg(level, 2, 10, QChar(u'0')));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

// What the game's rules make of a recording on a level: the counts where every crate first stands
// on a target, worked out here on the level's map without the server.
struct Played {
    bool solved = false;
    int moves = 0;
    int pushes = 0;
};

Played play(int level, const QByteArray& recording) {
    const MapLevel map =
        readMapLevel(QStringLiteral(CW_SOURCE_DIR "/data/map/%1.map").arg(level, 2, 10, QChar(u'0')));
    LevelState state = startLevelState(map);
    for (const char byte : recording) {
        const std::optional<GameKey> key = keyFromMovementByte(static_cast<uint8_t>(byte));
        if (!key) continue;
        state.press(*key);
        if (state.solved()) return {key != GameKey::Finish, state.moveCount, state.pushCount};
    }
    return {false, state.moveCount, state.pushCount};
}

// A step the worker can take from the level's start without pushing, and the step back: put in
// front of a solution, they make a longer solution of the same level.
QByteArray detour(int level) {
    const MapLevel map =
        readMapLevel(QStringLiteral(CW_SOURCE_DIR "/data/map/%1.map").arg(level, 2, 10, QChar(u'0')));
    for (const Direction direction : {Direction::Left, Direction::Up, Direction::Right, Direction::Down}) {
        LevelState state = startLevelState(map);
        const MoveResult result = state.press(keyOf(direction));
        if (result.accepted && !result.pushed) {
            QByteArray keys;
            keys += static_cast<char>(movementByte(keyOf(direction)));
            keys += static_cast<char>(movementByte(keyOf(opposite(direction))));
            return keys;
        }
    }
    return {};
}

QString padded(int value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 10, QChar(u'0'));
}

class ServerTest : public ::testing::TestWithParam<Database> {
  protected:
    QTemporaryDir m_temp;

    // A database of its own for each test: a SQLite file in the test's folder, or a new database
    // in the program's PostgreSQL cluster.
    QString database() {
        if (GetParam() == Database::Sqlite) return m_temp.filePath(QStringLiteral("solutions.sqlite"));
        return m_postgresDatabase;
    }

    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        if (GetParam() == Database::Postgres) {
            PostgresCluster& cluster = PostgresCluster::shared();
            if (!cluster.failure().isEmpty())
                GTEST_SKIP() << "PostgreSQL could not start here: " << cluster.failure().toStdString();
            m_postgresDatabase = cluster.newDatabase();
            ASSERT_FALSE(m_postgresDatabase.isEmpty()) << cluster.failure().toStdString();
        }
    }

    std::unique_ptr<ServerProcess> startServer(const QStringList& options = {}) {
        auto server = std::make_unique<ServerProcess>(database(), options);
        EXPECT_TRUE(server->started()) << "the server did not start: " << server->log().toStdString();
        return server;
    }

    // One submission made by the game's own client, run to its end; its result text for the player.
    QString submitAsGame(const ServerProcess& server, const Submission& submission) {
        SubmissionClient client(submission, m_temp.path() + u'/',
                                {server.url(QStringLiteral("/submit")), 10000});
        std::optional<QString> result;
        QObject::connect(&client, &SubmissionClient::finished, [&](const QString& text) { result = text; });
        client.start();
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); })) << "the submission never ended";
        return result.value_or(QString());
    }

    static Submission solutionOf(int level, const QString& nick, const QByteArray& recording,
                                 std::optional<int> moves = std::nullopt) {
        return {padded(level, 3), padded(moves ? *moves : play(level, recording).moves, 6), nick,
                QStringLiteral("player@example.org"), recording};
    }

    // The refusal counts the server shows, as "reason count" lines.
    static QByteArray refusals(const ServerProcess& server) { return server.get("/refusals").body; }

  private:
    QString m_postgresDatabase;
};

// The address the server hands out for the upload, from its reply to a form.
QByteArray uploadPathOf(const HttpReply& reply) {
    const SubmitReply answer = parseSubmitReply(reply.body);
    if (!answer.accepted) return {};
    return QUrl(answer.uploadAddress).path().toLatin1();
}

HttpReply upload(const ServerProcess& server, const QByteArray& path, int level,
                 const QByteArray& recording) {
    const QByteArray boundary = "TestBoundary0123456789";
    return server.post(path, "multipart/form-data; boundary=" + boundary,
                       uploadBody(boundary, padded(level, 3), "/tmp/moves.cwm", recording));
}

} // namespace

TEST_P(ServerTest, TakesTheGamesOwnSubmissionAndListsIt) {
    const auto server = startServer();
    const QByteArray recording = shippedSolution(1);
    const Played played = play(1, recording);
    ASSERT_TRUE(played.solved) << "the shipped solution of level 1 must solve it";

    const QString result = submitAsGame(*server, solutionOf(1, QStringLiteral("Ada"), recording));
    EXPECT_EQ(result,
              QStringLiteral("Thank you, Ada! Your solution of level 1 in %1 moves has been received.")
                  .arg(played.moves));

    const HttpReply page = server->get("/level/1");
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("<td class=\"nick\">Ada</td>")) << page.body.toStdString();
    EXPECT_TRUE(page.body.contains(QStringLiteral("<td class=\"num\">%1</td><td class=\"num\">%2</td>")
                                       .arg(played.moves)
                                       .arg(played.pushes)
                                       .toUtf8()));
    EXPECT_TRUE(page.body.contains("href=\"/replay/1\""));

    const HttpReply index = server->get("/");
    EXPECT_TRUE(index.body.contains(
        QStringLiteral(
            "<a href=\"/level/1\">Level 1</a></td><td class=\"num\">1</td><td class=\"num\">%1</td>")
            .arg(played.moves)
            .toUtf8()))
        << index.body.toStdString();

    const HttpReply download = server->get("/solution/1.cwm");
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.body, recording);
    EXPECT_EQ(download.header("Content-Disposition"),
              QStringLiteral("attachment; filename=\"01-%1.cwm\"").arg(padded(played.moves, 6)).toLatin1());

    // The player's JSON: the map and one step per move, a capital for each push.
    const QJsonObject json = QJsonDocument::fromJson(server->get("/solution/1.json").body).object();
    const QString steps = json.value(QStringLiteral("steps")).toString();
    EXPECT_EQ(steps.size(), played.moves);
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](QChar c) { return c.isUpper(); }), played.pushes);
    EXPECT_EQ(
        json.value(QStringLiteral("map")).toObject().value(QStringLiteral("crates")).toArray().size(),
        static_cast<qsizetype>(
            startLevelState(readMapLevel(QStringLiteral(CW_SOURCE_DIR "/data/map/01.map"))).crates.size()));
    const HttpReply replay = server->get("/replay/1");
    EXPECT_EQ(replay.status, 200);
    EXPECT_TRUE(replay.body.contains("data-solution=\"/solution/1.json\""));

    // The e-mail address is stored for the server's keepers but shown nowhere.
    for (const char* path : {"/", "/level/1", "/replay/1", "/solution/1.json"})
        EXPECT_FALSE(server->get(path).body.contains("player@example.org")) << path;
}

TEST_P(ServerTest, RefusesUploadsThatDoNotSolveTheLevelByTheirMoves) {
    const QByteArray solution = shippedSolution(2);
    const int moves = play(2, solution).moves;
    const QByteArray finishKey(1, static_cast<char>(movementByte(GameKey::Finish)));
    struct Case {
        const char* name;
        QByteArray recording;
        int postedMoves;
        const char* reason;
        QString text;
    };
    const QByteArray half = solution.left(solution.size() / 2);
    const std::vector<Case> cases{
        {"one move more posted", solution, moves + 1, "moves-mismatch",
         QStringLiteral("The recording solves level 2 in %1 moves, not in the %2 submitted.")
             .arg(moves)
             .arg(moves + 1)},
        {"ten moves posted", solution, 10, "moves-mismatch",
         QStringLiteral("The recording goes on past the 10 moves submitted.")},
        {"one move fewer posted", solution, moves - 1, "moves-mismatch",
         QStringLiteral("The recording solves level 2 in %1 moves, not in the %2 submitted.")
             .arg(moves)
             .arg(moves - 1)},
        {"half a solution", half, play(2, half).moves, "not-solved",
         QStringLiteral("The recording does not solve level 2.")},
        {"the finish key alone", finishKey, 1, "finished-with-c",
         QStringLiteral("The recording finishes level 2 with the finish key, not by moves.")},
        {"half a solution and the finish key", half + finishKey, play(2, half).moves + 1, "finished-with-c",
         QStringLiteral("The recording finishes level 2 with the finish key, not by moves.")},
    };
    const auto server = startServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString result =
            submitAsGame(*server, solutionOf(2, QStringLiteral("Bea"), c.recording, c.postedMoves));
        // The game shows its upload failure with the server's reason.
        EXPECT_TRUE(result.startsWith(QStringLiteral("12000|Failed Sending File!"))) << result.toStdString();
        EXPECT_TRUE(result.contains(c.text)) << result.toStdString();
    }
    EXPECT_TRUE(server->get("/level/2").body.contains("No one has shared a solution of this level yet."));
    EXPECT_EQ(refusals(*server), "finished-with-c 2\r\nmoves-mismatch 3\r\nnot-solved 1\r\n");
    EXPECT_TRUE(
        server->log().contains("refused an upload (not-solved): The recording does not solve level 2."));
}

TEST_P(ServerTest, RefusesFormsOutsideTheRules) {
    struct Case {
        const char* name;
        QByteArray body;
        const char* reason;
        const char* text;
    };
    const QByteArray longNick = "nick=" + QByteArray(65, 'n');
    const QByteArray longEmail = "&email=" + QByteArray(129, 'e');
    const std::vector<Case> cases{
        {"level 0", "level=000&moves=000100&nick=Cy&email=", "level-out-of-range",
         "\"000\" is not one of the game's levels 1 to 21."},
        {"level 22", "level=022&moves=000100&nick=Cy&email=", "level-out-of-range",
         "\"022\" is not one of the game's levels 1 to 21."},
        {"level in letters", "level=one&moves=000100&nick=Cy&email=", "level-out-of-range",
         "\"one\" is not one of the game's levels 1 to 21."},
        {"moves not a number", "level=001&moves=12x&nick=Cy&email=", "moves-invalid",
         "The move count \"12x\" is not a whole number from 1 to 999999."},
        {"moves negative", "level=001&moves=-5&nick=Cy&email=", "moves-invalid",
         "The move count \"-5\" is not a whole number from 1 to 999999."},
        {"moves missing", "level=001&nick=Cy&email=", "field-missing", "The form lacks the field \"moves\"."},
        {"level twice", "level=001&level=002&moves=000100&nick=Cy", "field-repeated",
         "The form holds the field \"level\" more than once."},
        {"nick empty", "level=001&moves=000100&nick=%20&email=", "nick-missing",
         "A nickname is needed to list the solution."},
        {"nick of 65 characters", "level=001&moves=000100&" + longNick + "&email=", "nick-too-long",
         "The nickname is longer than 64 characters."},
        {"e-mail of 129 characters", "level=001&moves=000100&nick=Cy" + longEmail, "email-too-long",
         "The e-mail address is longer than 128 characters."},
        {"line break in the nick", "level=001&moves=000100&nick=C%0Ay&email=", "control-characters",
         "The nickname or e-mail address holds control characters."},
        {"broken escape", "level=001&moves=000100&nick=C%zz&email=", "form-unreadable",
         "The submission form could not be read."},
    };
    const auto server = startServer({QStringLiteral("--rate-limit"), QStringLiteral("0")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpReply reply = server->post("/submit", "application/x-www-form-urlencoded", c.body);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, '"' + QByteArray(c.text).replace("\"", "\"\"") + "\",0\r\n");
        EXPECT_FALSE(parseSubmitReply(reply.body).accepted);
        EXPECT_TRUE(server->logShows(QByteArray("refused a submission (") + c.reason + "): " + c.text));
    }
    const QByteArray counts = refusals(*server);
    EXPECT_TRUE(counts.contains("level-out-of-range 3\r\n")) << counts.toStdString();
    EXPECT_TRUE(counts.contains("moves-invalid 2\r\n"));
    EXPECT_TRUE(counts.contains("nick-too-long 1\r\n"));

    // The game itself shows a refusal of its form as no results, and uploads nothing.
    const QString result = submitAsGame(*server, solutionOf(22, QStringLiteral("Cy"), QByteArray(3, 37), 3));
    EXPECT_EQ(result, QString::fromLatin1(kNoResults));
    EXPECT_TRUE(refusals(*server).contains("level-out-of-range 4\r\n"));
}

TEST_P(ServerTest, AnUploadAddressWorksOnce) {
    const auto server = startServer();
    const QByteArray recording = shippedSolution(3);
    const HttpReply form = server->post("/submit", "application/x-www-form-urlencoded",
                                        formBody(QStringLiteral("003"), padded(play(3, recording).moves, 6),
                                                 QStringLiteral("Dee"), QString()));
    const QByteArray path = uploadPathOf(form);
    ASSERT_TRUE(path.startsWith("/upload/")) << form.body.toStdString();
    // The token is 128 random bits; two forms never get the same one.
    const QByteArray other = uploadPathOf(server->post("/submit", "application/x-www-form-urlencoded",
                                                       "level=003&moves=000010&nick=Dee&email="));
    EXPECT_EQ(path.size(), QByteArray("/upload/").size() + 32);
    EXPECT_NE(path, other);

    const HttpReply first = upload(*server, path, 3, recording);
    EXPECT_EQ(first.status, 200) << first.reason.toStdString();
    const HttpReply again = upload(*server, path, 3, recording);
    EXPECT_EQ(again.status, 404);
    EXPECT_EQ(again.reason, "This upload address is unknown or has been used already.");
    const HttpReply made = upload(*server, "/upload/0123456789abcdef0123456789abcdef", 3, recording);
    EXPECT_EQ(made.status, 404);
    EXPECT_EQ(server->get("/level/3").body.count("<tr><td class=\"rank\">"), 1);
    EXPECT_TRUE(refusals(*server).contains("ticket-unknown 2\r\n"));
    // The token is the player's secret: it never reaches the log.
    ASSERT_TRUE(server->logShows("refused an upload (ticket-unknown)"));
    EXPECT_FALSE(server->log().contains(path.mid(8)));
}

TEST_P(ServerTest, AnUploadAddressExpires) {
    const auto server = startServer({QStringLiteral("--ticket-lifetime"), QStringLiteral("1")});
    const QByteArray recording = shippedSolution(4);
    const QByteArray path =
        uploadPathOf(server->post("/submit", "application/x-www-form-urlencoded",
                                  formBody(QStringLiteral("004"), padded(play(4, recording).moves, 6),
                                           QStringLiteral("Eve"), QString())));
    ASSERT_FALSE(path.isEmpty());
    QThread::msleep(1300);
    const HttpReply late = upload(*server, path, 4, recording);
    EXPECT_EQ(late.status, 410);
    EXPECT_EQ(late.reason, "This upload address has expired. Please submit again.");
    EXPECT_TRUE(server->get("/level/4").body.contains("No one has shared"));
}

TEST_P(ServerTest, RefusesOversizedRequests) {
    struct Case {
        const char* name;
        QByteArray request;
        int status;
    };
    const std::vector<Case> cases{
        {"form body over 4 KiB",
         "POST /submit HTTP/1.1\r\nHost: x\r\nContent-Length: 4097\r\n\r\n" + QByteArray(4097, 'a'), 413},
        {"upload body over 1 MiB",
         "POST /upload/0123456789abcdef0123456789abcdef HTTP/1.1\r\nHost: x\r\n"
         "Content-Length: 1048577\r\n\r\n",
         413},
        {"header over 16 KiB", "GET / HTTP/1.1\r\nX-Filler: " + QByteArray(17000, 'h') + "\r\n\r\n", 431},
        {"chunked body", "POST /submit HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         411},
        {"two lengths", "POST /submit HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
    };
    const auto server = startServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(server->send(c.request).status, c.status);
    }
    // A form of just the allowed size is read and judged on its fields.
    const QByteArray atLimit = "level=001&moves=000100&nick=Fay&email=&pad=" + QByteArray(4096 - 43, 'p');
    ASSERT_EQ(atLimit.size(), 4096);
    const HttpReply reply = server->post("/submit", "application/x-www-form-urlencoded", atLimit);
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(parseSubmitReply(reply.body).accepted) << reply.body.toStdString();
}

TEST_P(ServerTest, KeepsMetacharactersInTheNickVerbatimAndShowsThemEscaped) {
    const auto server = startServer();
    const QString nick = QStringLiteral("<b>Zo\u00eb'); DROP TABLE solutions;--&\"x\"</b>");
    const QByteArray recording = shippedSolution(5);
    const QString result = submitAsGame(*server, solutionOf(5, nick, recording));
    EXPECT_TRUE(result.startsWith(QStringLiteral("Thank you, %1!").arg(nick))) << result.toStdString();

    const QJsonObject json = QJsonDocument::fromJson(server->get("/solution/1.json").body).object();
    EXPECT_EQ(json.value(QStringLiteral("nick")).toString(), nick);
    for (const char* path : {"/level/5", "/", "/replay/1"}) {
        SCOPED_TRACE(path);
        const QByteArray html = server->get(path).body;
        EXPECT_TRUE(html.contains(htmlEscaped(nick).toUtf8())) << html.toStdString();
        EXPECT_FALSE(html.contains("<b>Zo"));
    }
    // The table is still there, and so is the solution.
    EXPECT_EQ(server->get("/level/5").body.count("<tr><td class=\"rank\">"), 1);
}

TEST_P(ServerTest, ListsTheFewestMovesFirstThenTheEarliest) {
    // The first level whose worker can step aside and back at the start gets a longer solution.
    int level = 1;
    while (level < 21 && detour(level).isEmpty())
        ++level;
    const QByteArray solution = shippedSolution(level);
    const QByteArray longer = detour(level) + solution;
    ASSERT_EQ(play(level, longer).moves, play(level, solution).moves + 2);
    const auto server = startServer();
    for (const auto& [nick, recording] :
         {std::pair{"Gus", longer}, std::pair{"Hal", solution}, std::pair{"Ivy", solution}})
        EXPECT_TRUE(submitAsGame(*server, solutionOf(level, QString::fromLatin1(nick), recording))
                        .startsWith(QStringLiteral("Thank you")));
    const QByteArray page = server->get("/level/" + QByteArray::number(level)).body;
    const qsizetype hal = page.indexOf(">Hal<"), ivy = page.indexOf(">Ivy<"), gus = page.indexOf(">Gus<");
    ASSERT_GE(hal, 0);
    EXPECT_LT(hal, ivy);
    EXPECT_LT(ivy, gus);
}

TEST_P(ServerTest, LimitsSubmissionsPerAddress) {
    const auto server = startServer({QStringLiteral("--rate-limit"), QStringLiteral("2")});
    const QByteArray body = "level=001&moves=000100&nick=Jo&email=";
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(parseSubmitReply(server->post("/submit", "application/x-www-form-urlencoded", body).body)
                        .accepted);
    const HttpReply third = server->post("/submit", "application/x-www-form-urlencoded", body);
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.body, "\"Too many submissions from your address. Please wait a minute.\",0\r\n");
    EXPECT_TRUE(refusals(*server).contains("rate-limited 1\r\n"));
}

TEST_P(ServerTest, TwoServersShareOneDatabase) {
    const auto first = startServer();
    const auto second = startServer();
    const QByteArray recording = shippedSolution(7);
    // A ticket made by one server process can be used at the other.
    const QByteArray path =
        uploadPathOf(first->post("/submit", "application/x-www-form-urlencoded",
                                 formBody(QStringLiteral("007"), padded(play(7, recording).moves, 6),
                                          QStringLiteral("Kim"), QString())));
    EXPECT_EQ(upload(*second, path, 7, recording).status, 200);
    EXPECT_TRUE(first->get("/level/7").body.contains(">Kim<"));
    EXPECT_EQ(upload(*first, path, 7, recording).status, 404);
}

TEST_P(ServerTest, ServersStartingTogetherOnANewDatabaseMakeItsTablesOnce) {
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < 4; ++i)
        servers.push_back(std::make_unique<ServerProcess>(database(), QStringList(), false));
    for (const auto& server : servers)
        EXPECT_TRUE(server->waitForListening()) << server->log().toStdString();
    // Each of them works on the one set of tables.
    const QByteArray recording = shippedSolution(8);
    for (size_t i = 0; i < servers.size(); ++i)
        EXPECT_TRUE(submitAsGame(*servers[i], solutionOf(8, QStringLiteral("P%1").arg(i), recording))
                        .startsWith(QStringLiteral("Thank you")));
    EXPECT_EQ(servers[0]->get("/level/8").body.count("<tr><td class=\"rank\">"), 4);
}

INSTANTIATE_TEST_SUITE_P(Databases, ServerTest, ::testing::Values(Database::Sqlite, Database::Postgres),
                         [](const ::testing::TestParamInfo<Database>& info) {
                             return info.param == Database::Sqlite ? "Sqlite" : "Postgres";
                         });

namespace {

// The test program's end stops the PostgreSQL cluster the tests started.
class PostgresTeardown : public ::testing::Environment {
  public:
    void TearDown() override { PostgresCluster::stopShared(); }
};

[[maybe_unused]] ::testing::Environment* const postgresTeardown =
    ::testing::AddGlobalTestEnvironment(new PostgresTeardown);

} // namespace

TEST(ServerStart, KeepsTheDatabasePasswordOutOfItsMessages) {
    // Nothing listens on this port, so the server cannot open the database and says so.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    ServerProcess server(
        QStringLiteral("postgresql://someone:secret-word@127.0.0.1:%1/solutions").arg(closedPort));
    EXPECT_FALSE(server.started());
    const QByteArray log = server.log();
    EXPECT_TRUE(
        log.contains(QStringLiteral("Cannot open the database postgresql://someone@127.0.0.1:%1/solutions")
                         .arg(closedPort)
                         .toUtf8()))
        << log.toStdString();
    EXPECT_FALSE(log.contains("secret-word"));
}
