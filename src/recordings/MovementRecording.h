// The movement recording: one byte per accepted key, a position shared by writing and replay,
// and movement files (the recording's bytes and nothing else).
#pragma once

#include "board/MoveRules.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// A movement file holds one byte per key: the keyboard codes 37 to 40 of the arrow keys (left,
// up, right, down) and 67 of C. Files made by every version of the game use these codes.
uint8_t movementByte(GameKey key);
// The key a byte of a movement file stands for; none for any other byte, which a replay skips.
std::optional<GameKey> keyFromMovementByte(uint8_t byte);

class MovementRecording {
  public:
    MovementRecording() = default;
    // A recording holding bytes, with its position at the first byte.
    explicit MovementRecording(QByteArray bytes);

    qint64 size() const { return m_data.size(); }
    qint64 position() const { return m_position; }
    bool atEnd() const { return m_position >= m_data.size(); }
    // The bytes from the first to the last, whatever the position. The copy shares the memory
    // until one side changes, so handing it to another thread is cheap and safe.
    const QByteArray& bytes() const { return m_data; }

    // Moves the position; it stays between the first byte and the end.
    void seek(qint64 position);
    // Writes one byte at the position and moves past it: inside the recording the byte there is
    // replaced, at the end the recording grows.
    void write(uint8_t byte);
    // Keeps the first `size` bytes and drops the rest; a position past the new end moves to it.
    void truncate(qint64 size);
    // Reads the byte at the position and moves past it; false at the end.
    bool read(uint8_t& byte);

    // The largest movement file that is read: far above any real recording (a byte per key), and
    // small enough that a hostile file cannot take the game's memory.
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

    // Writes every byte, whatever the position, to a new file beside path that then replaces
    // path, so a failed write never leaves a half-written movement file. When the folder cannot
    // be written but the file itself can, the file is written in place instead; only then may a
    // failed write leave it cut short. Throws Exception with the system's reason.
    void saveToFile(const QString& path) const;
    // Reads a whole movement file into a new recording positioned at its first byte. Any byte
    // value is kept as it is. Throws Exception with the system's reason, and one naming the file
    // when it is no ordinary file (a folder, a pipe, a device) or larger than kMaxFileSize.
    static MovementRecording loadFromFile(const QString& path);

  private:
    QByteArray m_data;
    qint64 m_position = 0;
};
