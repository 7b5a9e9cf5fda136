// Form bodies: percent decoding of url-encoded fields and the parts of multipart form data.
#include "server/FormData.h"

#include "shell/Exception.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "+" becomes a blank and "%XY" becomes the byte 16*X+Y: "%2B" gives 2*16+11 = 43, a "+". Any
// other byte is copied as it is.
QByteArray percentDecoded(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // A "%" followed by fewer than two characters, or by a character that is not a hex
            // digit, reads as -1 and is refused.
            const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                throw Exception(QStringLiteral("The form holds a broken percent escape."));
            out += static_cast<char>(high * 16 + low);
            // Together with the loop's ++i, this steps past all three characters of the escape.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The value of parameter `name` in a header value such as `form-data; name="level"`.
QByteArray headerParameter(const QByteArray& value, const QByteArray& name) {
    // The first parameter whose name matches in any case wins. Surrounding quotes are stripped
    // only when both are present, and no escapes inside them are undone.
    for (const QByteArray& piece : value.split(';')) {
        const QByteArray item = piece.trimmed();
        const qsizetype equals = item.indexOf('=');
        if (equals < 0 || item.left(equals).trimmed().compare(name, Qt::CaseInsensitive) != 0) continue;
        QByteArray text = item.mid(equals + 1).trimmed();
        if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
            text = text.mid(1, text.size() - 2);
        return text;
    }
    return {};
}

} // namespace

QList<QPair<QByteArray, QByteArray>> parseUrlEncodedForm(const QByteArray& body) {
    QList<QPair<QByteArray, QByteArray>> fields;
    for (const QByteArray& pair : body.split('&')) {
        // Empty pieces, as in "a=1&&b=2" or after a trailing "&", give no field. A piece without
        // "=" is a name with an empty value.
        if (pair.isEmpty()) continue;
        const qsizetype equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        fields.append({percentDecoded(name), percentDecoded(value)});
    }
    return fields;
}

QByteArray multipartBoundary(const QByteArray& contentType) {
    const qsizetype semicolon = contentType.indexOf(';');
    // The type must have a parameter list after ";", so a bare "multipart/form-data" yields no
    // boundary.
    if (semicolon < 0 ||
        contentType.left(semicolon).trimmed().compare("multipart/form-data", Qt::CaseInsensitive) != 0)
        return {};
    const QByteArray boundary = headerParameter(contentType.mid(semicolon + 1), "boundary");
    // A boundary is at most 70 characters long.
    return boundary.size() <= 70 ? boundary : QByteArray();
}

QList<FormPart> parseMultipart(const QByteArray& body, const QByteArray& boundary, int maxParts) {
    const auto broken = [] {
        return Exception(QStringLiteral("The upload is not well-formed multipart form data."));
    };
    // An empty boundary is what multipartBoundary returns for a missing or overlong one, and it
    // makes the body unreadable.
    if (boundary.isEmpty()) throw broken();
    const QByteArray delimiter = "--" + boundary;
    if (!body.startsWith(delimiter)) throw broken();
    QList<FormPart> parts;
    qsizetype position = delimiter.size();
    for (;;) {
        // After each delimiter, "--" closes the body and CR LF opens another part. Anything else
        // is refused.
        if (body.mid(position, 2) == "--") return parts;
        if (body.mid(position, 2) != "\r\n") throw broken();
        position += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", position);
        if (headEnd < 0) throw broken();
        // A part's data runs up to the CR LF before the next delimiter. That CR LF belongs to the
        // delimiter, not to the data.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd + 4);
        if (next < 0) throw broken();
        // Checked only once a part is known to be whole, so exactly maxParts parts are accepted
        // and one more throws.
        if (parts.size() >= maxParts) throw Exception(QStringLiteral("The upload holds too many parts."));
        FormPart part;
        // Head lines are split on LF and trimmed, which drops their CR. A part needs at least one
        // header, since an empty head gives one empty line with no colon.
        for (const QByteArray& line : body.mid(position, headEnd - position).split('\n')) {
            const QByteArray text = line.trimmed();
            const qsizetype colon = text.indexOf(':');
            if (colon <= 0) throw broken();
            const QByteArray key = text.left(colon).trimmed();
            const QByteArray value = text.mid(colon + 1).trimmed();
            if (key.compare("Content-Disposition", Qt::CaseInsensitive) == 0) {
                part.name = headerParameter(value, "name");
                part.fileName = headerParameter(value, "filename");
            } else if (key.compare("Content-Type", Qt::CaseInsensitive) == 0) {
                part.contentType = value;
            }
        }
        part.data = body.mid(headEnd + 4, next - headEnd - 4);
        parts.append(part);
        // Moves past CR LF and the delimiter, to where "--" or the next CR LF is expected.
        position = next + 2 + delimiter.size();
    }
}
