// The movement recording and movement files.
#include "recordings/MovementRecording.h"

#include "shell/Errors.h"

#include <QFile>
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
    case GameKey::Left: return kLeftByte;
    case GameKey::Up: return kUpByte;
    case GameKey::Right: return kRightByte;
    case GameKey::Down: return kDownByte;
    case GameKey::Finish: return kFinishByte;
    }
    return 0;
}

std::optional<GameKey> keyFromMovementByte(uint8_t byte) {
    switch (byte) {
    case kLeftByte: return GameKey::Left;
    case kUpByte: return GameKey::Up;
    case kRightByte: return GameKey::Right;
    case kDownByte: return GameKey::Down;
    case kFinishByte: return GameKey::Finish;
    default: return std::nullopt;
    }
}

TMovementRecording::TMovementRecording(QByteArray bytes) : FData(std::move(bytes)) {}

void TMovementRecording::Seek(qint64 position) {
    FPosition = std::clamp<qint64>(position, 0, FData.size());
}

void TMovementRecording::Write(uint8_t byte) {
    if (FPosition < FData.size())
        FData[FPosition] = static_cast<char>(byte);
    else
        FData.append(static_cast<char>(byte));
    ++FPosition;
}

bool TMovementRecording::Read(uint8_t& byte) {
    if (AtEnd()) return false;
    byte = static_cast<uint8_t>(FData.at(FPosition++));
    return true;
}

void TMovementRecording::SaveToFile(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    if (file.write(FData) != FData.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason));
    }
    // The new content replaces the old file only here, once every byte has reached the disk.
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

TMovementRecording TMovementRecording::LoadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return TMovementRecording(std::move(bytes));
}
