// The submission protocol as pure functions: texts to bytes, the form body, the reply and the result texts.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The built-in address of the submission form.
inline constexpr const char* kBuiltInSubmitUrl = "http://www.velmorant.example/cratewright/submit.php";

// The result text of a reply that accepts nothing.
inline constexpr const char* kNoResults = "No Results";

// The texts travel as single bytes in the Windows-1252 character set, the one the protocol's
// servers have always read. A character that set cannot hold is sent as "?".
QByteArray toProtocolBytes(const QString& text);
QString fromProtocolBytes(const QByteArray& bytes);
// Text of a reply line, bytes being a part of line. Many servers now write UTF-8: a line that is
// valid UTF-8 is read as UTF-8, any other as Windows-1252. Plain ASCII reads the same either way.
QString fromReplyText(const QByteArray& line, const QByteArray& bytes);

// One form value, byte by byte: bytes 33..128 pass unchanged except * # % < > [ ] and the four
// separators & = + ; of a form; every other byte becomes "%" and two upper-case hexadecimal digits.
// The separators are encoded so that a nick or an e-mail address can never add or replace a field.
QByteArray encodeFormValue(const QByteArray& bytes);

// The body of the submission form: level=...&moves=...&nick=...&email=... with every value encoded.
QByteArray formBody(const QString& levelText, const QString& movesText, const QString& nick,
                    const QString& email);

// The body of the upload, multipart form data around boundary: the level as the field "level", then
// the movements as the file "userfile" named fileName (already safe inside a quoted parameter) with
// the type text/xml.
QByteArray uploadBody(const QByteArray& boundary, const QString& levelText, const QByteArray& fileName,
                      const QByteArray& movements);

// The first line of a reply: the text up to its first zero byte, then up to its first CR or LF.
// No value when the text holds no line at all (it is empty, or a zero byte comes first).
std::optional<QByteArray> firstReplyLine(const QByteArray& reply);

// Splits a line as comma text: blanks and control bytes around fields are passed over, a field
// in double quotes may hold commas and blanks ("" inside stands for one quote), an unquoted
// field ends at a comma or at a blank, and a comma at the very end adds one empty field.
QList<QByteArray> splitCommaText(const QByteArray& line);

// What the reply to the submission form says.
struct SubmitReply {
    bool accepted = false; // exactly three fields, the second exactly "1"
    QString resultText;    // field 1: the text for the player, read by fromReplyText
    QString uploadAddress; // field 3: where the movements go
};
SubmitReply parseSubmitReply(const QByteArray& reply);

// The failure texts, numbered for the help: the first for a failed form post or temporary file,
// the second for a failed upload. The error's own message follows the fixed text.
QString failedSendText(const QString& message);
QString failedSendingFileText(const QString& message);

// True for an address the game may post to: a valid http or https address with a host.
bool isWebAddress(const QUrl& url);
