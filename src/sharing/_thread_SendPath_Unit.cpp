// The submission worker TSendPath: posts the form, reads the reply and uploads the movements.
#include "sharing/_thread_SendPath_Unit.h"

#include "recordings/MovementRecording.h"
#include "sharing/HttpExchange.h"
#include "sharing/TemporaryMovementFile.h"
#include "shell/Errors.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrl>

#include <memory>
#include <set>
#include <vector>

namespace {

std::set<TSendPath*>& liveWorkers() {
    static std::set<TSendPath*> workers;
    return workers;
}

// A copy with memory of its own, so that nothing the worker reads is shared with the GUI side.
QString ownCopy(const QString& text) {
    return QString(text.constData(), text.size());
}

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

void installQuitHook() {
    static bool installed = false;
    if (installed || QCoreApplication::instance() == nullptr) return;
    installed = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     QCoreApplication::instance(), [] { TSendPath::ShutdownAll(5000); });
}

} // namespace

TSendPath::TSendPath(const QString& levelText, const QString& movesText, const QString& nick,
                     const QString& email, const QString& tempDir, const TMovementRecording& movements,
                     const TSubmitSettings& settings, std::function<void()> onTerminate)
    : FLevelText(ownCopy(levelText)), FMovesText(ownCopy(movesText)), FNick(ownCopy(nick)),
      FEmail(ownCopy(email)), FTempDir(ownCopy(tempDir)),
      FMovements(movements.Bytes().constData(), movements.Bytes().size()), FSettings{ownCopy(
                                                                                         settings.Endpoint),
                                                                                     settings.TimeoutMs},
      FOnTerminate(std::move(onTerminate)) {
    installQuitHook();
    // The end is handled on the GUI thread, where this object lives.
    connect(this, &QThread::finished, this, &TSendPath::threadEnded, Qt::QueuedConnection);
    start();
    if (!isRunning() && !isFinished())
        throw Exception(QStringLiteral("The system could not start another thread."));
    liveWorkers().insert(this);
}

TSendPath::~TSendPath() {
    liveWorkers().erase(this);
    // Taking the lock once more orders everything the thread did before this object goes away.
    const std::lock_guard<std::mutex> lock(FResultLock);
}

QString TSendPath::ResultText() const {
    const std::lock_guard<std::mutex> lock(FResultLock);
    return FResultText;
}

void TSendPath::SetResultText(const QString& text) {
    // Swapped in rather than assigned: the swap is compiled here, so a thread sanitizer sees the
    // write (an assignment would happen inside the Qt library, out of its sight).
    QString copy = text;
    const std::lock_guard<std::mutex> lock(FResultLock);
    FResultText.swap(copy);
}

void TSendPath::SetOnTerminate(std::function<void()> onTerminate) {
    FOnTerminate = std::move(onTerminate);
    if (!FOnTerminate && FThreadEnded) deleteLater();
}

int TSendPath::LiveCount() {
    return static_cast<int>(liveWorkers().size());
}

void TSendPath::ShutdownAll(int msecs) {
    const std::vector<TSendPath*> workers(liveWorkers().begin(), liveWorkers().end());
    for (TSendPath* worker : workers)
        worker->FAbandon = true;
    const QDeadlineTimer deadline(msecs);
    for (TSendPath* worker : workers)
        worker->wait(deadline);
    for (TSendPath* worker : workers)
        if (worker->isFinished() && !worker->FOnTerminate) delete worker;
}

void TSendPath::threadEnded() {
    FThreadEnded = true;
    if (!FOnTerminate) {
        deleteLater();
        return;
    }
    // The notification usually unbinds itself, which frees the worker; a copy keeps the function
    // alive while it runs.
    const std::function<void()> notify = FOnTerminate;
    notify();
}

void TSendPath::run() {
    try {
        Execute();
    } catch (const std::exception& e) {
        SetResultText(failedSendText(errorText(e)));
    } catch (...) {
        SetResultText(failedSendText(QStringLiteral("Unknown error")));
    }
    // Everything the thread has done is published with its last release of the lock, which the
    // GUI thread takes before it reads the result or frees this object.
    const std::lock_guard<std::mutex> lock(FResultLock);
}

void TSendPath::Execute() {
    const THttpLimits limits{FSettings.TimeoutMs, qint64(1) << 20, &FAbandon};

    // The form post. When it fails the submission ends here with the reason: there is no reply to
    // read, and the player learns that nothing was sent.
    QByteArray reply;
    try {
        const QUrl endpoint(FSettings.Endpoint);
        if (!isWebAddress(endpoint))
            throw Exception(QStringLiteral("The submission address \"%1\" is not an http or https address.")
                                .arg(FSettings.Endpoint));
        QNetworkAccessManager client;
        QNetworkRequest request(endpoint);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("application/x-www-form-urlencoded"));
        reply = postAndWait(client, request, formBody(FLevelText, FMovesText, FNick, FEmail), limits);
    } catch (const std::exception& e) {
        SetResultText(failedSendText(errorText(e)));
        return;
    }

    const TSubmitReply answer = parseSubmitReply(reply);
    if (!answer.Accepted) {
        SetResultText(QString::fromLatin1(kNoResults));
        return;
    }
    SetResultText(answer.ResultText);
    UploadRecording(answer.UploadAddress);
}

void TSendPath::UploadRecording(const QString& address) {
    const QUrl url(address);
    if (!isWebAddress(url)) {
        SetResultText(failedSendingFileText(
            QStringLiteral("The upload address \"%1\" is not an http or https address.").arg(address)));
        return;
    }

    std::unique_ptr<TTemporaryMovementFile> file;
    try {
        file = std::make_unique<TTemporaryMovementFile>(FTempDir, FMovesText, FMovements);
    } catch (const std::exception& e) {
        SetResultText(failedSendText(errorText(e)));
        return;
    }

    try {
        const QByteArray path = QFile::encodeName(file->Path());
        const std::unique_ptr<QFile> content = file->OpenForReading();

        QHttpMultiPart body(QHttpMultiPart::FormDataType);
        const QByteArray boundary = newBoundary();
        body.setBoundary(boundary);

        QHttpPart level;
        level.setRawHeader("Content-Disposition", "form-data; name=\"level\"");
        level.setBody(toProtocolBytes(FLevelText));
        body.append(level);

        QHttpPart movements;
        movements.setRawHeader("Content-Disposition",
                               "form-data; name=\"userfile\"; filename=\"" + headerSafe(path) + "\"");
        movements.setRawHeader("Content-Type", "text/xml");
        movements.setBodyDevice(content.get());
        body.append(movements);

        QNetworkAccessManager client;
        QNetworkRequest request(url);
        request.setRawHeader("userfile", headerSafe(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("multipart/form-data; boundary=" + boundary));
        // The server's answer to the upload says nothing the player needs; only a failure counts.
        postAndWait(client, request, &body, THttpLimits{FSettings.TimeoutMs, qint64(1) << 20, &FAbandon});
    } catch (const std::exception& e) {
        SetResultText(failedSendingFileText(errorText(e)));
    }
}
