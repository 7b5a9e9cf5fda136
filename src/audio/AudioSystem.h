// The game's one connection to the sound device: effects channel, music synthesiser, start and shutdown.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <memory>

struct Mix_Chunk;
class MusicEngine;

// Opens the sound device once, on first use, and closes it at exit or on request. When no device can
// be opened it falls back to SDL's dummy driver, and when even that fails the game runs without
// audio: every operation stays safe and simply makes no sound. All methods run on the GUI thread.
class AudioSystem {
  public:
    static AudioSystem& instance();

    // Opens the device if it is not open yet. Safe to call any number of times.
    void start();
    // Closes the device. Effects stop, an open music piece is closed, and decoded sounds are
    // decoded again on their next use. The next start() reads the audio environment afresh.
    void shutdown();

    bool isStarted() const { return m_started; }
    // True when sound goes to a device (a real one, the dummy or the disk driver).
    bool hasDevice() const { return m_hasDevice; }
    // Changes each time the device is opened, so decoded sounds can tell they belong to an old one.
    uint64_t generation() const { return m_generation; }
    int sampleRate() const { return m_sampleRate; }

    // Decodes a WAV image into the device's format; nothing (an empty pointer) when the data cannot be
    // played or there is no device. Starts the device if needed.
    std::shared_ptr<Mix_Chunk> decode(const QByteArray& wav);
    // Plays a decoded effect on the one effects channel, cutting off the effect sounding there. An
    // empty pointer silences the channel. The channel keeps the chunk alive while it may sound.
    void playEffect(std::shared_ptr<Mix_Chunk> chunk);
    // Silences every effect.
    void stopEffects();

    // The music synthesiser and sequencer; created by start(), gone after shutdown().
    MusicEngine* music() const { return m_music.get(); }

    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

  private:
    AudioSystem() = default;
    bool openDevice();

    bool m_started = false;
    bool m_hasDevice = false;
    bool m_sdlStarted = false;
    uint64_t m_generation = 0;
    int m_sampleRate = 44100;
    std::shared_ptr<Mix_Chunk> m_sounding; // the chunk last given to the effects channel
    std::unique_ptr<MusicEngine> m_music;
};
