// SubmissionClient: the form post, its reply and the upload, chained on Qt Network's signals.
#include "sharing/SubmissionClient.h"

#include "sharing/TemporaryMovementFile.h"
#include "shell/Exception.h"
#include "shell/Guarded.h"

#include <QCoreApplication>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrl>

namespace {

// A header value must stay on one line, and a quoted parameter must not end early: line breaks
// and quotes in a path are written as percent escapes.
QByteArray headerSafe(const QByteArray& value) {
    QByteArray out;
    for (const char c : value) {
        if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else if (c == '"')
            out += "%22";
        else
            out += c;
    }
    return out;
}

QByteArray newBoundary() {
    const quint64 random = QRandomGenerator::global()->generate64();
    return "CratewrightBoundary" + QByteArray::number(random, 16).rightJustified(16, '0');
}

// Requests of the submission go where they are sent (a redirect is an answer of its own), and each
// gives up after timeoutMs without sending or receiving anything, connecting included.
QNetworkRequest prepared(const QNetworkRequest& request, int timeoutMs) {
    QNetworkRequest copy(request);
    copy.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    copy.setTransferTimeout(timeoutMs);
    return copy;
}

} // namespace

SubmissionClient::SubmissionClient(const Submission& submission, const QString& tempDir,
                                   const SubmitSettings& settings, QObject* parent)
    : QObject(parent), m_submission(submission), m_tempDir(tempDir), m_settings(settings),
      m_network(new QNetworkAccessManager(this)) {
    setObjectName(QStringLiteral("SubmissionClient"));
    // Nothing may be left talking to the network while the program tears itself down.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this,
                [this] { guarded(this, [this] { abandon(); }); });
}

