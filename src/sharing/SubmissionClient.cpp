// SubmissionClient: the form post, its reply and the upload, chained on Qt Network's signals.
#include "sharing/SubmissionClient.h"

#include "sharing/SendOnceBody.h"
#include "sharing/TemporaryMovementFile.h"
#include "shell/Exception.h"
#include "shell/Guarded.h"

#include <QCoreApplication>
#include <QFile>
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

// Qt leaves the reason out of a few of its messages: a compressed reply that cannot be unpacked
// gives "Decompression failed:" and nothing after it. Such a message gets a reason of ours, so the
// player never reads a sentence that stops short.
QString withReason(const QString& message, QNetworkReply::NetworkError error) {
    const QString text = message.trimmed();
    if (!text.isEmpty() && !text.endsWith(u':')) return message;
    if (text.startsWith(QLatin1String("Decompression failed"), Qt::CaseInsensitive))
        return text +
               QStringLiteral(" the reply is damaged, or not compressed the way the server said it is.");
    const QString reason = QStringLiteral("Qt Network gave no reason (error %1).").arg(int(error));
    return text.isEmpty() ? reason : text + u' ' + reason;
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
    auto body = std::make_unique<SendOnceBody>(
        formBody(m_submission.levelText, m_submission.movesText, m_submission.nick, m_submission.email));
    QNetworkReply* reply = m_network->post(prepared(request, m_settings.timeoutMs), body.get());
    // The body belongs to the reply and goes with it.
    body.release()->setParent(reply);
    watch(reply);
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
    if (m_abandoned) return QStringLiteral("The game was closed before the server answered.");
    const QNetworkReply::NetworkError error = reply.error();
    // The client aborts a request only for the cap or on quitting; any other cancellation is the
    // request's time limit running out.
    const bool cancelled =
        error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError;

    // The status comes first: the cap limits only how much of a reply is read, and a refusal with
    // a long body is still a refusal.
    const QVariant statusValue = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusValue.toInt();
    const bool statusOk = status >= 200 && status <= 299;
    const auto statusText = [&] {
        const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        const QString answer =
            reason.isEmpty() ? QString::number(status) : QStringLiteral("%1 %2").arg(status).arg(reason);
        return QStringLiteral("The server answered with status %1.").arg(answer);
    };
    if (statusValue.isValid() && !statusOk) {
        // Qt's own text names the status when it saw the whole reply; a reply cut short by the cap
        // or the time limit is described by its status alone.
        if (error != QNetworkReply::NoError && !cancelled) return withReason(reply.errorString(), error);
        return statusText();
    }
    if (m_capped) return {};
    if (cancelled)
        return QStringLiteral("The server did not answer: nothing came for %1 seconds.")
            .arg(QString::number(m_settings.timeoutMs / 1000.0));
    // Qt tried to send the request again after the server closed the connection without a word,
    // and the body refused, so the server has seen this request once at most.
    if (error == QNetworkReply::ContentReSendError)
        return QStringLiteral("The server closed the connection without answering.");
    if (error != QNetworkReply::NoError) return withReason(reply.errorString(), error);
    if (!statusOk) return statusText();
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
        finish(failure.isEmpty() ? m_acceptedText : failedSendingFileText(failure));
    }
}

void SubmissionClient::formAnswered(const QByteArray& reply) {
    const SubmitReply answer = parseSubmitReply(reply);
    if (!answer.accepted) {
        finish(QString::fromLatin1(kNoResults));
        return;
    }
    // The server's text is the result only once the upload has succeeded.
    m_acceptedText = answer.resultText;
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
        // What goes up is what the file holds, read back from the very file written.
        const std::unique_ptr<QFile> content = m_movementFile->openForReading();
        const QByteArray movements = content->readAll();
        if (content->error() != QFile::NoError)
            throw Exception(
                QStringLiteral("Cannot read %1: %2").arg(m_movementFile->path(), content->errorString()));

        const QByteArray boundary = newBoundary();
        auto body = std::make_unique<SendOnceBody>(
            uploadBody(boundary, m_submission.levelText, headerSafe(path), movements));

        QNetworkRequest request(url);
        request.setRawHeader("userfile", headerSafe(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("multipart/form-data; boundary=" + boundary));
        // A multipart message says which MIME version it follows.
        request.setRawHeader("MIME-Version", "1.0");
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
