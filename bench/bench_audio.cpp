// The sound costs a player feels: starting an effect on a key press, opening and starting a level's
// music piece (ours, and SDL2_mixer's own MIDI loader for comparison), and stopping a busy piece.
#include "audio/AudioSystem.h"
#include "audio/MusicEngine.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundBuffer.h"

#include <QFile>
#include <QTemporaryDir>
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

const QString kData = QStringLiteral(CW_SOURCE_DIR "/data/");

// A step: the effect is already decoded, so this only hands it to the mixer.
void BM_StartEffect(benchmark::State& state) {
    SoundBuffer step;
    step.loadSound(kData + "sound/steps.wav");
    if (step.size() == 0) state.SkipWithError("sound/steps.wav is missing");
    for (auto _ : state)
        step.play();
    stopAllSounds();
}
BENCHMARK(BM_StartEffect);

// A level start's music steps: open (which closes the previous piece) and Play, with the
// synthesiser and its sound bank kept from the first piece on.
void BM_OpenAndPlayLevelPiece(benchmark::State& state) {
    MusicPlayer player;
    player.fileName = musicFilePath(kData + "music/level07.mid");
    player.open(); // the first piece of the run loads the sound bank
    for (auto _ : state) {
        player.stop();
        player.close();
        player.open();
        player.play();
    }
    player.close();
}
BENCHMARK(BM_OpenAndPlayLevelPiece)->Unit(benchmark::kMillisecond);

// The first piece of a run: starting the synthesiser and reading the sound bank once.
void BM_OpenFirstPieceOfARun(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        AudioSystem::instance().shutdown();
        AudioSystem::instance().start();
        MusicPlayer player;
        player.fileName = musicFilePath(kData + "music/level07.mid");
        state.ResumeTiming();
        player.open();
        player.play();
        state.PauseTiming();
        player.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFirstPieceOfARun)->Unit(benchmark::kMillisecond);

// Stop while the sound device works through a piece that strikes 200,000 notes at its first tick:
// the window's call must not wait for the device's thread to send them.
void BM_StopDuringABurstOfNotes(benchmark::State& state) {
    QTemporaryDir dir;
    QByteArray track;
    for (int i = 0; i < 200000; ++i) {
        const char event[] = {0, char(0x90 | (i % 16)), char(24 + i % 80), 64};
        track.append(event, 4);
    }
    track.append("\x60\xFF\x2F\x00", 4);
    const auto sized = [](const char* id, const QByteArray& body) {
        const auto n = static_cast<uint32_t>(body.size());
        QByteArray out(id);
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((n >> shift) & 0xFF));
        return out + body;
    };
    QFile file(dir.path() + "/burst.mid");
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(sized("MThd", QByteArray("\0\0\0\x01\0\x60", 6)) + sized("MTrk", track)) <= 0) {
        state.SkipWithError("cannot write the piece");
        return;
    }
    file.close();

    MusicPlayer player;
    player.fileName = musicFilePath(file.fileName());
    for (auto _ : state) {
        state.PauseTiming();
        player.open();
        player.play();
        // Stop once the device has begun on the burst.
        MusicEngine* engine = AudioSystem::instance().music();
        const size_t total = engine->eventsLeft();
        for (int waited = 0; waited < 10000 && engine->eventsLeft() == total; ++waited)
            SDL_Delay(1);
        if (engine->eventsLeft() == total) {
            state.SkipWithError("the sound device never rendered");
            break;
        }
        state.ResumeTiming();
        player.stop();
    }
    player.close();
}
// Each run waits for the device to begin on the burst, so a fixed count keeps the benchmark short.
BENCHMARK(BM_StopDuringABurstOfNotes)->Unit(benchmark::kMicrosecond)->Iterations(20);

// The same through SDL2_mixer's MIDI loader, which reads the sound bank again for every piece.
void BM_OpenAndPlayThroughSdlMixerLoader(benchmark::State& state) {
    AudioSystem::instance().start();
    Mix_Init(MIX_INIT_MID);
    Mix_SetSoundFonts("/usr/share/sounds/sf2/TimGM6mb.sf2");
    const QByteArray path = (kData + "music/level07.mid").toLocal8Bit();
    for (auto _ : state) {
        Mix_Music* music = Mix_LoadMUS(path.constData());
        if (!music) {
            state.SkipWithError(Mix_GetError());
            break;
        }
        Mix_PlayMusic(music, 0);
        state.PauseTiming();
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndPlayThroughSdlMixerLoader)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A benchmark measures our code, not a sound card: the dummy driver unless told otherwise.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AudioSystem::instance().shutdown();
    return 0;
}
