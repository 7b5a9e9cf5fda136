// A throwaway PostgreSQL cluster for the tests, run by an unprivileged user when the tests run as root.
#include "PostgresCluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>

#include <pwd.h>
#include <unistd.h>

namespace {

// PostgreSQL refuses to run as root, so a root test hands the cluster to this user.
constexpr const char* kOwner = "nobody";

// Picks the highest numbered version under the folder that has both initdb and pg_ctl. Versions
// are sorted by number, so "16" comes before "9" where a text sort would reverse them, and names
// that are not numbers count as 0. It returns an empty string when no version qualifies.
QString serverPrograms() {
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

// Port 0 lets the system choose a free port. The probe closes when it goes out of scope, so the
// port is only known to be free at that moment. The function returns 0 if listening fails.
quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

} // namespace

// A function-local static is made on the first call and destroyed at program exit, so every test
// shares one cluster.
PostgresCluster& PostgresCluster::shared() {
    static PostgresCluster cluster;
    return cluster;
}

void PostgresCluster::stopShared() {
    shared().stop();
}

// Each step that fails records m_failure and returns early, leaving m_running false, so
// newDatabase and stop then do nothing.
PostgresCluster::PostgresCluster() {
    m_bin = serverPrograms();
    if (m_bin.isEmpty()) {
        m_failure =
            QStringLiteral("no PostgreSQL server programs (initdb, pg_ctl) under /usr/lib/postgresql");
        return;
    }
    // A short folder name: the socket's path must stay within the system's limit of 107 bytes.
    m_folder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/cwpg-XXXXXX"));
    if (!m_folder->isValid()) {
        m_failure = QStringLiteral("cannot make a temporary folder: %1").arg(m_folder->errorString());
        return;
    }
    // When running as root, the folder goes to kOwner so that initdb and the server, run as that
    // user, can write into it.
    if (geteuid() == 0) {
        const passwd* owner = getpwnam(kOwner);
        if (owner == nullptr ||
            chown(QFile::encodeName(m_folder->path()).constData(), owner->pw_uid, owner->pw_gid) != 0) {
            m_failure = QStringLiteral("cannot hand the cluster's folder to the user \"%1\"").arg(kOwner);
            return;
        }
    }
    const QString data = m_folder->filePath(QStringLiteral("data"));
    if (!runAsOwner(m_bin + QStringLiteral("/initdb"),
                    {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                     QStringLiteral("-U"), QStringLiteral("cratewright"), QStringLiteral("-E"),
                     QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync")}))
        return;
    m_port = freePort();
    // The socket is placed in the temporary folder, and an empty listen_addresses turns off TCP,
    // so clients connect only through that socket.
    const QString serverOptions =
        QStringLiteral("-p %1 -k %2 -c listen_addresses='' -c fsync=off").arg(m_port).arg(m_folder->path());
    if (!runAsOwner(m_bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), data, QStringLiteral("-l"),
                     m_folder->filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                     QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"), serverOptions,
                     QStringLiteral("start")}))
        return;
    m_running = true;
}

// Under root the program is started through runuser as kOwner. On a timeout, a crash or a nonzero
// exit code, it records the last 600 characters of the merged output together with the process
// error string.
bool PostgresCluster::runAsOwner(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_folder ? m_folder->path() : QDir::tempPath());
    if (geteuid() == 0)
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QLatin1String(kOwner),
                                                             QStringLiteral("--"), program} +
                                                     arguments);
    else
        process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_failure =
            QStringLiteral("%1 failed: %2")
                .arg(QFileInfo(program).fileName(),
                     QString::fromLocal8Bit(process.readAll()).trimmed().right(600) + process.errorString());
        return false;
    }
    return true;
}

// The counter gives each call a new name (cratewright_1, cratewright_2, and so on). In the
// returned URI, the host query parameter points libpq at the socket folder instead of at
// localhost.
QString PostgresCluster::newDatabase() {
    if (!m_running) return {};
    const QString name = QStringLiteral("cratewright_%1").arg(++m_databases);
    if (!runAsOwner(m_bin + QStringLiteral("/createdb"),
                    {QStringLiteral("-h"), m_folder->path(), QStringLiteral("-p"), QString::number(m_port),
                     QStringLiteral("-U"), QStringLiteral("cratewright"), name}))
        return {};
    return QStringLiteral("postgresql://cratewright@localhost:%1/%2?host=%3")
        .arg(m_port)
        .arg(name, m_folder->path());
}

void PostgresCluster::stop() {
    if (!m_running) return;
    // m_running is cleared before the server is stopped, so a second stop, for example through
    // stopShared, returns at once.
    m_running = false;
    runAsOwner(m_bin + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), m_folder->filePath(QStringLiteral("data")), QStringLiteral("-m"),
                QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
}
