// The real cratewright-server started as a process for a test, and plain HTTP requests to it.
#include "ServerProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>

QByteArray HttpReply::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

ServerProcess::ServerProcess(const QString& database, const QStringList& options, bool wait) {
    QStringList arguments{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                          QStringLiteral("--database"), database};
    arguments += options;
    m_process.start(QStringLiteral(CW_SERVER_PROGRAM), arguments);
    if (wait) waitForListening();
}

bool ServerProcess::waitForListening() {
    if (!m_process.waitForStarted(10000)) return false;
    // The first line says where the server listens, once the database is open and the port bound.
    static const QRegularExpression listening(
        QStringLiteral("^Listening on http://127\\.0\\.0\\.1:([0-9]+)/"));
    QByteArray out;
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        out += m_process.readAllStandardOutput();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            m_port = static_cast<quint16>(match.captured(1).toUInt());
            return true;
        }
    }
    m_log += m_process.readAllStandardError();
    return false;
}

ServerProcess::~ServerProcess() {
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString ServerProcess::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QByteArray ServerProcess::log() {
    QCoreApplication::processEvents();
    m_log += m_process.readAllStandardError();
    return m_log;
}

bool ServerProcess::logShows(const QByteArray& text, int timeoutMs) {
    return waitUntil([&] { return log().contains(text); }, timeoutMs);
}

HttpReply ServerProcess::send(const QByteArray& raw) const {
    HttpReply reply;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
    if (!socket.waitForConnected(5000)) return reply;
    socket.write(raw);
    socket.waitForBytesWritten(5000);
    QByteArray answer;
    QDeadlineTimer deadline(15000);
    // The server closes the connection after each answer, so the answer ends where the stream does.
    while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
        socket.waitForReadyRead(100);
        answer += socket.readAll();
    }
    answer += socket.readAll();

    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    if (headEnd < 0) return reply;
    const QList<QByteArray> lines = answer.left(headEnd).split('\n');
    const QByteArray statusLine = lines[0].trimmed();
    const QList<QByteArray> parts = statusLine.split(' ');
    if (parts.size() < 2) return reply;
    reply.status = parts[1].toInt();
    reply.reason = statusLine.mid(parts[0].size() + parts[1].size() + 2);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) reply.headers.append({lines[i].left(colon), lines[i].mid(colon + 1).trimmed()});
    }
    reply.body = answer.mid(headEnd + 4);
    return reply;
}

HttpReply ServerProcess::get(const QByteArray& path) const {
    return send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_port) + "\r\n\r\n");
}

HttpReply ServerProcess::post(const QByteArray& path, const QByteArray& contentType,
                              const QByteArray& body) const {
    return send("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_port) +
                "\r\nContent-Type: " + contentType +
                "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    return true;
}
