// A test HTTP server on 127.0.0.1: it records each request byte for byte and answers from a script.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QThread;

struct RecordedRequest {
    QByteArray raw; // everything the client sent for this request, byte for byte
    QByteArray method;
    QByteArray target;
    QList<QPair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray body;

    // The value of a header, looked up without regard to case; empty when it was not sent.
    QByteArray header(const QByteArray& name) const;
    int headerCount(const QByteArray& name) const;
};

// How the server answers one request.
struct ScriptedResponse {
    enum class Kind {
        Reply,             // answers with status and body
        CloseWithoutReply, // reads the request, then closes the connection without a word
        Hold,              // answers only when releaseHeld() is called
    };
    ScriptedResponse() = default;
    ScriptedResponse(Kind kind, int status, QByteArray body,
                     QList<QPair<QByteArray, QByteArray>> headers = {})
        : kind(kind), status(status), body(std::move(body)), headers(std::move(headers)) {}

    Kind kind = Kind::Reply;
    int status = 200;
    QByteArray body;
    // Headers sent after the usual ones, such as Content-Encoding for a compressed body.
    QList<QPair<QByteArray, QByteArray>> headers;
};

class LocalHttpServer {
  public:
    // Listens on 127.0.0.1 on a free port, on a thread of its own.
    LocalHttpServer();
    ~LocalHttpServer();

    quint16 port() const { return m_port; }
    QString url(const QString& path) const;

    // The answers to the next requests, in order; requests beyond the script get 200 and no body.
    void script(std::vector<ScriptedResponse> responses);
    // Held requests get their scripted reply now.
    void releaseHeld();

    std::vector<RecordedRequest> requests() const;
    // Waits until count requests have arrived, letting the caller's events run meanwhile.
    bool waitForRequests(size_t count, int timeoutMs = 10000) const;

    // Answers for the server thread.
    ScriptedResponse responseFor(size_t index) const;
    void record(RecordedRequest request);

  private:
    class Thread;
    std::unique_ptr<Thread> m_thread;
    quint16 m_port = 0;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_arrived;
    std::vector<ScriptedResponse> m_script;
    std::vector<RecordedRequest> m_requests;
};

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort();

// Runs the caller's events (deferred deletions included) until done() is true or the time is up.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000);
