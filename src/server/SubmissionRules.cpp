// The rules a submission must pass: form fields, token shape and the replay through the game session.
#include "server/SubmissionRules.h"

#include "levels/GameSession.h"
#include "recordings/MovementRecording.h"
#include "server/FormData.h"
#include "sharing/SubmitProtocol.h"

#include <QRandomGenerator>

#include <optional>

namespace {

bool hasControlCharacters(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

// A whole number written in digits alone, at most maxDigits of them.
std::optional<int> digitsValue(const QByteArray& text, int maxDigits) {
    if (text.isEmpty() || text.size() > maxDigits) return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return text.toInt();
}

// Field text for a log line or a refusal: short, and with no control characters.
QString shown(const QByteArray& bytes) {
    QString text = fromProtocolBytes(bytes.left(24));
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = u'?';
    return bytes.size() > 24 ? text + QStringLiteral("...") : text;
}

} // namespace

SubmissionForm readSubmissionForm(const QByteArray& body) {
    QList<QPair<QByteArray, QByteArray>> fields;
    try {
        fields = parseUrlEncodedForm(body);
    } catch (const Exception&) {
        throw Refusal(QStringLiteral("form-unreadable"),
                      QStringLiteral("The submission form could not be read."));
    }
    const auto field = [&fields](const char* name, bool required) -> QByteArray {
        std::optional<QByteArray> value;
        for (const auto& [key, text] : fields) {
            if (key != name) continue;
            if (value)
                throw Refusal(QStringLiteral("field-repeated"),
                              QStringLiteral("The form holds the field \"%1\" more than once.").arg(name));
            value = text;
        }
        if (!value && required)
            throw Refusal(QStringLiteral("field-missing"),
                          QStringLiteral("The form lacks the field \"%1\".").arg(name));
        return value.value_or(QByteArray());
    };

    SubmissionForm form;
    const QByteArray levelText = field("level", true);
    const std::optional<int> level = digitsValue(levelText, 4);
    if (!level || *level < kFirstSharedLevel || *level > kLastSharedLevel)
        throw Refusal(QStringLiteral("level-out-of-range"),
                      QStringLiteral("\"%1\" is not one of the game's levels %2 to %3.")
                          .arg(shown(levelText))
                          .arg(kFirstSharedLevel)
                          .arg(kLastSharedLevel));
    form.level = *level;

    const QByteArray movesText = field("moves", true);
    const std::optional<int> moves = digitsValue(movesText, 9);
    if (!moves || *moves < 1 || *moves > kMaxMoveCount)
        throw Refusal(QStringLiteral("moves-invalid"),
                      QStringLiteral("The move count \"%1\" is not a whole number from 1 to %2.")
                          .arg(shown(movesText))
                          .arg(kMaxMoveCount));
    form.moves = *moves;

    form.nick = fromProtocolBytes(field("nick", true)).trimmed();
    form.email = fromProtocolBytes(field("email", false)).trimmed();
    if (form.nick.isEmpty())
        throw Refusal(QStringLiteral("nick-missing"),
                      QStringLiteral("A nickname is needed to list the solution."));
    if (form.nick.size() > kMaxNickLength)
        throw Refusal(QStringLiteral("nick-too-long"),
                      QStringLiteral("The nickname is longer than %1 characters.").arg(kMaxNickLength));
    if (form.email.size() > kMaxEmailLength)
        throw Refusal(
            QStringLiteral("email-too-long"),
            QStringLiteral("The e-mail address is longer than %1 characters.").arg(kMaxEmailLength));
    if (hasControlCharacters(form.nick) || hasControlCharacters(form.email))
        throw Refusal(QStringLiteral("control-characters"),
                      QStringLiteral("The nickname or e-mail address holds control characters."));
    return form;
}

QString newUploadToken() {
    QRandomGenerator* random = QRandomGenerator::system();
    QString token;
    for (int i = 0; i < 2; ++i)
        token += QString::number(random->generate64(), 16).rightJustified(16, u'0');
    return token;
}

bool looksLikeUploadToken(const QString& text) {
    if (text.size() != 32) return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

ReplayOutcome replayOnLevel(const QString& dataDirectory, int level, const QByteArray& recording,
                            int maxMoves) {
    GameSession session(dataDirectory);
    bool completed = false;
    QObject::connect(&session, &GameSession::levelCompleted, [&completed] { completed = true; });
    session.startMapFile(session.levelMapPath(level));

    ReplayOutcome outcome;
    MovementRecording moves(recording);
    uint8_t byte = 0;
    while (moves.read(byte)) {
        const std::optional<GameKey> key = keyFromMovementByte(byte);
        if (key) session.press(*key);
        if (completed) {
            outcome.completed = true;
            outcome.finishedWithC = key == GameKey::Finish;
            // The game leaves the level here; any further keys would belong to the next one.
            break;
        }
        // Past the count that was posted the answer is known already; replaying the rest of a long
        // recording would only keep the server from its other visitors.
        if (session.state().moveCount > maxMoves) {
            outcome.beyondLimit = true;
            break;
        }
    }
    outcome.moves = session.state().moveCount;
    outcome.pushes = session.state().pushCount;
    outcome.usedKeys = recording.left(moves.position());
    return outcome;
}

void requireSolution(const ReplayOutcome& outcome, int level, int moves) {
    if (outcome.beyondLimit)
        throw Refusal(QStringLiteral("moves-mismatch"),
                      QStringLiteral("The recording goes on past the %1 moves submitted.").arg(moves));
    if (!outcome.completed)
        throw Refusal(QStringLiteral("not-solved"),
                      QStringLiteral("The recording does not solve level %1.").arg(level));
    // The finish key completes a level in the game, but it proves nothing about the moves.
    if (outcome.finishedWithC)
        throw Refusal(
            QStringLiteral("finished-with-c"),
            QStringLiteral("The recording finishes level %1 with the finish key, not by moves.").arg(level));
    if (outcome.moves != moves)
        throw Refusal(QStringLiteral("moves-mismatch"),
                      QStringLiteral("The recording solves level %1 in %2 moves, not in the %3 submitted.")
                          .arg(level)
                          .arg(outcome.moves)
                          .arg(moves));
}
