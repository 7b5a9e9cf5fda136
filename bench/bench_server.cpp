// A load run of the sharing server: concurrent clients on 127.0.0.1 submit shipped solutions, form and
// upload, to the real cratewright-server, first with SQLite, then with a PostgreSQL cluster of its
// own. Prints solutions stored per second and the 99th percentile of a submission's latency.
// Bounded: at most clients x rounds submissions, and each database's run stops after its time limit.
#include "PostgresCluster.h"
#include "ServerProcess.h"

#include "sharing/SubmitProtocol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kClients = 8;
constexpr int kRounds = 25;
constexpr qint64 kTimeLimitMs = 60 * 1000;

struct Solution {
    int level;
    QByteArray keys;
};

// One request over a connection of this thread's own; the status, or 0 when nothing came.
int exchange(quint16 port, const QByteArray& request, QByteArray* body) {
    // A new socket on each call keeps every exchange on its caller's thread, with nothing shared
    // between the client threads.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000)) return 0;
    socket.write(request);
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    // The reply is read until the server closes the connection, not by its Content-Length, so a
    // server that holds the connection open costs the full 15 seconds.
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 15000) {
        socket.waitForReadyRead(100);
        answer += socket.readAll();
    }
    // Picks up bytes that arrived together with the close.
    answer += socket.readAll();
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    // Without the blank line that ends the headers there is no whole reply, and it counts as 0, a
    // failure.
    if (headEnd < 0) return 0;
    if (body) *body = answer.mid(headEnd + 4);
    // The status code sits at bytes 9 to 11 of the status line: "HTTP/1.1 200 OK" gives "200".
    return answer.mid(9, 3).toInt();
}

QByteArray postRequest(quint16 port, const QByteArray& path, const QByteArray& type, const QByteArray& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

void run(const char* name, const QString& database, const std::vector<Solution>& solutions) {
    ServerProcess server(database, {QStringLiteral("--rate-limit"), QStringLiteral("0")});
    if (!server.started()) {
        std::printf("%-10s the server did not start: %s\n", name, server.log().constData());
        return;
    }
    // Only the finished latencies are shared under the mutex; failures are counted atomically
    // without it.
    std::mutex lock;
    std::vector<double> latencies;
    std::atomic<int> failures{0};
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> clients;
    for (int client = 0; client < kClients; ++client) {
        // Each thread takes the shared state by reference and its own index by value. The time
        // limit is checked only before a round, so a round already under way ends after the limit.
        clients.emplace_back([&, client] {
            for (int round = 0; round < kRounds && clock.elapsed() < kTimeLimitMs; ++round) {
                // Clients walk the solutions in turns: client 1, round 3, with 21 solutions takes
                // index (25 + 3) % 21 = 7.
                const Solution& s =
                    solutions[static_cast<size_t>(client * kRounds + round) % solutions.size()];
                QElapsedTimer one;
                one.start();
                QByteArray reply;
                // The level goes as three digits and the move count as six: level 7 with 152 keys
                // sends "007" and "000152".
                const QByteArray form =
                    formBody(QStringLiteral("%1").arg(s.level, 3, 10, QChar(u'0')),
                             QStringLiteral("%1").arg(s.keys.size(), 6, 10, QChar(u'0')),
                             QStringLiteral("load%1").arg(client), QStringLiteral("load@example.org"));
                // A submission is stored only when the form gets 200, its reply is accepted, and
                // the upload to the address it names also gets 200. Otherwise it is a failure and
                // records no latency.
                if (exchange(server.port(),
                             postRequest(server.port(), "/submit", "application/x-www-form-urlencoded", form),
                             &reply) != 200) {
                    ++failures;
                    continue;
                }
                const SubmitReply answer = parseSubmitReply(reply);
                const QByteArray boundary = "LoadBoundary";
                const QByteArray upload = uploadBody(
                    boundary, QStringLiteral("%1").arg(s.level, 3, 10, QChar(u'0')), "moves.cwm", s.keys);
                if (!answer.accepted ||
                    exchange(server.port(),
                             postRequest(server.port(), QUrl(answer.uploadAddress).path().toLatin1(),
                                         "multipart/form-data; boundary=" + boundary, upload),
                             nullptr) != 200) {
                    ++failures;
                    continue;
                }
                const std::lock_guard<std::mutex> guard(lock);
                // The latency spans both requests, in milliseconds.
                latencies.push_back(static_cast<double>(one.nsecsElapsed()) / 1e6);
            }
        });
    }
    for (std::thread& t : clients)
        t.join();
    // The time runs from before the threads start until the last one is joined.
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    std::sort(latencies.begin(), latencies.end());
    // For 200 latencies the index is (19800 - 1) / 100 = 197, the 198th smallest. A single latency
    // gives index 0.
    const double p99 = latencies.empty() ? 0.0 : latencies[(latencies.size() * 99 - 1) / 100];
    std::printf("%-10s %4zu solutions stored in %6.2f s: %7.1f per second, p99 latency %7.1f ms, %d failed\n",
                name, latencies.size(), seconds, static_cast<double>(latencies.size()) / seconds, p99,
                failures.load());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<Solution> solutions;
    for (int level = 1; level <= 21; ++level) {
        QFile file(
            QStringLiteral(CW_SOURCE_DIR "/tests/data/solutions/%1.cwm").arg(level, 2, 10, QChar(u'0')));
        // A shipped solution holds only the keys that move, so its size is its move count.
        if (file.open(QIODevice::ReadOnly)) solutions.push_back({level, file.readAll()});
    }
    std::printf("%d clients, at most %d submissions each, at most %lld s per database\n", kClients, kRounds,
                static_cast<long long>(kTimeLimitMs / 1000));
    QTemporaryDir temp;
    // The SQLite file lives in a temporary folder that is removed when main returns.
    run("SQLite", temp.filePath(QStringLiteral("load.sqlite")), solutions);
    PostgresCluster& cluster = PostgresCluster::shared();
    // A database is made only when the shared cluster reports no failure. An empty name skips the
    // PostgreSQL run and prints the cluster's failure text.
    const QString database = cluster.failure().isEmpty() ? cluster.newDatabase() : QString();
    if (database.isEmpty())
        std::printf("PostgreSQL skipped: %s\n", cluster.failure().toLocal8Bit().constData());
    else
        run("PostgreSQL", database, solutions);
    PostgresCluster::stopShared();
    return 0;
}
