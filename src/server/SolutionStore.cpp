// SolutionStore: opening, numbered migrations and the queries of the sharing server.
#include "server/SolutionStore.h"

#include "shell/Exception.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

namespace {

// The schema, one step per version. The two databases differ only in how they name a growing key
// and a byte column, so each step is written once with @ID@ and @BYTES@ standing in for those.
const char* const kMigrations[] = {
    // 1: solutions, the tickets of uploads to come and the refusal counts.
    "CREATE TABLE solutions ("
    " id @ID@,"
    " level INTEGER NOT NULL,"
    " moves INTEGER NOT NULL,"
    " pushes INTEGER NOT NULL,"
    " nick TEXT NOT NULL,"
    " email TEXT NOT NULL,"
    " recording @BYTES@ NOT NULL,"
    " submitted_at BIGINT NOT NULL);"
    "CREATE INDEX solutions_best ON solutions (level, moves, pushes, submitted_at, id);"
    "CREATE TABLE upload_tickets ("
    " token TEXT PRIMARY KEY,"
    " level INTEGER NOT NULL,"
    " moves INTEGER NOT NULL,"
    " nick TEXT NOT NULL,"
    " email TEXT NOT NULL,"
    " expires_at BIGINT NOT NULL);"
    "CREATE TABLE refusals ("
    " reason TEXT PRIMARY KEY,"
    " times BIGINT NOT NULL);",
};

bool isPostgresAddress(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://")) ||
           location.startsWith(QLatin1String("postgres://"));
}

[[noreturn]] void throwSqlError(const QString& what, const QSqlError& error) {
    throw Exception(QStringLiteral("%1: %2").arg(what, error.text()));
}

QSqlQuery prepared(const QString& connection, const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (!query.prepare(sql)) throwSqlError(QStringLiteral("Cannot prepare a query"), query.lastError());
    return query;
}

void run(QSqlQuery& query) {
    if (!query.exec()) throwSqlError(QStringLiteral("A database query failed"), query.lastError());
}

StoredSolution solutionFrom(const QSqlQuery& query, bool withPrivate) {
    StoredSolution s;
    s.id = query.value(0).toLongLong();
    s.level = query.value(1).toInt();
    s.moves = query.value(2).toInt();
    s.pushes = query.value(3).toInt();
    s.nick = query.value(4).toString();
    s.submittedAtMs = query.value(5).toLongLong();
    if (withPrivate) {
        s.email = query.value(6).toString();
        s.recording = query.value(7).toByteArray();
    }
    return s;
}

// The key of the PostgreSQL lock the servers take while they bring the schema up to date.
constexpr qint64 kSchemaLock = 0x4372617465;

const char* const kPublicColumns = "id, level, moves, pushes, nick, submitted_at";

} // namespace

