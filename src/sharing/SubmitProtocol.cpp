// The submission protocol as pure functions: texts to bytes, the form body, the reply and the result texts.
#include "sharing/SubmitProtocol.h"

#include <array>

namespace {

// Windows-1252 at 0x80..0x9F; the five bytes that set leaves open keep the control character of
// the same number, as Windows itself reads them.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Maps one code point to its protocol byte. ASCII and U+00A0..U+00FF become the byte of the same
// number. A character found in the table becomes 0x80 plus its index, so index 3 gives 0x83.
// Anything else, including every code point above U+FFFF, becomes '?'. For example, U+00E9 gives
// 0xE9.
char byteFor(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == code) return static_cast<char>(0x80 + i);
    return '?';
}

// Only byte values 1 through 32, the control bytes and the space, count. A zero byte, byte 127 and
// every byte above it count as field text.
bool isBlankOrControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

// Both failure texts share this opening and closing. Each puts its own blanks between the two, and
// the error's message follows the closing line breaks.
const char* const kLeadIn = "\r\n\r\nPlease check that";
const char* const kLeadOut = "your Internet/Local Network connection is functioning correctly.\r\n\r\n";

} // namespace

// Works code point by code point through toUcs4, so a surrogate pair yields a single '?' and not
// two. The reservation is exact for text without pairs.
QByteArray toProtocolBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t code : text.toUcs4())
        bytes += byteFor(code);
    return bytes;
}

// Every byte gives exactly one character and no byte is refused. Bytes 0x80..0x9F are read through
// the table and every other byte as the character of the same number, so bytes made by
// toProtocolBytes read back unchanged.
QString fromProtocolBytes(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

// The choice is made once for the whole line, so every field of one line is read the same way.
// Fields are split only at ASCII bytes, which never fall inside a UTF-8 sequence, so each field of
// a valid line is valid UTF-8 too.
QString fromReplyText(const QByteArray& line, const QByteArray& bytes) {
    return line.isValidUtf8() ? QString::fromUtf8(bytes) : fromProtocolBytes(bytes);
}

// For example, the nick "a&b c" gives a%26b%20c: '&' is in the escaped set and the space, 32, is
// below 33. A '?' left by toProtocolBytes passes unchanged.
QByteArray encodeFormValue(const QByteArray& bytes) {
    static const QByteArray kEscaped("*#%<>[]&=+;");
    static const char* const kHex = "0123456789ABCDEF";
    QByteArray out;
    // Three bytes per input byte is the worst case, reached when every byte is escaped.
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 33 && b <= 128 && !kEscaped.contains(c)) {
            out += c;
        } else {
            // High nibble first, then low: byte 0xE9 gives %E9.
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

// The field names and their order are fixed. Each value is turned into protocol bytes before it is
// encoded, so a character the set cannot hold arrives as a plain '?'.
QByteArray formBody(const QString& levelText, const QString& movesText, const QString& nick,
                    const QString& email) {
    return "level=" + encodeFormValue(toProtocolBytes(levelText)) +
           "&moves=" + encodeFormValue(toProtocolBytes(movesText)) +
           "&nick=" + encodeFormValue(toProtocolBytes(nick)) +
           "&email=" + encodeFormValue(toProtocolBytes(email));
}

// Unlike the form, the level goes in as raw protocol bytes with no percent encoding, and the
// movements go in as they are. The body ends with --boundary-- and CRLF.
QByteArray uploadBody(const QByteArray& boundary, const QString& levelText, const QByteArray& fileName,
                      const QByteArray& movements) {
    const QByteArray delimiter = "--" + boundary + "\r\n";
    return delimiter + "Content-Disposition: form-data; name=\"level\"\r\n\r\n" + toProtocolBytes(levelText) +
           "\r\n" + delimiter + "Content-Disposition: form-data; name=\"userfile\"; filename=\"" + fileName +
           "\"\r\nContent-Type: text/xml\r\n\r\n" + movements + "\r\n--" + boundary + "--\r\n";
}

std::optional<QByteArray> firstReplyLine(const QByteArray& reply) {
    qsizetype end = reply.indexOf('\0');
    const QByteArray text = end < 0 ? reply : reply.left(end);
    if (text.isEmpty()) return std::nullopt;
    end = 0;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    return text.left(end);
}

// For example, ` "a, b",c ,` gives three fields: "a, b", "c" and an empty one from the final
// comma. Because a blank ends an unquoted field, "a b" gives two fields with no comma between
// them.
QList<QByteArray> splitCommaText(const QByteArray& line) {
    QList<QByteArray> fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isBlankOrControl(line[i]))
            ++i;
    };

    skipBlanks();
    while (i < n) {
        QByteArray field;
        if (line[i] == '"') {
            ++i;
            for (;;) {
                const qsizetype quote = line.indexOf('"', i);
                if (quote < 0) {
                    // No closing quote: the field takes the rest of the line.
                    field += line.mid(i);
                    i = n;
                    break;
                }
                field += line.mid(i, quote - i);
                if (quote + 1 < n && line[quote + 1] == '"') {
                    field += '"';
                    i = quote + 2;
                } else {
                    // After a closing quote, the loop goes on at the next byte. So `"ab"cd` gives
                    // two fields, "ab" and "cd".
                    i = quote + 1;
                    break;
                }
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isBlankOrControl(line[i]) && line[i] != ',')
                ++i;
            field = line.mid(start, i - start);
        }
        fields += field;

        skipBlanks();
        if (i < n && line[i] == ',') {
            // Only a comma that is the very last byte adds the empty field. "a, " gives just "a",
            // because the blanks after the comma run the loop to its end.
            if (i == n - 1) fields += QByteArray();
            ++i;
            skipBlanks();
        }
    }
    return fields;
}

SubmitReply parseSubmitReply(const QByteArray& reply) {
    SubmitReply result;
    const std::optional<QByteArray> line = firstReplyLine(reply);
    if (!line) return result;
    const QList<QByteArray> fields = splitCommaText(*line);
    // The second field must be exactly "1". Blanks around it are already skipped by the splitter,
    // but "01" or "1.0" is refused.
    if (fields.size() != 3 || fields[1] != "1") return result;
    result.accepted = true;
    result.resultText = fromReplyText(*line, fields[0]);
    // The address is read as it always was, so the upload request it leads to stays the same.
    result.uploadAddress = fromProtocolBytes(fields[2]);
    return result;
}

// The result starts with a number and '|', followed by the fixed text and then the message.
QString failedSendText(const QString& message) {
    return QStringLiteral("11000|Failed Send File!") + QLatin1String(kLeadIn) + u' ' +
           QLatin1String(kLeadOut) + message;
}

QString failedSendingFileText(const QString& message) {
    // This text has two blanks after "that"; the form post's text has one.
    return QStringLiteral("12000|Failed Sending File!") + QLatin1String(kLeadIn) + QStringLiteral("  ") +
           QLatin1String(kLeadOut) + message;
}

bool isWebAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
