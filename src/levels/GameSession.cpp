// The game session: level start, keys, counting, recording, replay, completion and level codes.
#include "levels/GameSession.h"

#include <exception>
#include <utility>

GameSession::GameSession(QString dataDirectory, QObject* parent)
    : QObject(parent), m_codes(decodeLevelCodes()) {
    setDataDirectory(std::move(dataDirectory));
    m_unlocked.set(kFirstLevel);
}

void GameSession::setDataDirectory(const QString& directory) {
    m_dataDirectory = directory.isEmpty() || directory.endsWith(u'/') ? directory : directory + u'/';
}

QString GameSession::levelMapPath(int level) const {
    return m_dataDirectory + QStringLiteral("map/") + zeroPadded(level, 2) + QStringLiteral(".map");
}

bool GameSession::isUnlocked(int level) const {
    return level >= kFirstLevel && level <= kLastLevel && m_unlocked.test(static_cast<size_t>(level));
}

QString GameSession::levelCode(int level) const {
    return level >= kFirstLevel && level <= kLastLevel ? m_codes[static_cast<size_t>(level)] : QString();
}

void GameSession::startLevel() {
    startMapFile(levelMapPath(m_level));
}

void GameSession::startMapFile(const QString& path) {
    MapLevel map;
    clearBoard(map.board);
    std::exception_ptr mapError;
    try {
        readMapFile(path, [&map](const MapAction& action) { applyMapAction(map, action); });
    } catch (...) {
        // The level starts all the same, on the empty board, and the error is reported once it
        // stands: the player is never left without a level to restart or leave.
        mapError = std::current_exception();
    }
    // A map without a worker start leaves the worker where the last level left it.
    m_state = startLevelState(map, m_state.worker, m_state.facing);
    m_hasWorkerStart = map.workerStart.has_value();
    m_scenery = std::move(map.scenery);
    m_recording.emplace();
    m_inputLocked = false;
    emit levelStarted(m_level);
    emit moveCountChanged(0);
    analyseLevel();
    if (mapError) std::rethrow_exception(mapError);
}

void GameSession::press(GameKey key) {
    if (m_inputLocked) return;
    applyKey(key, /*replaying=*/false);
}

bool GameSession::replayStep() {
    uint8_t byte = 0;
    if (!m_recording || !m_recording->read(byte)) return false;
    // Bytes that stand for no key are skipped like keys the game does not answer.
    if (const std::optional<GameKey> key = keyFromMovementByte(byte); key && !m_inputLocked)
        applyKey(*key, /*replaying=*/true);
    return true;
}

void GameSession::applyKey(GameKey key, bool replaying) {
    const MoveResult result = m_state.press(key, replaying);
    if (result.accepted) {
        if (result.pushed) emit cratePushed(result.crate, result.crateTo);
        emit workerMoved(result.worker, result.facing, !result.pushed);
        if (result.pushed) updateStuckCrates();
        if (!replaying) {
            // The recording and the replay share one position: a key typed between two replayed
            // ones overwrites the next recorded key instead of being added at the end.
            m_recording->write(movementByte(key));
            emit moveCountChanged(m_state.moveCount);
        }
    }
    if (result.completes) {
        const int next = m_level + 1;
        if (next <= kLastLevel) unlock(next);
        emit levelCompleted(m_level, levelCode(next));
    }
}

void GameSession::openRecording(const QString& path) {
    m_recording = MovementRecording::loadFromFile(path);
}

void GameSession::saveRecording(const QString& path) const {
    (m_recording ? *m_recording : MovementRecording()).saveToFile(path);
}

bool GameSession::chooseLevel(int level) {
    if (level == m_level || !isUnlocked(level)) return false;
    m_level = level;
    return true;
}

bool GameSession::unlockWithCode(int level, const QString& code) {
    if (isUnlocked(level)) return true;
    if (level <= kFirstLevel || level > kLastLevel || code != levelCode(level)) return false;
    unlock(level);
    return true;
}

bool GameSession::advanceLevel() {
    if (++m_level <= kLastLevel) return false;
    m_level = kFirstLevel;
    return true;
}

void GameSession::unlock(int level) {
    if (m_unlocked.test(static_cast<size_t>(level))) return;
    m_unlocked.set(static_cast<size_t>(level));
    emit levelUnlocked(level);
}

void GameSession::analyseLevel() {
    m_deadlocks = Deadlocks::forLevel(m_state);
    // A level start always reports, even an unchanged list: the view has new crates to mark.
    updateStuckCrates(/*always=*/true);
}

void GameSession::updateStuckCrates(bool always) {
    const std::vector<int> stuck = m_deadlocks.stuckCrates(m_state);
    QList<int> crates(stuck.begin(), stuck.end());
    if (!always && crates == m_stuckCrates) return;
    m_stuckCrates = std::move(crates);
    emit stuckCratesChanged(m_stuckCrates);
}
