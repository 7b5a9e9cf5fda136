// HTTP/1.1 messages of the sharing server: the request reader and the response writer.
#include "server/HttpMessage.h"

namespace {

// A method or header name: not empty, printable ASCII without blanks, and none of the listed
// separator characters.
bool isToken(const QByteArray& text) {
    if (text.isEmpty()) return false;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 32 || b >= 127 || QByteArrayView("()<>@,;:\\\"/[]?={}").contains(c)) return false;
    }
    return true;
}

// Keeps a reason phrase to printable ASCII, so it can never end the status line early.
QByteArray printable(const QByteArray& text) {
    QByteArray out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        out += (b >= 32 && b < 127) ? c : '?';
    }
    return out;
}

} // namespace

// When a header was sent more than once, the first one in the order sent wins.
QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

// Failure is final: the buffer is dropped and feed returns Failed from then on.
HttpRequestReader::State HttpRequestReader::fail(int status, const QByteArray& reason) {
    m_failureStatus = status;
    m_failureReason = reason;
    m_buffer.clear();
    return m_state = State::Failed;
}

HttpRequestReader::State HttpRequestReader::feed(const QByteArray& bytes) {
    // Once the request is Complete or Failed, further bytes are ignored.
    if (m_state != State::NeedMore) return m_state;
    m_buffer += bytes;
    if (!m_headRead) {
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            // Checked before the end of the head is found, so a client that never ends its head
            // cannot grow the buffer past the limit.
            if (m_buffer.size() > m_limits.maxHeaderBytes)
                return fail(431, "Request Header Fields Too Large");
            return State::NeedMore;
        }
        // Checked again once the end is found, because a long head can arrive in one chunk. With
        // the default 16384, a head ending at 16380 plus its four-byte blank line is exactly 16384
        // and passes.
        if (headEnd + 4 > m_limits.maxHeaderBytes) return fail(431, "Request Header Fields Too Large");
        if (readHead(headEnd) == State::Failed) return m_state;
        m_buffer.remove(0, headEnd + 4);
        m_headRead = true;
    }
    // A request without Content-Length has a body length of 0 and completes as soon as its head is
    // read.
    if (m_buffer.size() < m_bodyLength) return State::NeedMore;
    // Whatever follows the body would be a second request; each connection carries only one.
    m_request.body = m_buffer.left(m_bodyLength);
    m_buffer.clear();
    return m_state = State::Complete;
}

HttpRequestReader::State HttpRequestReader::readHead(qsizetype headEnd) {
    // Split on LF alone. Header lines lose a trailing CR below, and the request line loses it by
    // trimming.
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    const QList<QByteArray> start = lines[0].trimmed().split(' ');
    // The request line must be exactly three pieces separated by single spaces: a method token, a
    // target starting with "/", and an HTTP/1.x version.
    if (start.size() != 3 || !isToken(start[0]) || !start[1].startsWith('/') ||
        !start[2].startsWith("HTTP/1."))
        return fail(400, "Bad Request");
    m_request.method = start[0];
    m_request.target = start[1];
    const qsizetype query = m_request.target.indexOf('?');
    m_request.path = query < 0 ? m_request.target : m_request.target.left(query);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.left(colon))) return fail(400, "Bad Request");
        m_request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    // Any Transfer-Encoding is refused, since the body's length must come from Content-Length.
    if (!m_request.header("Transfer-Encoding").isEmpty()) return fail(411, "Length Required");
    int lengths = 0;
    for (const auto& [key, value] : m_request.headers)
        if (key.compare("Content-Length", Qt::CaseInsensitive) == 0) ++lengths;
    // Two Content-Length headers are refused even when they agree.
    if (lengths > 1) return fail(400, "Bad Request");
    const QByteArray lengthText = m_request.header("Content-Length");
    if (lengthText.isEmpty()) {
        m_bodyLength = 0;
    } else {
        bool ok = false;
        const qlonglong length = lengthText.toLongLong(&ok);
        // toLongLong accepts a leading "+", so it is refused separately, as is a negative or
        // non-numeric length.
        if (!ok || length < 0 || lengthText.startsWith('+')) return fail(400, "Bad Request");
        // The body limit is asked with the head read so far, so it may depend on the method, path
        // or headers. The body is still empty at this point.
        if (length > m_limits.maxBodyBytes(m_request)) return fail(413, "Content Too Large");
        m_bodyLength = static_cast<qsizetype>(length);
    }
    // Only a request with a body is answered with 100 Continue.
    m_continueAsked =
        m_bodyLength > 0 && m_request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0;
    return State::NeedMore;
}

bool HttpRequestReader::takeContinueRequest() {
    // Cleared on every call, so it is true at most once, and never after the request has completed
    // or failed.
    const bool asked = m_continueAsked && m_state == State::NeedMore;
    m_continueAsked = false;
    return asked;
}

QByteArray httpResponse(int status, const QByteArray& reason, const QByteArray& contentType,
                        const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + printable(reason) + "\r\n";
    if (!contentType.isEmpty()) out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n";
    out += "X-Content-Type-Options: nosniff\r\n";
    for (const auto& [key, value] : headers)
        out += key + ": " + printable(value) + "\r\n";
    out += "\r\n";
    return out + body;
}

QByteArray standardReason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    // Any status not listed gets "Unknown".
    default:
        return "Unknown";
    }
}
