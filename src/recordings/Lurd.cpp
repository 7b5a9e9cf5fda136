// Solutions in the community's letters: to and from the game's movement bytes.
#include "recordings/Lurd.h"

#include "recordings/MovementRecording.h"
#include "shell/Exception.h"

namespace {

std::optional<GameKey> keyOfLetter(QChar letter) {
    // Lower-casing first makes "L" and "l" the same key. Case matters only when letters are
    // written, not when they are read.
    switch (letter.toLower().unicode()) {
    case u'l':
        return GameKey::Left;
    case u'u':
        return GameKey::Up;
    case u'r':
        return GameKey::Right;
    case u'd':
        return GameKey::Down;
    default:
        return std::nullopt;
    }
}

} // namespace

QByteArray movementFromLurd(QStringView lurd) {
    QByteArray bytes;
    // Digits collect into repeat, and the next letter uses it: "12d" makes repeat 1, then 12, then
    // twelve down bytes.
    qint64 repeat = 0;
    for (const QChar c : lurd) {
        if (c.isSpace()) continue;
        if (c >= u'0' && c <= u'9') {
            repeat = repeat * 10 + (c.unicode() - u'0');
            // Checked at every digit, so repeat stays near the file limit and the next multiply by
            // ten cannot overflow.
            if (repeat > MovementRecording::kMaxFileSize)
                throw Exception(QStringLiteral("The solution has more moves than a movement file may hold."));
            continue;
        }
        const std::optional<GameKey> key = keyOfLetter(c);
        if (!key)
            throw Exception(
                QStringLiteral("\"%1\" is no move: a solution is written with the letters l, u, r "
                               "and d, in capitals for pushes.")
                    .arg(c));
        // No number, or the number 0, means one move: "0r" writes a single right byte.
        const qint64 count = repeat > 0 ? repeat : 1;
        if (bytes.size() + count > MovementRecording::kMaxFileSize)
            throw Exception(QStringLiteral("The solution has more moves than a movement file may hold."));
        bytes.append(static_cast<qsizetype>(count), static_cast<char>(movementByte(*key)));
        repeat = 0;
    }
    // A trailing number such as "rr3" has nothing to repeat and is refused.
    if (repeat > 0) throw Exception(QStringLiteral("The solution ends with a number and no move after it."));
    return bytes;
}

std::optional<QByteArray> tryMovementFromLurd(QStringView text) {
    try {
        QByteArray bytes = movementFromLurd(text);
        // Text with no moves at all, such as only blanks, is not taken as a solution.
        if (bytes.isEmpty()) return std::nullopt;
        return bytes;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

QString lurdFromMovement(const LevelState& start, const QByteArray& bytes) {
    LevelState state = start;
    QString letters;
    letters.reserve(bytes.size());
    for (const char byte : bytes) {
        const std::optional<GameKey> key = keyFromMovementByte(static_cast<uint8_t>(byte));
        if (!key || *key == GameKey::Finish) continue;
        const MoveResult move = state.press(*key);
        // The state moves on through press, so whether a move pushes depends on the moves before
        // it. A key the rules refuse gets no letter.
        if (!move.accepted) continue;
        // Indexing "lurd" by the key's value relies on Left, Up, Right and Down being 0 to 3, in
        // that order.
        const QChar letter = QLatin1Char("lurd"[static_cast<int>(*key)]);
        letters.append(move.pushed ? letter.toUpper() : letter);
    }
    return letters;
}
