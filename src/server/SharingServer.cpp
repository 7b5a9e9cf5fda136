// SharingServer: connections, routing, submissions, uploads and the pages.
#include "server/SharingServer.h"

#include "server/FormData.h"
#include "server/SubmissionRules.h"
#include "server/WebAssets.h"
#include "server/WebPages.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace {

// A line of comma text as the game reads it: the text in double quotes, each quote doubled.
QByteArray quoted(const QString& text) {
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return '"' + doubled.toUtf8() + '"';
}

HttpAnswer textAnswer(int status, const QByteArray& text, const QByteArray& reason = QByteArray()) {
    return {status, reason, "text/plain; charset=utf-8", text + "\r\n", {}};
}

HttpAnswer pageAnswer(int status, const QByteArray& html) {
    // The pages load their script and style from this server alone, so an escaped nick that still
    // somehow became markup could run nothing.
    return {status,
            {},
            "text/html; charset=utf-8",
            html,
            {{"Content-Security-Policy",
              "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
              "connect-src 'self'; base-uri 'none'; form-action 'none'"},
             {"Referrer-Policy", "no-referrer"}}};
}

HttpAnswer notFound() {
    return pageAnswer(404, errorPage(404, QStringLiteral("There is nothing at this address.")));
}

// The whole path matches pattern; the captures are returned, or nothing.
std::optional<QRegularExpressionMatch> route(const QByteArray& path, const char* pattern) {
    const QRegularExpression expression(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
    QRegularExpressionMatch match = expression.match(QString::fromLatin1(path));
    if (!match.hasMatch()) return std::nullopt;
    return match;
}

std::optional<qint64> idOf(const QString& digits) {
    bool ok = false;
    const qint64 id = digits.toLongLong(&ok);
    if (!ok || id < 1) return std::nullopt;
    return id;
}

} // namespace

SharingServer::SharingServer(const ServerSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings), m_store(std::make_unique<SolutionStore>(settings.database)),
      m_listener(new QTcpServer(this)), m_rateLimiter(settings.submissionsPerMinute) {
    m_clock.start();
    connect(m_listener, &QTcpServer::newConnection, this, &SharingServer::acceptConnections);
}

SharingServer::~SharingServer() = default;

void SharingServer::listen() {
    if (!m_listener->listen(m_settings.address, m_settings.port))
        throw Exception(
            QStringLiteral("Cannot listen on %1: %2")
                .arg(hostAndPort(m_settings.address, m_settings.port), m_listener->errorString()));
}

QHostAddress SharingServer::address() const {
    return m_listener->serverAddress();
}

quint16 SharingServer::port() const {
    return m_listener->serverPort();
}

void SharingServer::log(const QString& line) const {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    std::fprintf(stderr, "%s %s\n", stamp.toLocal8Bit().constData(), line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void SharingServer::acceptConnections() {
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        if (m_connections >= kMaxConnections) {
            // Too many at once: this one is told so and closed, the others go on.
            socket->write(httpResponse(503, "Service Unavailable", "text/plain; charset=utf-8",
                                       "The server is busy. Please try again in a moment.\r\n"));
            socket->disconnectFromHost();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        serve(socket);
    }
}

void SharingServer::serve(QTcpSocket* socket) {
    ++m_connections;
    HttpLimits limits;
    limits.maxBodyBytes = [](const HttpRequest& request) {
        return request.path.startsWith("/upload/") ? kMaxUploadBytes : kMaxFormBytes;
    };
    auto reader = std::make_shared<HttpRequestReader>(limits);
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->start(kIdleTimeoutMs);
    const QString peer = socket->peerAddress().toString();

    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        --m_connections;
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, reader, idle, peer] {
        if (reader->state() != HttpRequestReader::State::NeedMore) {
            socket->readAll();
            return;
        }
        idle->start(kIdleTimeoutMs);
        const HttpRequestReader::State state = reader->feed(socket->readAll());
        if (state == HttpRequestReader::State::NeedMore) {
            if (reader->takeContinueRequest()) socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            return;
        }
        HttpAnswer reply;
        if (state == HttpRequestReader::State::Failed) {
            log(QStringLiteral("%1: refused a request: %2 %3")
                    .arg(peer)
                    .arg(reader->failureStatus())
                    .arg(QString::fromLatin1(reader->failureReason())));
            reply = textAnswer(reader->failureStatus(), reader->failureReason(), reader->failureReason());
        } else {
            reply = answer(reader->request(), peer);
        }
        socket->write(httpResponse(reply.status,
                                   reply.reason.isEmpty() ? standardReason(reply.status) : reply.reason,
                                   reply.contentType, reply.body, reply.headers));
        socket->disconnectFromHost();
    });
}

