// A sound effect held in memory: the WAV file's bytes exactly as read, and the sound decoded from them.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

struct Mix_Chunk;

// The buffer of one effect (the worker's step, a crate's push, the level-finished sound). It holds the whole
// file, header included, and decodes it when it is loaded, so that playing only starts the sound.
// A buffer of size 0 means the effect is absent. Releasing or reloading a buffer while its effect
// sounds is safe: the effects channel keeps the decoded sound alive until it is replaced.
class SoundBuffer {
  public:
    int64_t size() const { return m_bytes.size(); }
    const QByteArray& bytes() const { return m_bytes; }

    // Replaces the content with the whole file. When the file cannot be read, raises Exception with
    // a text naming the full path and the system's reason, and keeps the previous content.
    void loadFromFile(const QString& path);
    // Loads the file when it is a readable ordinary file. Anything else counts as a missing sound
    // (no file, a folder, a pipe, a device, a file the player may not read): it changes nothing
    // and reports nothing.
    void loadSound(const QString& path);
    void clear();

    // Plays the effect at once and returns without waiting, cutting off any effect that sounds.
    // Data that cannot be played, and an empty buffer, give silence.
    void play() const;

  private:
    void decode() const;

    QByteArray m_bytes;
    mutable std::shared_ptr<Mix_Chunk> m_chunk;
    mutable uint64_t m_generation = 0; // the sound device the chunk was decoded for
};

// Silences every effect that is sounding.
void stopAllSounds();
