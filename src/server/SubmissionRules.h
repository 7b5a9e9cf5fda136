// The rules a submission must pass: the form's fields, the upload token and the replay of the recording.
#pragma once

#include "shell/Exception.h"

#include <QByteArray>
#include <QString>

inline constexpr int kFirstSharedLevel = 1;
inline constexpr int kLastSharedLevel = 21;
inline constexpr int kMaxNickLength = 64;
inline constexpr int kMaxEmailLength = 128;
// The game writes at most six digits of moves.
inline constexpr int kMaxMoveCount = 999999;

// A submission the server does not take. The text is for the player and the log; the reason is a
// short fixed name under which refusals are counted.
class Refusal : public Exception {
  public:
    Refusal(QString reason, QString text) : Exception(std::move(text)), m_reason(std::move(reason)) {}
    const QString& reason() const noexcept { return m_reason; }

  private:
    QString m_reason;
};

// The fields of the submission form, read and checked.
struct SubmissionForm {
    int level = 0;
    int moves = 0;
    QString nick;
    QString email;
};

// Reads the game's form body (level, moves, nick, email; Windows-1252 bytes) and checks every field.
// Throws Refusal with the first thing wrong.
SubmissionForm readSubmissionForm(const QByteArray& body);

// A new upload token: 128 bits from the system's random source, as 32 hexadecimal digits.
QString newUploadToken();
// True for text that has the shape of a token, so anything else is refused before storage sees it.
bool looksLikeUploadToken(const QString& text);

// What replaying a recording on a level did.
struct ReplayOutcome {
    bool completed = false;     // the level counted as complete
    bool finishedWithC = false; // ... because of the finish key, not the crates
    bool beyondLimit = false;   // the replay stopped when the moves went past the limit
    int moves = 0;
    int pushes = 0;
    QByteArray usedKeys; // the recording up to the key that completed the level
};

// Replays recording on the game's level map in dataDirectory (ending in "/") through the game's own
// session, stopping where the level completes, as the game and the level checker do, or once more
// than maxMoves moves have been made. Throws Exception when the map cannot be read.
ReplayOutcome replayOnLevel(const QString& dataDirectory, int level, const QByteArray& recording,
                            int maxMoves = kMaxMoveCount);

// Throws Refusal unless the outcome solves the level by moves in exactly `moves` moves.
void requireSolution(const ReplayOutcome& outcome, int level, int moves);
