// One HTTP POST made and waited for on the calling thread, with a time limit and a cap on the reply.
#pragma once

#include <QByteArray>

#include <atomic>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkRequest;

struct THttpLimits {
    // A request that neither sends nor receives anything for this long (connecting included) fails.
    int IdleTimeoutMs = 30000;
    // Only this much of a reply is kept; the rest is not read.
    qint64 MaxReplyBytes = qint64(1) << 20;
    // When it turns true the request is given up at once (the game is closing). May be null.
    const std::atomic<bool>* Abandon = nullptr;
};

// Posts body to the request's address and waits for the whole reply, running an event loop on the
// calling thread meanwhile. Returns the reply body (at most MaxReplyBytes of it). A request that
// cannot connect, gets no answer, exceeds the time limit, ends with an error or with a status
// outside 200..299 throws Exception with the reason.
QByteArray postAndWait(QNetworkAccessManager& manager, const QNetworkRequest& request, const QByteArray& body,
                       const THttpLimits& limits);
// The same for a multipart body, which must stay alive until the call returns.
QByteArray postAndWait(QNetworkAccessManager& manager, const QNetworkRequest& request, QHttpMultiPart* body,
                       const THttpLimits& limits);