HttpAnswer SharingServer::answer(const HttpRequest& request, const QString& peer) {
    try {
        const QByteArray& path = request.path;
        if (request.method == "POST") {
            if (path == "/submit" || path == "/submit.php") return submit(request, peer);
            if (const auto match = route(path, "/upload/([^/]*)"))
                return upload(request, match->captured(1), peer);
            return notFound();
        }
        if (request.method != "GET")
            return {405,
                    {},
                    "text/plain; charset=utf-8",
                    "Only GET and POST are served.\r\n",
                    {{"Allow", "GET, POST"}}};

        if (path == "/")
            return pageAnswer(200, indexPage(m_store->levelSummaries(kFirstSharedLevel, kLastSharedLevel)));
        if (path == "/style.css") return {200, {}, "text/css; charset=utf-8", styleSheet(), {}};
        if (path == "/player.js") return {200, {}, "text/javascript; charset=utf-8", playerScript(), {}};
        if (const auto match = route(path, "/level/([0-9]{1,3})")) {
            const int level = match->captured(1).toInt();
            if (level < kFirstSharedLevel || level > kLastSharedLevel) return notFound();
            return pageAnswer(200, levelPage(level, m_store->bestSolutions(level, 50)));
        }
        if (const auto match = route(path, "/(replay|solution)/([0-9]{1,18})(\\.cwm|\\.json)?")) {
            const QString kind = match->captured(1);
            const QString suffix = match->captured(3);
            const std::optional<qint64> id = idOf(match->captured(2));
            const std::optional<StoredSolution> solution = id ? m_store->solution(*id) : std::nullopt;
            if (!solution || (kind == QLatin1String("replay")) != suffix.isEmpty()) return notFound();
            if (kind == QLatin1String("replay")) return pageAnswer(200, replayPage(*solution));
            if (suffix == QLatin1String(".json"))
                return {200, {}, "application/json", solutionJson(m_settings.dataDirectory, *solution), {}};
            return {200,
                    {},
                    "application/octet-stream",
                    solution->recording,
                    {{"Content-Disposition",
                      "attachment; filename=\"" + movementFileName(*solution).toLatin1() + '"'}}};
        }
        if (path == "/refusals") {
            QByteArray text;
            for (const auto& [reason, count] : m_store->refusalCounts())
                text += reason.toUtf8() + ' ' + QByteArray::number(count) + "\r\n";
            return {200, {}, "text/plain; charset=utf-8", text, {}};
        }
        return notFound();
    } catch (const std::exception& e) {
        log(QStringLiteral("%1: %2 %3 failed: %4")
                .arg(peer, QString::fromLatin1(request.method), QString::fromLatin1(request.path.left(80)),
                     errorText(e)));
        return textAnswer(500, "The server could not answer. Please try again later.");
    }
}

HttpAnswer SharingServer::submit(const HttpRequest& request, const QString& peer) {
    if (!m_rateLimiter.allow(peer, m_clock.elapsed())) {
        m_store->countRefusal(QStringLiteral("rate-limited"));
        log(QStringLiteral("%1: refused a submission (rate-limited): more than %2 in a minute")
                .arg(peer)
                .arg(m_settings.submissionsPerMinute));
        return textAnswer(
            429,
            quoted(QStringLiteral("Too many submissions from your address. Please wait a minute.")) + ",0");
    }
    SubmissionForm form;
    try {
        form = readSubmissionForm(request.body);
    } catch (const Refusal& refusal) {
        m_store->countRefusal(refusal.reason());
        log(QStringLiteral("%1: refused a submission (%2): %3")
                .arg(peer, refusal.reason(), refusal.message()));
        return textAnswer(200, quoted(refusal.message()) + ",0");
    }

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_store->dropExpiredTickets(now);
    UploadTicket ticket{newUploadToken(), form.level, form.moves,
                        form.nick,        form.email, now + qint64(m_settings.ticketLifetimeSeconds) * 1000};
    m_store->addTicket(ticket);
    // The token is a secret of the player's until it is used: it never goes into the log.
    log(QStringLiteral("%1: took a submission of level %2 in %3 moves; waiting for its upload")
            .arg(peer)
            .arg(form.level)
            .arg(form.moves));
    const QString thanks =
        QStringLiteral("Thank you, %1! Your solution of level %2 in %3 moves has been received.")
            .arg(form.nick)
            .arg(form.level)
            .arg(form.moves);
    const QString address = QStringLiteral("http://%1/upload/%2").arg(uploadHost(request), ticket.token);
    return textAnswer(200, quoted(thanks) + ",1," + quoted(address));
}

