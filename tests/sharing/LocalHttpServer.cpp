// A test HTTP server on 127.0.0.1: it records each request byte for byte and answers from a script.
#include "LocalHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <chrono>
#include <thread>

namespace {

// Maps the three statuses the tests script to their standard phrases. Any other status gets the
// generic word "Status", so the status line stays well formed: 503 gives "HTTP/1.1 503 Status".
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Sends the whole answer in one write: the status line, a fixed Content-Type, a Content-Length
// taken from the body as given, Connection: close, the scripted extra headers, a blank line and
// the body. A compressed body is therefore counted in its compressed bytes.
void sendReply(QTcpSocket* socket, const ScriptedResponse& response) {
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) +
        "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(response.body.size()) +
        "\r\nConnection: close\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n" + response.body);
    // Qt closes the socket only after the pending bytes are written. Together with Connection:
    // close, each connection carries one answered request, so the client must connect again for
    // the next one.
    socket->disconnectFromHost();
}

// Parses one complete request from the front of buffer; false while it is still incomplete.
bool takeRequest(QByteArray& buffer, RecordedRequest& request) {
    // The four bytes of "\r\n\r\n" end the head, so the body starts at headEnd + 4.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return false;
    // Lines are split on '\n' alone. The '\r' left at each header line's end is chopped below, and
    // the request line is trimmed.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    RecordedRequest parsed;
    // "POST /submit.php HTTP/1.1" gives method POST and target /submit.php. value() yields an
    // empty array for a missing part instead of failing.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    parsed.method = first.value(0);
    parsed.target = first.value(1);
    qsizetype length = 0;
    // Starts at 1 to skip the request line. Lines without a colon are skipped. Headers keep their
    // order and their repeats, which headerCount relies on.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        parsed.headers.append({name, value});
        // The body length comes only from Content-Length. A missing or non-numeric value gives 0,
        // and a repeated header lets the last one win.
        if (name.compare("content-length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
    }
    // With 100 bytes before the blank line and Content-Length 20, total is 124. Until 124 bytes
    // are buffered this returns false and leaves the buffer untouched, so the next readyRead
    // parses the same request again from the start.
    const qsizetype total = headEnd + 4 + length;
    if (buffer.size() < total) return false;
    parsed.raw = buffer.left(total);
    parsed.body = buffer.mid(headEnd + 4, length);
    // Dropping the consumed bytes lets the caller's loop find a second request already waiting in
    // the same buffer.
    buffer.remove(0, total);
    request = parsed;
    return true;
}

} // namespace

// Returns the first match. An absent header and one sent with an empty value both give an empty
// array; headerCount tells them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

int RecordedRequest::headerCount(const QByteArray& name) const {
    int count = 0;
    for (const auto& entry : headers)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) ++count;
    return count;
}

// Runs the listening server and its event loop on a thread of their own. Requests and the script
// pass only through the owner's locked methods. m_readyLock guards the start-up handshake and
// m_context.
class LocalHttpServer::Thread : public QThread {
  public:
    explicit Thread(LocalHttpServer* owner) : m_owner(owner) {}

    // The predicate wait covers both a spurious wake-up and a notify that came before this thread
    // waited. The port is read only after run() has published it.
    quint16 startListening() {
        start();
        std::unique_lock<std::mutex> lock(m_readyLock);
        m_ready.wait(lock, [this] { return m_listening; });
        return m_port;
    }

