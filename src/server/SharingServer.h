// SharingServer: the HTTP server that takes the game's submissions and serves the solution pages.
#pragma once

#include "server/HttpMessage.h"
#include "server/RateLimiter.h"
#include "server/ServerOptions.h"
#include "server/SolutionStore.h"
#include "server/SubmissionRules.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

class QTcpServer;
class QTcpSocket;

// What the server answers to one request.
struct HttpAnswer {
    int status = 200;
    QByteArray reason; // empty for the status's usual phrase
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

class SharingServer : public QObject {
    Q_OBJECT
  public:
    // The largest bodies taken: the submission form, and an upload with its movement file.
    static constexpr qsizetype kMaxFormBytes = 4 * 1024;
    static constexpr qsizetype kMaxUploadBytes = 1024 * 1024;
    // Connections open at once, and how long one may stay quiet before it is closed.
    static constexpr int kMaxConnections = 128;
    static constexpr int kIdleTimeoutMs = 30 * 1000;

    // Opens the database (throws Exception); listens only when listen() is called.
    explicit SharingServer(const ServerSettings& settings, QObject* parent = nullptr);
    ~SharingServer() override;

    // Starts listening where the settings say. Throws Exception when the address cannot be used.
    void listen();
    QHostAddress address() const;
    quint16 port() const;
    SolutionStore& store() { return *m_store; }

  private:
    // Answers one whole request from peer.
    HttpAnswer answer(const HttpRequest& request, const QString& peer);
    void acceptConnections();
    void serve(QTcpSocket* socket);
    HttpAnswer submit(const HttpRequest& request, const QString& peer);
    HttpAnswer upload(const HttpRequest& request, const QString& token, const QString& peer);
    HttpAnswer refuseUpload(int status, const Refusal& refusal, const QString& peer);
    // The "host:port" the game should upload to: the one it reached this server at, when that reads
    // as a host name or address, or else the address the server listens on.
    QString uploadHost(const HttpRequest& request) const;
    void log(const QString& line) const;

    ServerSettings m_settings;
    std::unique_ptr<SolutionStore> m_store;
    QTcpServer* m_listener;
    RateLimiter m_rateLimiter;
    QElapsedTimer m_clock;
    int m_connections = 0;
};
