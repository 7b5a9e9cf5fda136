// The music player over the game's synthesiser.
#include "audio/MediaPlayer.h"

#include "audio/AudioSystem.h"
#include "audio/MusicEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kNoDevice = QStringLiteral("No MCI device open");

// Returns null while the audio system is not started, so queries on a closed player never open the
// device.
MusicEngine* runningEngine() {
    AudioSystem& audio = AudioSystem::instance();
    return audio.isStarted() ? audio.music() : nullptr;
}

} // namespace

TMediaPlayer::~TMediaPlayer() {
    Close();
}

bool TMediaPlayer::IsOpen() const {
    MusicEngine* engine = runningEngine();
    // Only the player recorded as the engine's owner counts as open; a piece opened by another
    // player reads as closed here.
    return engine && engine->owner() == this;
}

void TMediaPlayer::requireOpen() const {
    if (!IsOpen()) throw EMCIDeviceError(kNoDevice);
}

void TMediaPlayer::Open() {
    // Closing first releases this player's previous piece before any check can throw.
    Close();
    if (FileName.isEmpty()) throw EMCIDeviceError(QStringLiteral("The music file was not found"));
    QFile file(FileName);
    if (QFileInfo(FileName).isDir() || !file.open(QIODevice::ReadOnly)) {
        QString reason = QFileInfo(FileName).isDir() ? QStringLiteral("Is a directory") : file.errorString();
        throw EMCIDeviceError(
            QStringLiteral("Cannot open the music file \"%1\": %2")
                .arg(QDir::toNativeSeparators(QFileInfo(FileName).absoluteFilePath()), reason));
    }
    QByteArray bytes = file.readAll();
    MidiSequence sequence;
    try {
        sequence = parseMidi(bytes);
    } catch (const Exception& e) {
        // Parse failures reach the caller as device errors carrying the parser's message.
        throw EMCIDeviceError(e.Message());
    }

    AudioSystem& audio = AudioSystem::instance();
    audio.start();
    MusicEngine* engine = audio.music();
    const void* holder = engine->owner();
    // A piece opened by another player blocks this one until that player closes it.
    if (holder && holder != this) throw EMCIDeviceError(QStringLiteral("The music device is already in use"));
    // A missing sound bank leaves the music silent, as a missing sound device does.
    engine->ensureSynth();
    engine->open(this, std::move(sequence));
}

void TMediaPlayer::Play() {
    // Unlike Stop, Pause and Resume, Play on a closed player does nothing instead of throwing.
    if (IsOpen()) runningEngine()->play();
}

void TMediaPlayer::Stop() {
    requireOpen();
    runningEngine()->stop();
}

void TMediaPlayer::Close() {
    if (IsOpen()) runningEngine()->close();
}

void TMediaPlayer::Pause() {
    requireOpen();
    MusicEngine* engine = runningEngine();
    // Pause toggles: a paused piece resumes, and any other state is asked to pause.
    if (engine->state() == MusicEngine::State::Paused)
        engine->resume();
    else
        engine->pause();
}

void TMediaPlayer::Resume() {
    requireOpen();
    MusicEngine* engine = runningEngine();
    // A device that will not resume (it was not paused or playing) is asked to play instead.
    if (!engine->resume()) engine->play();
}

TMPModes TMediaPlayer::Mode() const {
    if (!IsOpen()) return TMPModes::mpNotReady;
    switch (runningEngine()->state()) {
    case MusicEngine::State::Playing:
        return TMPModes::mpPlaying;
    case MusicEngine::State::Paused:
        return TMPModes::mpPaused;
    case MusicEngine::State::Stopped:
        return TMPModes::mpStopped;
    case MusicEngine::State::Closed:
        break;
    }
    // A closed engine, or a state the switch does not list, reports not ready.
    return TMPModes::mpNotReady;
}

int64_t TMediaPlayer::Position() const {
    return IsOpen() ? runningEngine()->positionMs() : 0;
}

int64_t TMediaPlayer::Length() const {
    return IsOpen() ? runningEngine()->lengthMs() : 0;
}

QString musicFilePath(const QString& path) {
    QFileInfo info(path);
    // Only an existing regular file gives its absolute path; a directory or a missing path gives
    // an empty string.
    return info.isFile() ? info.absoluteFilePath() : QString();
}

QString levelMusicFile(const QString& appDir, int level) {
    // Level 3 gives appDir + "music/level03.mid"; the width is a minimum, so level 123 gives
    // level123.mid, and appDir must end with a separator.
    return appDir + QStringLiteral("music/level%1.mid").arg(level, 2, 10, QLatin1Char('0'));
}