    // The release runs on the server thread by being queued on m_context, which lives there.
    // m_held and the sockets are therefore touched by that thread alone. The lock keeps run() from
    // clearing m_context meanwhile.
    void releaseHeld() {
        std::lock_guard<std::mutex> lock(m_readyLock);
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                // Sockets the client has already dropped are skipped. The list is emptied either
                // way, so a second release sends nothing.
                for (auto& [socket, response] : m_held)
                    if (socket->state() == QAbstractSocket::ConnectedState) sendReply(socket, response);
                m_held.clear();
            },
            Qt::QueuedConnection);
    }

    // Orders everything the ended thread did before what follows: its last act was to release
    // this lock, and QThread::wait() alone is invisible to the thread sanitizer.
    void joined() { std::lock_guard<std::mutex> lock(m_readyLock); }

  protected:
    // context and server are created here, so their signals and the socket children are handled by
    // this thread's event loop. Port 0 lets the system pick a free port.
    void run() override {
        QObject context;
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        // Drains every pending connection. Parenting each socket to context destroys it when run()
        // returns.
        QObject::connect(&server, &QTcpServer::newConnection, &context, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                socket->setParent(&context);
                // Each connection gets its own buffer, kept alive by the lambda that captures it,
                // so bytes gather across readyRead signals.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, &context, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    RecordedRequest request;
                    while (takeRequest(*buffer, request))
                        answer(socket, request);
                });
            }
        });
        {
            // The port and context are published under the lock before notify_all, so
            // startListening sees them once m_listening is true.
            std::lock_guard<std::mutex> lock(m_readyLock);
            m_context = &context;
            m_port = server.serverPort();
            m_listening = true;
        }
        m_ready.notify_all();
        // Runs until the destructor calls quit().
        exec();
        std::lock_guard<std::mutex> lock(m_readyLock);
        m_context = nullptr;
    }

  private:
    // The index is the number of requests recorded so far, read before this one is recorded. The
    // third request sees 2 and gets script entry 2. Past the script's end, responseFor gives a
    // default Reply with status 200 and no body.
    void answer(QTcpSocket* socket, const RecordedRequest& request) {
        size_t index = 0;
        { index = m_owner->requests().size(); }
        const ScriptedResponse response = m_owner->responseFor(index);
        // The request is recorded before any answer, so waitForRequests also counts a held request
        // and one closed without a reply.
        m_owner->record(request);
        switch (response.kind) {
        case ScriptedResponse::Kind::Reply:
            sendReply(socket, response);
            break;
        case ScriptedResponse::Kind::CloseWithoutReply:
            socket->disconnectFromHost();
            break;
        case ScriptedResponse::Kind::Hold:
            // The socket stays open and unanswered until releaseHeld.
            m_held.push_back({socket, response});
            break;
        }
    }

    LocalHttpServer* m_owner;
    std::mutex m_readyLock;
    std::condition_variable m_ready;
    bool m_listening = false;
    quint16 m_port = 0;
    QObject* m_context = nullptr;
    std::vector<std::pair<QTcpSocket*, ScriptedResponse>> m_held; // server thread only
};

// Blocks until the thread listens, so port() and url() are valid as soon as the object exists.
LocalHttpServer::LocalHttpServer() : m_thread(std::make_unique<Thread>(this)) {
    m_port = m_thread->startListening();
}

// The thread must stop before the members it calls back into (m_lock, m_script, m_requests) are
// destroyed. That is why the three steps come first, in this order.
LocalHttpServer::~LocalHttpServer() {
    m_thread->quit();
    m_thread->wait();
    m_thread->joined();
}

QString LocalHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

// Replaces the whole script. Entries are matched against the count of all requests recorded so
// far, not counted from this call.
void LocalHttpServer::script(std::vector<ScriptedResponse> responses) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_script = std::move(responses);
}

void LocalHttpServer::releaseHeld() {
    m_thread->releaseHeld();
}

// Returns a copy taken under the lock, so the caller can read it while the server thread records
// more.
std::vector<RecordedRequest> LocalHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

ScriptedResponse LocalHttpServer::responseFor(size_t index) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return index < m_script.size() ? m_script[index] : ScriptedResponse{};
}

// Notifies after the lock is released, so a woken waiter does not block on it at once.
void LocalHttpServer::record(RecordedRequest request) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back(std::move(request));
    }
    m_arrived.notify_all();
}

// Each round checks under the lock and waits at most 5 ms for a notification, with the lock
// released while waiting. It then returns to waitUntil, which runs the caller's events, so a
// client on the calling thread keeps making progress.
bool LocalHttpServer::waitForRequests(size_t count, int timeoutMs) const {
    return waitUntil(
        [&] {
            std::unique_lock<std::mutex> lock(m_lock);
            if (m_requests.size() >= count) return true;
            m_arrived.wait_for(lock, std::chrono::milliseconds(5));
            return m_requests.size() >= count;
        },
        timeoutMs);
}

// Binds port 0 to get a free port, then closes it, so connecting there is refused.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// done() is always checked at least once, even with a timeout of 0. False is returned only after a
// failed check once more than timeoutMs has passed.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Posted deferred deletions are sent explicitly here so objects let go with deleteLater
        // are actually freed while waiting. TearDown counts on this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
