// IniText: the lines of an INI file as a person wrote them, with its encoding, read and edited key by key.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// An INI file kept line by line, so that saving it changes nothing but the values that were set.
// It reads the way the Windows INI functions did: sections and keys ignore case, the first of
// duplicate keys wins, blanks around a value and one pair of enclosing double quotes are removed,
// and a NUL character ends its line.
class IniText {
  public:
    // How the file's text is stored. Files with a byte-order mark are UTF-8 or UTF-16; a file
    // without one is UTF-8 when all of it is valid UTF-8, and Windows-1252 otherwise.
    enum class Encoding { Utf8, Utf8WithBom, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

    // An empty file, stored as UTF-8 without a byte-order mark.
    IniText() = default;
    static IniText fromBytes(const QByteArray& bytes);

    // The file's bytes in the encoding it was read in, byte-order mark included. A Windows-1252
    // file whose new values hold characters that code page lacks is stored as UTF-8 instead, since
    // dropping the player's characters would be worse than changing the encoding.
    QByteArray toBytes() const;
    Encoding encoding() const { return m_encoding; }

    // The value of the first line of key within a section called section (a name that appears twice
    // counts as one section); none when no such line exists.
    std::optional<QString> value(QStringView section, QStringView key) const;
    // Replaces the value of that first line, leaving the line untouched when it already reads as
    // value. A missing key is added after the last key of the section; a missing section is added
    // at the end of the file.
    void setValue(QStringView section, QStringView key, const QString& value);

  private:
    struct Line {
        QString text;
        // The line break that ended the line as it was read: "\n", "\r\n", "\r" or none at the end.
        QString end;
    };
    // Where the first line of a key lies: the line and the position of its "=".
    struct KeyLine {
        std::size_t line;
        qsizetype equals;
    };

    std::optional<KeyLine> findKey(QStringView section, QStringView key) const;
    std::optional<std::size_t> findSection(QStringView section) const;
    QString newLine() const;

    std::vector<Line> m_lines;
    Encoding m_encoding = Encoding::Utf8;
};
