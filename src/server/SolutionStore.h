// SolutionStore: the sharing server's tables in SQLite or PostgreSQL through Qt SQL.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// A submission waiting for its upload.
struct UploadTicket {
    QString token;
    int level = 0;
    int moves = 0;
    QString nick;
    QString email;
    qint64 expiresAtMs = 0; // milliseconds since the epoch
};

// A solution taken. The e-mail address is kept for the people running the server; the pages never
// read it.
struct StoredSolution {
    qint64 id = 0;
    int level = 0;
    int moves = 0;
    int pushes = 0;
    QString nick;
    QString email;
    QByteArray recording;
    qint64 submittedAtMs = 0;
};

// What the index shows of one level.
struct LevelSummary {
    int level = 0;
    qint64 solutions = 0;
    std::optional<StoredSolution> best; // without e-mail and recording
};

class SolutionStore {
  public:
    // Opens the database named by location and brings its schema up to date: a path is a SQLite file,
    // "postgresql://user[:password]@host[:port]/database" (a "?host=/socket/dir" query picks a
    // socket folder) a PostgreSQL database. Several processes may share one PostgreSQL database;
    // the first to start creates the tables. Throws Exception.
    explicit SolutionStore(const QString& location);
    ~SolutionStore();

    SolutionStore(const SolutionStore&) = delete;
    SolutionStore& operator=(const SolutionStore&) = delete;

    // "QSQLITE" or "QPSQL".
    QString driverName() const;
    // The location with any password left out, fit for a log.
    static QString describe(const QString& location);
    // The schema version this program writes, and the one the database has.
    static int latestSchemaVersion();
    int schemaVersion() const;

    void addTicket(const UploadTicket& ticket);
    // Takes the ticket of token out of the database, so no one can use it again; nothing when there
    // is none. Expired tickets are returned too: the caller tells the player why it refuses.
    std::optional<UploadTicket> takeTicket(const QString& token);
    void dropExpiredTickets(qint64 nowMs);

    // Stores a solution and returns its number.
    qint64 addSolution(const StoredSolution& solution);
    std::optional<StoredSolution> solution(qint64 id) const;
    // The best solutions of a level: fewest moves, then fewest pushes, then the earliest.
    QList<StoredSolution> bestSolutions(int level, int limit) const;
    QList<LevelSummary> levelSummaries(int firstLevel, int lastLevel) const;

    void countRefusal(const QString& reason);
    // Every reason with its count, by reason.
    QList<QPair<QString, qint64>> refusalCounts() const;

  private:
    void migrate();

    QString m_connection;
};
