// Opening and closing the sound device, and the single effects channel.
#include "audio/AudioSystem.h"

#include "audio/MusicEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
// 1024 frames is about 23 ms at 44.1 kHz: short enough that a step sounds with the key press.
constexpr int kBufferFrames = 1024;
constexpr int kEffectsChannel = 0;

void renderMusic(void* engine, Uint8* stream, int bytes) {
    static_cast<MusicEngine*>(engine)->render(reinterpret_cast<int16_t*>(stream),
                                              bytes / static_cast<int>(kChannels * sizeof(int16_t)));
}

} // namespace

AudioSystem& AudioSystem::instance() {
    static AudioSystem system;
    return system;
}

AudioSystem::~AudioSystem() {
    shutdown();
}

bool AudioSystem::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    m_sdlStarted = true;
    // The format is fixed (no changes allowed): SDL converts for the device, and the music renderer
    // can count on 16-bit stereo at kSampleRate.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_sdlStarted = false;
        return false;
    }
    return true;
}

void AudioSystem::start() {
    if (m_started) return;
    m_started = true;
    ++m_generation;
    // SDL must not take over SIGINT and SIGTERM: nobody reads its event queue, so the game would no
    // longer end on those signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A dummy driver chosen by an earlier fallback must not outlive that run of the device.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    m_hasDevice = openDevice();
    if (!m_hasDevice) {
        // No usable sound card is common; the game then plays on silently through the dummy driver.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        m_hasDevice = openDevice();
    }
    m_sampleRate = kSampleRate;
    m_music = std::make_unique<MusicEngine>(m_sampleRate);
    if (m_hasDevice) {
        Mix_AllocateChannels(1);
        Mix_HookMusic(renderMusic, m_music.get());
    }
}

void AudioSystem::shutdown() {
    if (!m_started) return;
    if (m_hasDevice) {
        Mix_HaltChannel(-1);
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
    }
    // The device's thread has ended, so nothing reads the chunk or the synthesiser any more.
    m_sounding.reset();
    m_music.reset();
    if (m_sdlStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_sdlStarted = false;
    m_hasDevice = false;
    m_started = false;
}

std::shared_ptr<Mix_Chunk> AudioSystem::decode(const QByteArray& wav) {
    start();
    if (!m_hasDevice || wav.isEmpty() || wav.size() > INT32_MAX) return {};
    SDL_RWops* source = SDL_RWFromConstMem(wav.constData(), static_cast<int>(wav.size()));
    if (!source) return {};
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (!chunk) return {};
    return std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk);
}

void AudioSystem::playEffect(std::shared_ptr<Mix_Chunk> chunk) {
    if (!m_hasDevice) return;
    if (!chunk || Mix_PlayChannel(kEffectsChannel, chunk.get(), 0) < 0) {
        // Data the mixer cannot play gives silence, never a fallback sound.
        Mix_HaltChannel(kEffectsChannel);
        m_sounding.reset();
        return;
    }
    // The mixer now reads the new chunk only, so the one it played before may be released.
    m_sounding = std::move(chunk);
}

void AudioSystem::stopEffects() {
    if (!m_hasDevice) return;
    Mix_HaltChannel(-1);
    m_sounding.reset();
}
