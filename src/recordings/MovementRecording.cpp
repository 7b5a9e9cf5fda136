// The movement recording and movement files.
#include "recordings/MovementRecording.h"

#include "shell/Exception.h"
#include "shell/RegularFile.h"

#include <QSaveFile>

#include <algorithm>
#include <utility>

namespace {
constexpr uint8_t kLeftByte = 37;
constexpr uint8_t kUpByte = 38;
constexpr uint8_t kRightByte = 39;
constexpr uint8_t kDownByte = 40;
constexpr uint8_t kFinishByte = 67;
} // namespace

uint8_t movementByte(GameKey key) {
    switch (key) {
    case GameKey::Left:
        return kLeftByte;
    case GameKey::Up:
        return kUpByte;
    case GameKey::Right:
        return kRightByte;
    case GameKey::Down:
        return kDownByte;
    case GameKey::Finish:
        return kFinishByte;
    }
    return 0;
}

std::optional<GameKey> keyFromMovementByte(uint8_t byte) {
    switch (byte) {
    case kLeftByte:
        return GameKey::Left;
    case kUpByte:
        return GameKey::Up;
    case kRightByte:
        return GameKey::Right;
    case kDownByte:
        return GameKey::Down;
    case kFinishByte:
        return GameKey::Finish;
    default:
        return std::nullopt;
    }
}

MovementRecording::MovementRecording(QByteArray bytes) : m_data(std::move(bytes)) {}

void MovementRecording::seek(qint64 position) {
    m_position = std::clamp<qint64>(position, 0, m_data.size());
}

void MovementRecording::write(uint8_t byte) {
    if (m_position < m_data.size())
        m_data[m_position] = static_cast<char>(byte);
    else
        m_data.append(static_cast<char>(byte));
    ++m_position;
}

void MovementRecording::truncate(qint64 size) {
    if (size < 0 || size >= m_data.size()) return;
    m_data.truncate(size);
    if (m_position > size) m_position = size;
}

bool MovementRecording::read(uint8_t& byte) {
    if (atEnd()) return false;
    byte = static_cast<uint8_t>(m_data.at(m_position++));
    return true;
}

void MovementRecording::saveToFile(const QString& path) const {
    QSaveFile file(path);
    // A player may own a movement file in a folder they cannot write (one shared with them, say);
    // the new file cannot be made beside it there, so the file itself is written.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    if (file.write(m_data) != m_data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason));
    }
    // Unless the file is written in place, the new content replaces the old file only here, once
    // every byte has reached the disk.
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

MovementRecording MovementRecording::loadFromFile(const QString& path) {
    return MovementRecording(readRegularFile(path, kMaxFileSize));
}
