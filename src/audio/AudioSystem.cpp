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
    FSdlStarted = true;
    // The format is fixed (no changes allowed): SDL converts for the device, and the music renderer
    // can count on 16-bit stereo at kSampleRate.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        FSdlStarted = false;
        return false;
    }
    return true;
}

void AudioSystem::start() {
    if (FStarted) return;
    FStarted = true;
    ++FGeneration;
    // SDL must not take over SIGINT and SIGTERM: nobody reads its event queue, so the game would no
    // longer end on those signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A dummy driver chosen by an earlier fallback must not outlive that run of the device.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    FHasDevice = openDevice();
    if (!FHasDevice) {
        // No usable sound card is common; the game then plays on silently through the dummy driver.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        FHasDevice = openDevice();
    }
    FSampleRate = kSampleRate;
    FMusic = std::make_unique<MusicEngine>(FSampleRate);
    if (FHasDevice) {
        Mix_AllocateChannels(1);
        Mix_HookMusic(renderMusic, FMusic.get());
    }
}

void AudioSystem::shutdown() {
    if (!FStarted) return;
    if (FHasDevice) {
        Mix_HaltChannel(-1);
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
    }
    // The device's thread has ended, so nothing reads the chunk or the synthesiser any more.
    FSounding.reset();
    FMusic.reset();
    if (FSdlStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FSdlStarted = false;
    FHasDevice = false;
    FStarted = false;
}

std::shared_ptr<Mix_Chunk> AudioSystem::decode(const QByteArray& wav) {
    start();
    if (!FHasDevice || wav.isEmpty() || wav.size() > INT32_MAX) return {};
    SDL_RWops* source = SDL_RWFromConstMem(wav.constData(), static_cast<int>(wav.size()));
    if (!source) return {};
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (!chunk) return {};
    return std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk);
}

void AudioSystem::playEffect(std::shared_ptr<Mix_Chunk> chunk) {
    if (!FHasDevice) return;
    if (!chunk || Mix_PlayChannel(kEffectsChannel, chunk.get(), 0) < 0) {
        // Data the mixer cannot play gives silence, never a fallback sound.
        Mix_HaltChannel(kEffectsChannel);
        FSounding.reset();
        return;
    }
    // The mixer now reads the new chunk only, so the one it played before may be released.
    FSounding = std::move(chunk);
}

void AudioSystem::stopEffects() {
    if (!FHasDevice) return;
    Mix_HaltChannel(-1);
    FSounding.reset();
}
