// A throwaway PostgreSQL cluster for the tests: made with initdb in a temporary folder, started on a
// free port with its sockets in that folder, stopped and removed at the end of the test program.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class PostgresCluster {
  public:
    // The program's one cluster, started on first use. When PostgreSQL cannot start, the cluster
    // is still returned and failure() says why.
    static PostgresCluster& shared();
    // Stops the shared cluster if it was started; the test program's end calls this.
    static void stopShared();

    const QString& failure() const { return m_failure; }
    // Makes a new empty database and returns its address for --database.
    QString newDatabase();

  private:
    PostgresCluster();
    void stop();
    // Runs a PostgreSQL program as the cluster's owner; false with m_failure set when it fails.
    bool runAsOwner(const QString& program, const QStringList& arguments, int timeoutMs = 60000);

    QString m_bin;
    std::unique_ptr<QTemporaryDir> m_folder;
    quint16 m_port = 0;
    bool m_running = false;
    int m_databases = 0;
    QString m_failure;
};
