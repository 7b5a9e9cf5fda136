// HTTP/1.1 messages of the sharing server: a request read piece by piece within limits, and responses.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <functional>

// One request as it arrived.
struct HttpRequest {
    QByteArray method;
    QByteArray target; // as sent: the path and any query
    QByteArray path;   // the target without its query
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The value of a header, looked up without regard to case; empty when it was not sent.
    QByteArray header(const QByteArray& name) const;
};

// How much of a request the server reads before it refuses it. The body's limit may depend on
// the request line and headers, which are read first.
struct HttpLimits {
    qsizetype maxHeaderBytes = 16 * 1024;
    std::function<qsizetype(const HttpRequest&)> maxBodyBytes = [](const HttpRequest&) {
        return 1024 * 1024;
    };
};

// Reads one request from bytes as they come off the connection. The body must come with a
// Content-Length: the game always sends one, and a length known up front is what lets the server
// refuse an oversized body before reading it.
class HttpRequestReader {
  public:
    enum class State { NeedMore, Complete, Failed };

    explicit HttpRequestReader(HttpLimits limits) : m_limits(limits) {}

    // Takes the next bytes; the state says whether the request is whole, or broken.
    State feed(const QByteArray& bytes);
    State state() const { return m_state; }
    const HttpRequest& request() const { return m_request; }
    // True once, when the head asked for "100 Continue" before the body and the body may come:
    // the caller answers so, and the client sends the body without first waiting a while.
    bool takeContinueRequest();
    // When the request failed: the status to answer with and its reason phrase.
    int failureStatus() const { return m_failureStatus; }
    const QByteArray& failureReason() const { return m_failureReason; }

  private:
    State fail(int status, const QByteArray& reason);
    State readHead(qsizetype headEnd);

    HttpLimits m_limits;
    State m_state = State::NeedMore;
    QByteArray m_buffer;
    bool m_headRead = false;
    bool m_continueAsked = false;
    qsizetype m_bodyLength = 0;
    HttpRequest m_request;
    int m_failureStatus = 0;
    QByteArray m_failureReason;
};

// A whole response that closes the connection after it. The reason phrase goes on the status line,
// where the game shows it to the player when the status is a refusal, so it is kept to one line of
// printable ASCII.
QByteArray httpResponse(int status, const QByteArray& reason, const QByteArray& contentType,
                        const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers = {});

// The usual reason phrase of a status.
QByteArray standardReason(int status);