SolutionStore::SolutionStore(const QString& location) {
    static QAtomicInt counter;
    m_connection = QStringLiteral("cratewright-store-%1").arg(counter.fetchAndAddRelaxed(1));
    const bool postgres = isPostgresAddress(location);
    QSqlDatabase db = QSqlDatabase::addDatabase(
        postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_connection);
    if (!db.isValid()) {
        QSqlDatabase::removeDatabase(m_connection);
        throw Exception(QStringLiteral("The Qt SQL driver for %1 is not installed.")
                            .arg(postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite")));
    }
    if (postgres) {
        const QUrl url(location);
        if (!url.isValid() || url.path().size() < 2)
            throw Exception(QStringLiteral("\"%1\" is not a PostgreSQL address such as "
                                           "postgresql://user@host:5432/database.")
                                .arg(describe(location)));
        const QString socketFolder =
            QUrlQuery(url).queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        db.setHostName(socketFolder.isEmpty() ? url.host() : socketFolder);
        if (url.port() > 0) db.setPort(url.port());
        db.setUserName(url.userName(QUrl::FullyDecoded));
        db.setPassword(url.password(QUrl::FullyDecoded));
        db.setDatabaseName(url.path(QUrl::FullyDecoded).mid(1));
    } else {
        db.setDatabaseName(location);
        // Another process writing the file makes a writer wait a little rather than fail at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        throw Exception(
            QStringLiteral("Cannot open the database %1: %2").arg(describe(location), error.text()));
    }
    try {
        if (!postgres) {
            // With a write-ahead log, readers of the pages never wait for a writer, and a commit
            // needs one flush of the log rather than two of the file: many times the submissions
            // per second. A commit survives a crash of the server process; only a power failure
            // may lose the last few.
            QSqlQuery pragma(db);
            if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
                !pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
                throwSqlError(QStringLiteral("Cannot set up the SQLite database"), pragma.lastError());
        }
        migrate();
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        throw;
    }
}

SolutionStore::~SolutionStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QString SolutionStore::driverName() const {
    return QSqlDatabase::database(m_connection, false).driverName();
}

QString SolutionStore::describe(const QString& location) {
    if (!isPostgresAddress(location)) return location;
    QUrl url(location);
    url.setPassword(QString());
    return url.toString();
}

int SolutionStore::latestSchemaVersion() {
    return static_cast<int>(std::size(kMigrations));
}

int SolutionStore::schemaVersion() const {
    QSqlQuery query = prepared(m_connection, QStringLiteral("SELECT MAX(version) FROM schema_version"));
    run(query);
    return query.next() ? query.value(0).toInt() : 0;
}

void SolutionStore::migrate() {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const bool postgres = db.driverName() == QLatin1String("QPSQL");
    const auto exec = [&db](const QString& sql) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            throwSqlError(QStringLiteral("Cannot update the database schema"), query.lastError());
    };
    // One process at a time makes the version table, reads the version and applies the steps:
    // SQLite takes its write lock at once, PostgreSQL takes a lock of the whole database's that
    // every server asks for first and that ends with the transaction. Both databases undo the
    // steps of a transaction that fails.
    if (postgres) {
        exec(QStringLiteral("BEGIN"));
        exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSchemaLock));
    } else {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    try {
        exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_at BIGINT)"));
        const int current = schemaVersion();
        if (current > latestSchemaVersion())
            throw Exception(QStringLiteral("The database has schema version %1, newer than this server's %2.")
                                .arg(current)
                                .arg(latestSchemaVersion()));
        for (int version = current + 1; version <= latestSchemaVersion(); ++version) {
            QString script = QString::fromLatin1(kMigrations[version - 1]);
            script.replace(QLatin1String("@ID@"), postgres
                                                      ? QLatin1String("BIGSERIAL PRIMARY KEY")
                                                      : QLatin1String("INTEGER PRIMARY KEY AUTOINCREMENT"));
            script.replace(QLatin1String("@BYTES@"),
                           postgres ? QLatin1String("BYTEA") : QLatin1String("BLOB"));
            for (const QString& statement : script.split(u';', Qt::SkipEmptyParts))
                if (!statement.trimmed().isEmpty()) exec(statement);
            QSqlQuery mark =
                prepared(m_connection,
                         QStringLiteral("INSERT INTO schema_version (version, applied_at) VALUES (:v, :t)"));
            mark.bindValue(QStringLiteral(":v"), version);
            mark.bindValue(QStringLiteral(":t"), QDateTime::currentMSecsSinceEpoch());
            run(mark);
        }
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void SolutionStore::addTicket(const UploadTicket& ticket) {
    QSqlQuery query =
        prepared(m_connection, QStringLiteral("INSERT INTO upload_tickets (token, level, moves, nick, "
                                              "email, expires_at) VALUES (:token, :level, :moves, "
                                              ":nick, :email, :expires)"));
    query.bindValue(QStringLiteral(":token"), ticket.token);
    query.bindValue(QStringLiteral(":level"), ticket.level);
    query.bindValue(QStringLiteral(":moves"), ticket.moves);
    query.bindValue(QStringLiteral(":nick"), ticket.nick);
    query.bindValue(QStringLiteral(":email"), ticket.email);
    query.bindValue(QStringLiteral(":expires"), ticket.expiresAtMs);
    run(query);
}

std::optional<UploadTicket> SolutionStore::takeTicket(const QString& token) {
    // Deleting and reading in one statement makes the ticket one-time even when several server
    // processes share the database: only one of them gets the row back.
    QSqlQuery query =
        prepared(m_connection, QStringLiteral("DELETE FROM upload_tickets WHERE token = :token "
                                              "RETURNING level, moves, nick, email, expires_at"));
    query.bindValue(QStringLiteral(":token"), token);
    run(query);
    if (!query.next()) return std::nullopt;
    UploadTicket ticket;
    ticket.token = token;
    ticket.level = query.value(0).toInt();
    ticket.moves = query.value(1).toInt();
    ticket.nick = query.value(2).toString();
    ticket.email = query.value(3).toString();
    ticket.expiresAtMs = query.value(4).toLongLong();
    return ticket;
}

void SolutionStore::dropExpiredTickets(qint64 nowMs) {
    QSqlQuery query =
        prepared(m_connection, QStringLiteral("DELETE FROM upload_tickets WHERE expires_at < :now"));
    query.bindValue(QStringLiteral(":now"), nowMs);
    run(query);
}

qint64 SolutionStore::addSolution(const StoredSolution& solution) {
    QSqlQuery query = prepared(
        m_connection, QStringLiteral("INSERT INTO solutions (level, moves, pushes, nick, email, recording, "
                                     "submitted_at) VALUES (:level, :moves, :pushes, :nick, :email, "
                                     ":recording, :at) RETURNING id"));
    query.bindValue(QStringLiteral(":level"), solution.level);
    query.bindValue(QStringLiteral(":moves"), solution.moves);
    query.bindValue(QStringLiteral(":pushes"), solution.pushes);
    query.bindValue(QStringLiteral(":nick"), solution.nick);
    query.bindValue(QStringLiteral(":email"), solution.email);
    query.bindValue(QStringLiteral(":recording"), solution.recording);
    query.bindValue(QStringLiteral(":at"), solution.submittedAtMs);
    run(query);
    if (!query.next())
        throw Exception(QStringLiteral("The database gave no number for the stored solution."));
    return query.value(0).toLongLong();
}

std::optional<StoredSolution> SolutionStore::solution(qint64 id) const {
    QSqlQuery query =
        prepared(m_connection, QStringLiteral("SELECT %1, email, recording FROM solutions WHERE id = :id")
                                   .arg(QLatin1String(kPublicColumns)));
    query.bindValue(QStringLiteral(":id"), id);
    run(query);
    if (!query.next()) return std::nullopt;
    return solutionFrom(query, true);
}

QList<StoredSolution> SolutionStore::bestSolutions(int level, int limit) const {
    QSqlQuery query =
        prepared(m_connection, QStringLiteral("SELECT %1 FROM solutions WHERE level = :level ORDER BY "
                                              "moves, pushes, submitted_at, id LIMIT :limit")
                                   .arg(QLatin1String(kPublicColumns)));
    query.bindValue(QStringLiteral(":level"), level);
    query.bindValue(QStringLiteral(":limit"), limit);
    run(query);
    QList<StoredSolution> list;
    while (query.next())
        list.append(solutionFrom(query, false));
    return list;
}

QList<LevelSummary> SolutionStore::levelSummaries(int firstLevel, int lastLevel) const {
    QSqlQuery query = prepared(
        m_connection, QStringLiteral("SELECT level, COUNT(*) FROM solutions GROUP BY level ORDER BY level"));
    run(query);
    QList<LevelSummary> list;
    for (int level = firstLevel; level <= lastLevel; ++level)
        list.append(LevelSummary{level, 0, std::nullopt});
    while (query.next()) {
        const int level = query.value(0).toInt();
        if (level >= firstLevel && level <= lastLevel)
            list[level - firstLevel].solutions = query.value(1).toLongLong();
    }
    for (LevelSummary& summary : list) {
        if (summary.solutions == 0) continue;
        const QList<StoredSolution> best = bestSolutions(summary.level, 1);
        if (!best.isEmpty()) summary.best = best.first();
    }
    return list;
}

void SolutionStore::countRefusal(const QString& reason) {
    QSqlQuery query =
        prepared(m_connection, QStringLiteral("INSERT INTO refusals (reason, times) VALUES (:reason, 1) "
                                              "ON CONFLICT (reason) DO UPDATE SET times = "
                                              "refusals.times + 1"));
    query.bindValue(QStringLiteral(":reason"), reason);
    run(query);
}

QList<QPair<QString, qint64>> SolutionStore::refusalCounts() const {
    QSqlQuery query =
        prepared(m_connection, QStringLiteral("SELECT reason, times FROM refusals ORDER BY reason"));
    run(query);
    QList<QPair<QString, qint64>> list;
    while (query.next())
        list.append({query.value(0).toString(), query.value(1).toLongLong()});
    return list;
}
