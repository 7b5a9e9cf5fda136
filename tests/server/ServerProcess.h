// The real cratewright-server started as a process for a test, and plain HTTP requests to it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

struct HttpReply {
    int status = 0; // 0 when no answer came
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
};

class ServerProcess {
  public:
    // Starts the server on 127.0.0.1 with a free port and the given database, plus any further
    // options, and waits until it says where it listens, unless told not to wait: then
    // waitForListening() does. started() tells whether it did.
    explicit ServerProcess(const QString& database, const QStringList& options = {}, bool wait = true);
    bool waitForListening();
    ~ServerProcess();

    bool started() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString url(const QString& path) const;
    // Everything the server wrote to its log so far.
    QByteArray log();
    // Waits until the log holds text, as a line comes through the pipe a little after the answer.
    bool logShows(const QByteArray& text, int timeoutMs = 5000);

    // Sends raw bytes as one request over a new connection and reads the answer to its end.
    HttpReply send(const QByteArray& raw) const;
    HttpReply get(const QByteArray& path) const;
    HttpReply post(const QByteArray& path, const QByteArray& contentType, const QByteArray& body) const;

  private:
    QProcess m_process;
    quint16 m_port = 0;
    QByteArray m_log;
};

// Runs the caller's events until done() is true or the time is up.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 15000);
