// One HTTP POST made and waited for on the calling thread, with a time limit and a cap on the reply.
#include "sharing/HttpExchange.h"

#include "shell/Errors.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace {

// How often a waiting request looks whether the game is closing.
constexpr int kAbandonPollMs = 50;

QByteArray waitForReply(QNetworkReply* sent, const THttpLimits& limits) {
    // The reply is freed on every way out, also when an error is thrown below.
    const std::unique_ptr<QNetworkReply> reply(sent);
    QByteArray body;
    bool capped = false;
    bool timedOut = false;
    bool abandoned = false;

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(limits.IdleTimeoutMs);
    QTimer poll;
    poll.setInterval(kAbandonPollMs);

    auto progressed = [&] { idle.start(); };
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &loop, progressed);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, progressed);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        idle.start();
        if (capped) return;
        body += reply->read(limits.MaxReplyBytes - body.size());
        if (body.size() >= limits.MaxReplyBytes) {
            // Enough has come: the rest of a reply this long is not wanted.
            capped = true;
            reply->abort();
        }
    });
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (limits.Abandon != nullptr && limits.Abandon->load()) {
            abandoned = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    idle.start();
    poll.start();
    if (!reply->isFinished()) loop.exec();
    idle.stop();
    poll.stop();

    if (capped) return body;
    if (abandoned) throw Exception(QStringLiteral("The game was closed before the server answered."));
    if (timedOut)
        throw Exception(QStringLiteral("The server did not answer: nothing came for %1 seconds.")
                            .arg(QString::number(limits.IdleTimeoutMs / 1000.0)));
    if (reply->error() != QNetworkReply::NoError) throw Exception(reply->errorString());

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        const QString answer =
            reason.isEmpty() ? QString::number(status) : QStringLiteral("%1 %2").arg(status).arg(reason);
        throw Exception(QStringLiteral("The server answered with status %1.").arg(answer));
    }
    if (!capped) body += reply->read(limits.MaxReplyBytes - body.size());
    return body;
}

// Requests of the submission go where they are sent: a redirect is an answer of its own.
QNetworkRequest prepared(const QNetworkRequest& request) {
    QNetworkRequest copy(request);
    copy.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return copy;
}

} // namespace

QByteArray postAndWait(QNetworkAccessManager& manager, const QNetworkRequest& request, const QByteArray& body,
                       const THttpLimits& limits) {
    return waitForReply(manager.post(prepared(request), body), limits);
}

QByteArray postAndWait(QNetworkAccessManager& manager, const QNetworkRequest& request, QHttpMultiPart* body,
                       const THttpLimits& limits) {
    return waitForReply(manager.post(prepared(request), body), limits);
}