SubmissionClient::~SubmissionClient() {
    if (m_reply != nullptr) {
        // The reply must not call back into an object that is going away.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

void SubmissionClient::start() {
    if (m_stage != Stage::Ready) return;
    m_stage = Stage::Form;
    // The form post. When it fails the submission ends with the reason: there is no reply to
    // read, and the player learns that nothing was sent.
    const QUrl endpoint(m_settings.endpoint);
    if (!isWebAddress(endpoint)) {
        finish(failedSendText(QStringLiteral("The submission address \"%1\" is not an http or https address.")
                                  .arg(m_settings.endpoint)));
        return;
    }
    QNetworkRequest request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    const QByteArray body =
        formBody(m_submission.levelText, m_submission.movesText, m_submission.nick, m_submission.email);
    watch(m_network->post(prepared(request, m_settings.timeoutMs), body));
}

void SubmissionClient::release() {
    if (m_finished) {
        deleteLater();
        return;
    }
    m_released = true;
    // The application object owns it now; should the program end first, it goes with it.
    setParent(QCoreApplication::instance());
}

void SubmissionClient::abandon() {
    if (m_reply == nullptr) return;
    m_abandoned = true;
    // Aborting finishes the reply at once, and with it the submission.
    m_reply->abort();
}

void SubmissionClient::watch(QNetworkReply* reply) {
    m_reply = reply;
    m_body.clear();
    m_capped = false;
    connect(reply, &QNetworkReply::readyRead, this, [this] { guarded(this, [this] { readSome(); }); });
    connect(reply, &QNetworkReply::finished, this, [this] { guarded(this, [this] { replyFinished(); }); });
}

void SubmissionClient::readSome() {
    if (m_capped || m_reply == nullptr) return;
    m_body += m_reply->read(kMaxReplyBytes - m_body.size());
    if (m_body.size() >= kMaxReplyBytes) {
        // Enough has come: the rest of a reply this long is not wanted. Aborting finishes the
        // reply before this returns, so nothing may follow it here.
        m_capped = true;
        m_reply->abort();
    }
}

QString SubmissionClient::failureOf(QNetworkReply& reply) const {
    if (m_capped) return {};
    if (m_abandoned) return QStringLiteral("The game was closed before the server answered.");
    // The client aborts a request only for the cap or on quitting; any other cancellation is the
    // request's time limit running out.
    if (reply.error() == QNetworkReply::OperationCanceledError ||
        reply.error() == QNetworkReply::TimeoutError)
        return QStringLiteral("The server did not answer: nothing came for %1 seconds.")
            .arg(QString::number(m_settings.timeoutMs / 1000.0));
    if (reply.error() != QNetworkReply::NoError) return reply.errorString();

    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        const QString answer =
            reason.isEmpty() ? QString::number(status) : QStringLiteral("%1 %2").arg(status).arg(reason);
        return QStringLiteral("The server answered with status %1.").arg(answer);
    }
    return {};
}

void SubmissionClient::replyFinished() {
    QNetworkReply* reply = m_reply;
    if (reply == nullptr) return;
    m_reply = nullptr;
    // The reply is done with, but it may still be inside its own signal.
    reply->deleteLater();

    const QString failure = failureOf(*reply);
    if (failure.isEmpty() && !m_capped) m_body += reply->read(kMaxReplyBytes - m_body.size());
    const QByteArray body = m_body;
    m_body.clear();

    if (m_stage == Stage::Form) {
        if (!failure.isEmpty()) {
            finish(failedSendText(failure));
            return;
        }
        formAnswered(body);
    } else if (m_stage == Stage::Upload) {
        // The server's answer to the upload says nothing the player needs; only a failure counts.
        finish(failure.isEmpty() ? m_resultText : failedSendingFileText(failure));
    }
}

void SubmissionClient::formAnswered(const QByteArray& reply) {
    const SubmitReply answer = parseSubmitReply(reply);
    if (!answer.accepted) {
        finish(QString::fromLatin1(kNoResults));
        return;
    }
    m_resultText = answer.resultText;
    upload(answer.uploadAddress);
}

void SubmissionClient::upload(const QString& address) {
    m_stage = Stage::Upload;
    const QUrl url(address);
    if (!isWebAddress(url)) {
        finish(failedSendingFileText(
            QStringLiteral("The upload address \"%1\" is not an http or https address.").arg(address)));
        return;
    }

    try {
        m_movementFile = std::make_unique<TemporaryMovementFile>(m_tempDir, m_submission.movesText,
                                                                 m_submission.movements);
    } catch (const std::exception& e) {
        finish(failedSendText(errorText(e)));
        return;
    }

    try {
        const QByteArray path = QFile::encodeName(m_movementFile->path());

        // The body and the file it reads belong to the reply and go with it.
        auto body = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
        QFile* content = m_movementFile->openForReading().release();
        content->setParent(body.get());
        const QByteArray boundary = newBoundary();
        body->setBoundary(boundary);

        QHttpPart level;
        level.setRawHeader("Content-Disposition", "form-data; name=\"level\"");
        level.setBody(toProtocolBytes(m_submission.levelText));
        body->append(level);

        QHttpPart movements;
        movements.setRawHeader("Content-Disposition",
                               "form-data; name=\"userfile\"; filename=\"" + headerSafe(path) + "\"");
        movements.setRawHeader("Content-Type", "text/xml");
        movements.setBodyDevice(content);
        body->append(movements);

        QNetworkRequest request(url);
        request.setRawHeader("userfile", headerSafe(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("multipart/form-data; boundary=" + boundary));
        QNetworkReply* reply = m_network->post(prepared(request, m_settings.timeoutMs), body.get());
        body.release()->setParent(reply);
        watch(reply);
    } catch (const std::exception& e) {
        finish(failedSendingFileText(errorText(e)));
    }
}

void SubmissionClient::finish(const QString& resultText) {
    m_stage = Stage::Done;
    m_finished = true;
    m_resultText = resultText;
    m_movementFile.reset();
    // A released client frees itself; one still held is freed by its holder.
    if (m_released) deleteLater();
    emit finished(m_resultText);
}