HttpAnswer SharingServer::refuseUpload(int status, const Refusal& refusal, const QString& peer) {
    m_store->countRefusal(refusal.reason());
    log(QStringLiteral("%1: refused an upload (%2): %3").arg(peer, refusal.reason(), refusal.message()));
    // The game shows the status line's phrase to the player, so it carries the reason.
    return textAnswer(status, refusal.message().toUtf8(), refusal.message().toUtf8());
}

HttpAnswer SharingServer::upload(const HttpRequest& request, const QString& token, const QString& peer) {
    if (!looksLikeUploadToken(token))
        return refuseUpload(
            404,
            Refusal(QStringLiteral("ticket-unknown"),
                    QStringLiteral("This upload address is unknown or has been used already.")),
            peer);
    const std::optional<UploadTicket> ticket = m_store->takeTicket(token);
    if (!ticket)
        return refuseUpload(
            404,
            Refusal(QStringLiteral("ticket-unknown"),
                    QStringLiteral("This upload address is unknown or has been used already.")),
            peer);
    if (ticket->expiresAtMs < QDateTime::currentMSecsSinceEpoch())
        return refuseUpload(410,
                            Refusal(QStringLiteral("ticket-expired"),
                                    QStringLiteral("This upload address has expired. Please submit again.")),
                            peer);
    try {
        QList<FormPart> parts;
        try {
            parts = parseMultipart(request.body, multipartBoundary(request.header("Content-Type")));
        } catch (const Exception& e) {
            throw Refusal(QStringLiteral("upload-unreadable"), e.message());
        }
        const FormPart* file = nullptr;
        const FormPart* level = nullptr;
        for (const FormPart& part : parts) {
            if (part.name == "userfile" && !file) file = &part;
            if (part.name == "level" && !level) level = &part;
        }
        if (!file)
            throw Refusal(QStringLiteral("upload-without-file"),
                          QStringLiteral("The upload holds no movement file."));
        if (level && level->data.trimmed().toInt() != ticket->level)
            throw Refusal(QStringLiteral("upload-other-level"),
                          QStringLiteral("The upload names another level than the submission."));

        const ReplayOutcome outcome =
            replayOnLevel(m_settings.dataDirectory, ticket->level, file->data, ticket->moves);
        requireSolution(outcome, ticket->level, ticket->moves);

        StoredSolution solution;
        solution.level = ticket->level;
        solution.moves = outcome.moves;
        solution.pushes = outcome.pushes;
        solution.nick = ticket->nick;
        solution.email = ticket->email;
        solution.recording = outcome.usedKeys;
        solution.submittedAtMs = QDateTime::currentMSecsSinceEpoch();
        const qint64 id = m_store->addSolution(solution);
        log(QStringLiteral("%1: stored solution %2 of level %3 in %4 moves and %5 pushes")
                .arg(peer)
                .arg(id)
                .arg(solution.level)
                .arg(solution.moves)
                .arg(solution.pushes));
        return textAnswer(
            200, QStringLiteral("Thank you! Your solution of level %1 in %2 moves and %3 pushes is on "
                                "the list.")
                     .arg(solution.level)
                     .arg(solution.moves)
                     .arg(solution.pushes)
                     .toUtf8());
    } catch (const Refusal& refusal) {
        return refuseUpload(422, refusal, peer);
    }
}

QString SharingServer::uploadHost(const HttpRequest& request) const {
    static const QRegularExpression hostPattern(
        QStringLiteral("^(?:[A-Za-z0-9.-]{1,253}|\\[[0-9A-Fa-f:.]{2,45}\\])(?::[0-9]{1,5})?$"));
    const QString host = QString::fromLatin1(request.header("Host"));
    if (hostPattern.match(host).hasMatch()) return host;
    return hostAndPort(address(), port());
}
