// The music player over the game's synthesiser.
#include "audio/MusicPlayer.h"

#include "audio/AudioSystem.h"
#include "audio/MusicEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kNoDevice = QStringLiteral("No MCI device open");

// Null while the audio system has not started, so queries and close() never start it; only open()
// does.
MusicEngine* runningEngine() {
    AudioSystem& audio = AudioSystem::instance();
    return audio.isStarted() ? audio.music() : nullptr;
}

} // namespace

// Releases the engine only when this player holds it, so the engine is not left naming this object
// as its owner.
MusicPlayer::~MusicPlayer() {
    close();
}

// Open means the running engine names this player as its owner; the engine's owner, not a flag in
// the player, is the record.
bool MusicPlayer::isOpen() const {
    MusicEngine* engine = runningEngine();
    return engine && engine->owner() == this;
}

void MusicPlayer::requireOpen() const {
    if (!isOpen()) throw MusicDeviceError(kNoDevice);
}

// Closing first means any failure below leaves this player closed. Parse errors are raised again
// as MusicDeviceError with the same text, and the file is parsed before the audio system starts,
// so a bad file never starts it.
void MusicPlayer::open() {
    close();
    if (fileName.isEmpty()) throw MusicDeviceError(QStringLiteral("The music file was not found"));
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly)) {
        QString reason = QFileInfo(fileName).isDir() ? QStringLiteral("Is a directory") : file.errorString();
        throw MusicDeviceError(
            QStringLiteral("Cannot open the music file \"%1\": %2")
                .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()), reason));
    }
    QByteArray bytes = file.readAll();
    MidiSequence sequence;
    try {
        sequence = parseMidi(bytes);
    } catch (const Exception& e) {
        throw MusicDeviceError(e.message());
    }

    AudioSystem& audio = AudioSystem::instance();
    audio.start();
    MusicEngine* engine = audio.music();
    // A piece held by another player is not taken over; this player's own piece was already
    // released by close() above.
    const void* holder = engine->owner();
    if (holder && holder != this)
        throw MusicDeviceError(QStringLiteral("The music device is already in use"));
    // A missing sound bank leaves the music silent, as a missing sound device does.
    engine->ensureSynth();
    engine->open(this, std::move(sequence));
    // engine->open() turns looping off, so the player's choice is applied after it.
    engine->setLooping(m_looping);
}

void MusicPlayer::setLooping(bool looping) {
    m_looping = looping;
    // The choice is kept while closed too, for the next open().
    if (isOpen()) runningEngine()->setLooping(looping);
}

void MusicPlayer::play() {
    if (isOpen()) runningEngine()->play();
}

void MusicPlayer::stop() {
    requireOpen();
    runningEngine()->stop();
}

void MusicPlayer::close() {
    if (isOpen()) runningEngine()->close();
}

// Toggles: a paused piece resumes; any other open piece goes to pause(), which changes only a
// playing one.
void MusicPlayer::pause() {
    requireOpen();
    MusicEngine* engine = runningEngine();
    if (engine->state() == MusicEngine::State::Paused)
        engine->resume();
    else
        engine->pause();
}

void MusicPlayer::resume() {
    requireOpen();
    MusicEngine* engine = runningEngine();
    // A device that will not resume (it was not paused or playing) is asked to play instead.
    if (!engine->resume()) engine->play();
}

// Recording, Seeking and Open are never returned.
PlayerMode MusicPlayer::mode() const {
    if (!isOpen()) return PlayerMode::NotReady;
    switch (runningEngine()->state()) {
    case MusicEngine::State::Playing:
        return PlayerMode::Playing;
    case MusicEngine::State::Paused:
        return PlayerMode::Paused;
    case MusicEngine::State::Stopped:
        return PlayerMode::Stopped;
    case MusicEngine::State::Closed:
        break;
    }
    return PlayerMode::NotReady;
}

int64_t MusicPlayer::position() const {
    return isOpen() ? runningEngine()->positionMs() : 0;
}

int64_t MusicPlayer::length() const {
    return isOpen() ? runningEngine()->lengthMs() : 0;
}

QString musicFilePath(const QString& path) {
    QFileInfo info(path);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

// The width of two is a minimum: level 123 gives music/level123.mid.
QString levelMusicFile(const QString& appDir, int level) {
    return appDir + QStringLiteral("music/level%1.mid").arg(level, 2, 10, QLatin1Char('0'));
}
