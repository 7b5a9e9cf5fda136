// IniText: reading, editing and writing an INI file line by line in the encoding it came in.
#include "shell/IniText.h"

#include <QStringDecoder>

#include <array>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. The five bytes it leaves undefined map to
// the control characters of the same number, as Windows does, so every byte reads and writes back.
const std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte));
    }
    return text;
}

// The text in Windows-1252, or nothing when it holds a character that code page lacks.
std::optional<QByteArray> toWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            bytes.append(static_cast<char>(unit));
            continue;
        }
        bool found = false;
        for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
            if (kWindows1252High[i] == unit) {
                bytes.append(static_cast<char>(0x80 + i));
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    return bytes;
}

// UTF-16 is copied unit by unit rather than through a decoder, so that even a stray surrogate
// writes back as it was read. A last odd byte holds no character and is dropped.
QString fromUtf16(QByteArrayView bytes, bool bigEndian) {
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text.append(QChar(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first)));
    }
    return text;
}

QByteArray toUtf16(const QString& text, bool bigEndian) {
    QByteArray bytes;
    bytes.reserve(2 + text.size() * 2);
    const char16_t bom = 0xFEFF;
    const auto append = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    };
    append(bom);
    for (const QChar c : text)
        append(c.unicode());
    return bytes;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimmedBlanks(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// What a line says: the text before a NUL character, which ends the line the way it ended the
// C strings the Windows INI functions read.
QStringView content(const QString& line) {
    const qsizetype nul = line.indexOf(QChar(0));
    return nul < 0 ? QStringView(line) : QStringView(line).first(nul);
}

// The name of the section a header line opens, or none when the line is no header.
std::optional<QStringView> sectionName(QStringView line) {
    line = trimmedBlanks(line);
    if (!line.startsWith(u'[')) return std::nullopt;
    const qsizetype close = line.indexOf(u']');
    if (close < 0) return std::nullopt;
    return trimmedBlanks(line.sliced(1, close - 1));
}

// The position of the "=" of a key line, or none for headers, comments and other lines.
std::optional<qsizetype> equalsOf(QStringView line) {
    const QStringView trimmed = trimmedBlanks(line);
    if (trimmed.isEmpty() || trimmed.front() == u'[' || trimmed.front() == u';' || trimmed.front() == u'#')
        return std::nullopt;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0 || trimmedBlanks(line.first(equals)).isEmpty()) return std::nullopt;
    return equals;
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString valueText(QStringView raw) {
    QStringView value = trimmedBlanks(raw);
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.sliced(1, value.size() - 2);
    return value.toString();
}

// The value as it goes into a line. A line break or NUL character would end the value early and let
// the rest read as lines of their own, so they become blanks. Blanks at either end and enclosing
// quotes would be lost on reading, so such a value is enclosed in quotes of its own.
QString lineValue(const QString& value) {
    QString text = value;
    text.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(0), u' ');
    if (text.isEmpty()) return text;
    const bool quoted = text.size() >= 2 && text.front() == u'"' && text.back() == u'"';
    if (quoted || isBlank(text.front()) || isBlank(text.back())) return u'"' + text + u'"';
    return text;
}

} // namespace

IniText IniText::fromBytes(const QByteArray& bytes) {
    IniText ini;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        ini.m_encoding = Encoding::Utf8WithBom;
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        ini.m_encoding = Encoding::Utf16LittleEndian;
        text = fromUtf16(QByteArrayView(bytes).sliced(2), false);
    } else if (bytes.startsWith("\xFE\xFF")) {
        ini.m_encoding = Encoding::Utf16BigEndian;
        text = fromUtf16(QByteArrayView(bytes).sliced(2), true);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            // A file that is not UTF-8 was written by an editor using the Windows code page; it
            // reads as that, so that its accented letters stay what the person typed.
            ini.m_encoding = Encoding::Windows1252;
            text = fromWindows1252(bytes);
        }
    }

    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        qsizetype next = end;
        if (next < text.size())
            next += text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n' ? 2 : 1;
        ini.m_lines.push_back({text.mid(start, end - start), text.mid(end, next - end)});
        start = next;
    }
    return ini;
}

QByteArray IniText::toBytes() const {
    QString text;
    for (const Line& line : m_lines)
        text += line.text + line.end;
    switch (m_encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8WithBom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LittleEndian:
        return toUtf16(text, false);
    case Encoding::Utf16BigEndian:
        return toUtf16(text, true);
    case Encoding::Windows1252:
        break;
    }
    return toWindows1252(text).value_or(text.toUtf8());
}

std::optional<IniText::KeyLine> IniText::findKey(QStringView section, QStringView key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const QStringView line = content(m_lines[i].text);
        if (const auto name = sectionName(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        const auto equals = equalsOf(line);
        if (equals && sameName(trimmedBlanks(line.first(*equals)), key)) return KeyLine{i, *equals};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniText::findSection(QStringView section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionName(content(m_lines[i].text));
        if (name && sameName(*name, section)) return i;
    }
    return std::nullopt;
}

QString IniText::newLine() const {
    for (const Line& line : m_lines)
        if (!line.end.isEmpty()) return line.end;
    return QStringLiteral("\n");
}

std::optional<QString> IniText::value(QStringView section, QStringView key) const {
    const auto found = findKey(section, key);
    if (!found) return std::nullopt;
    return valueText(content(m_lines[found->line].text).sliced(found->equals + 1));
}

void IniText::setValue(QStringView section, QStringView key, const QString& value) {
    const QString text = lineValue(value);
    if (const auto found = findKey(section, key)) {
        Line& line = m_lines[found->line];
        if (valueText(content(line.text).sliced(found->equals + 1)) == valueText(text)) return;
        // The key keeps its spelling and the blanks after "=" the person put there.
        qsizetype valueStart = found->equals + 1;
        while (valueStart < line.text.size() && isBlank(line.text[valueStart]))
            ++valueStart;
        line.text = line.text.first(valueStart) + text;
        return;
    }

    const QString lineBreak = newLine();
    const Line keyLine{key.toString() + u'=' + text, lineBreak};
    if (const auto header = findSection(section)) {
        std::size_t last = *header;
        for (std::size_t i = *header + 1; i < m_lines.size(); ++i) {
            const QStringView line = content(m_lines[i].text);
            if (sectionName(line)) break;
            if (equalsOf(line)) last = i;
        }
        if (m_lines[last].end.isEmpty()) m_lines[last].end = lineBreak;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(last + 1), keyLine);
        return;
    }

    if (!m_lines.empty()) {
        if (m_lines.back().end.isEmpty()) m_lines.back().end = lineBreak;
        // A blank line sets the new section apart from what the file held before.
        if (!trimmedBlanks(m_lines.back().text).isEmpty()) m_lines.push_back({QString(), lineBreak});
    }
    m_lines.push_back({u'[' + section.toString() + u']', lineBreak});
    m_lines.push_back(keyLine);
}
