// Loading, decoding and playing in-memory sound effects.
#include "audio/SoundBuffer.h"

#include "audio/AudioSystem.h"
#include "shell/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TSoundBuffer::LoadFromFile(const QString& path) {
    QFileInfo info(path);
    QFile file(path);
    QString reason;
    if (info.isDir())
        reason = QStringLiteral("Is a directory");
    else if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    QByteArray bytes;
    if (reason.isEmpty()) {
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) reason = file.errorString();
    }
    if (!reason.isEmpty())
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(info.absoluteFilePath()), reason));
    FBytes = std::move(bytes);
    FChunk.reset();
    decode();
}

void TSoundBuffer::LoadSound(const QString& path) {
    if (QFileInfo::exists(path)) LoadFromFile(path);
}

void TSoundBuffer::Clear() {
    FBytes.clear();
    FChunk.reset();
    FGeneration = 0;
}

void TSoundBuffer::decode() const {
    AudioSystem& audio = AudioSystem::instance();
    FChunk = FBytes.isEmpty() ? nullptr : audio.decode(FBytes);
    FGeneration = audio.generation();
}

void TSoundBuffer::Play() const {
    AudioSystem& audio = AudioSystem::instance();
    audio.start();
    // Decoding happens at load time; it is repeated here only when the sound device was reopened
    // since then, because a chunk is laid out for the device it was decoded for.
    if (!FBytes.isEmpty() && FGeneration != audio.generation()) decode();
    audio.playEffect(FBytes.isEmpty() ? nullptr : FChunk);
}

void stopAllSounds() {
    AudioSystem& audio = AudioSystem::instance();
    if (audio.isStarted()) audio.stopEffects();
}
