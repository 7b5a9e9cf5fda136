// Loading, decoding and playing in-memory sound effects.
#include "audio/SoundBuffer.h"

#include "audio/AudioSystem.h"
#include "shell/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void SoundBuffer::loadFromFile(const QString& path) {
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
    m_bytes = std::move(bytes);
    m_chunk.reset();
    decode();
}

void SoundBuffer::loadSound(const QString& path) {
    // A folder, a pipe or a device in the sound's place is no sound either; reading one would
    // fail, or never end, at every level start.
    const QFileInfo info(path);
    if (info.isFile() && info.isReadable()) loadFromFile(path);
}

void SoundBuffer::clear() {
    m_bytes.clear();
    m_chunk.reset();
    m_generation = 0;
}

void SoundBuffer::decode() const {
    AudioSystem& audio = AudioSystem::instance();
    m_chunk = m_bytes.isEmpty() ? nullptr : audio.decode(m_bytes);
    m_generation = audio.generation();
}

void SoundBuffer::play() const {
    AudioSystem& audio = AudioSystem::instance();
    audio.start();
    // Decoding happens at load time; it is repeated here only when the sound device was reopened
    // since then, because a chunk is laid out for the device it was decoded for.
    if (!m_bytes.isEmpty() && m_generation != audio.generation()) decode();
    audio.playEffect(m_bytes.isEmpty() ? nullptr : m_chunk);
}

void stopAllSounds() {
    AudioSystem& audio = AudioSystem::instance();
    if (audio.isStarted()) audio.stopEffects();
}
