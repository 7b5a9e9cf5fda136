// The game session: level start, keys, counting, recording, replay, completion and level codes.
#include "levels/GameSession.h"

#include "solver/HintSearch.h"

#include <exception>
#include <utility>

GameSession::GameSession(QString dataDirectory, QObject* parent)
    : QObject(parent), m_hintSearch(new HintSearch(this)), m_codes(decodeLevelCodes()) {
    connect(m_hintSearch, &HintSearch::finished, this, &GameSession::showHint);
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
    if (m_collection) return level >= 1 && level <= levelCount();
    return level >= kFirstLevel && level <= kLastLevel && m_unlocked.test(static_cast<size_t>(level));
}

QString GameSession::levelCode(int level) const {
    if (m_collection) return {};
    return level >= kFirstLevel && level <= kLastLevel ? m_codes[static_cast<size_t>(level)] : QString();
}

void GameSession::startLevel() {
    if (!m_collection) {
        startMapFile(levelMapPath(m_level));
        return;
    }
    const CollectionLevel& level = m_collection->levels[static_cast<size_t>(m_collectionLevel - 1)];
    startBuiltLevel([&](MapLevel& map) { map = mapLevelOf(level, m_collectionLevel); });
}

void GameSession::startMapFile(const QString& path) {
    startBuiltLevel([&path](MapLevel& map) {
        readMapFile(path, [&map](const MapAction& action) { applyMapAction(map, action); });
    });
}

void GameSession::startMapLevel(const MapLevel& level) {
    startBuiltLevel([&level](MapLevel& map) { map = level; });
}

void GameSession::startBuiltLevel(const std::function<void(MapLevel&)>& build) {
    MapLevel map;
    clearBoard(map.board);
    std::exception_ptr mapError;
    try {
        build(map);
    } catch (...) {
        // The level starts all the same, on the empty board, and the error is reported once it
        // stands: the player is never left without a level to restart or leave.
        mapError = std::current_exception();
    }
    // A map without a worker start leaves the worker where the last level left it.
    m_state = startLevelState(map, m_state.worker, m_state.facing);
    m_levelStart = m_state;
    m_hasWorkerStart = map.workerStart.has_value();
    m_scenery = std::move(map.scenery);
    m_recording.emplace();
    m_inputLocked = false;
    clearUndoHistory();
    dropHint();
    emit levelStarted(level());
    emit moveCountChanged(0);
    analyseLevel();
    if (mapError) std::rethrow_exception(mapError);
}

void GameSession::press(GameKey key) {
    if (m_inputLocked) return;
    applyKey(key, /*replaying=*/false, m_recording->position());
}

bool GameSession::replayStep() {
    uint8_t byte = 0;
    if (!m_recording) return false;
    const qint64 position = m_recording->position();
    if (!m_recording->read(byte)) return false;
    // Bytes that stand for no key are skipped like keys the game does not answer.
    if (const std::optional<GameKey> key = keyFromMovementByte(byte); key && !m_inputLocked)
        applyKey(*key, /*replaying=*/true, position);
    return true;
}

void GameSession::applyKey(GameKey key, bool replaying, qint64 recordingPosition) {
    const std::optional<Direction> facingBefore = m_state.facing;
    const MoveResult result = m_state.press(key, replaying);
    if (result.accepted) {
        // Replayed moves are kept for undo too: the moves typed before them could not be taken
        // back otherwise, since the board has changed under them.
        m_undoMoves.push_back(
            {recordingPosition, result.pushed ? result.crate : -1, key, facingBefore, !replaying});
        m_redoMoves.clear();
        showMove(result);
        if (!replaying) {
            // The recording and the replay share one position: a key typed between two replayed
            // ones overwrites the next recorded key instead of being added at the end.
            m_recording->write(movementByte(key));
            emit moveCountChanged(m_state.moveCount);
        }
        reportUndoAvailability();
    }
    if (result.completes) completeLevel();
}

void GameSession::showMove(const MoveResult& result) {
    dropHint();
    if (result.pushed) emit cratePushed(result.crate, result.crateTo);
    emit workerMoved(result.worker, result.facing, !result.pushed);
    if (result.pushed) updateStuckCrates();
}

void GameSession::completeLevel() {
    // A finished level has nothing to take back: the next level starts in any case.
    clearUndoHistory();
    if (m_collection) {
        // Every level of a collection is open from the start, and none has a code.
        emit levelCompleted(m_collectionLevel, QString());
        return;
    }
    const int next = m_level + 1;
    if (next <= kLastLevel) unlock(next);
    emit levelCompleted(m_level, levelCode(next));
}

bool GameSession::undo() {
    if (m_inputLocked || !m_recording) return false;
    // Undo during a replay ends it: what the replay has not played yet is no longer the way to
    // where the worker stands.
    m_recording->truncate(m_recording->position());
    if (m_undoMoves.empty()) return false;
    const TakenMove move = m_undoMoves.back();
    m_undoMoves.pop_back();
    const Cell crateFrom = m_state.worker;
    m_state.takeBack(move.key, move.crate, move.facingBefore, move.counted);
    m_recording->truncate(move.recordingPosition);
    m_redoMoves.push_back(move);
    dropHint();
    emit moveTakenBack(m_state.worker, m_state.facing, move.crate, crateFrom);
    // Taking back a push may free the crate it had stuck.
    if (move.crate >= 0) updateStuckCrates();
    if (move.counted) emit moveCountChanged(m_state.moveCount);
    reportUndoAvailability();
    return true;
}

bool GameSession::redo() {
    if (m_inputLocked || !m_recording || m_redoMoves.empty()) return false;
    TakenMove move = m_redoMoves.back();
    m_redoMoves.pop_back();
    move.recordingPosition = m_recording->position();
    // The board is as it was when the move was first made, so the rules accept it again; a
    // replayed move stays uncounted.
    const MoveResult result = m_state.press(move.key, /*replaying=*/!move.counted);
    if (!result.accepted) {
        m_redoMoves.clear();
        reportUndoAvailability();
        return false;
    }
    m_undoMoves.push_back(move);
    showMove(result);
    m_recording->write(movementByte(move.key));
    if (move.counted) emit moveCountChanged(m_state.moveCount);
    reportUndoAvailability();
    if (result.completes) completeLevel();
    return true;
}

void GameSession::clearUndoHistory() {
    m_undoMoves.clear();
    m_redoMoves.clear();
    reportUndoAvailability();
}

void GameSession::reportUndoAvailability() {
    if (canUndo() == m_couldUndo && canRedo() == m_couldRedo) return;
    m_couldUndo = canUndo();
    m_couldRedo = canRedo();
    emit undoAvailabilityChanged(m_couldUndo, m_couldRedo);
}

void GameSession::openRecording(const QString& path) {
    MovementRecording recording = MovementRecording::loadFromFile(path);
    openMoves(recording.bytes());
}

void GameSession::openMoves(QByteArray moves) {
    m_recording.emplace(std::move(moves));
    // The moves made so far are not in the new recording, so they can no longer be taken back.
    clearUndoHistory();
}

void GameSession::saveRecording(const QString& path) const {
    (m_recording ? *m_recording : MovementRecording()).saveToFile(path);
}

bool GameSession::chooseLevel(int level) {
    if (m_collection) {
        if (level == m_collectionLevel || level < 1 || level > levelCount()) return false;
        m_collectionLevel = level;
        return true;
    }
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
    if (m_collection) {
        if (++m_collectionLevel <= levelCount()) return false;
        m_collectionLevel = 1;
        return true;
    }
    if (++m_level <= kLastLevel) return false;
    m_level = kFirstLevel;
    return true;
}

void GameSession::openCollection(LevelCollection collection, int level) {
    const int count = static_cast<int>(collection.levels.size());
    m_collection = std::move(collection);
    m_collectionLevel = level >= 1 && level <= count ? level : 1;
    emit collectionChanged();
}

void GameSession::closeCollection() {
    if (!m_collection) return;
    m_collection.reset();
    emit collectionChanged();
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

void GameSession::askForHint() {
    if (m_inputLocked || !m_recording || m_hintStatus == HintStatus::Searching) return;
    if (m_state.crates.empty() || m_state.solved()) return;
    if (m_hintStatus == HintStatus::Shown) {
        // The keys leave the hint behind with the first step, so they are taken out of it first.
        const std::vector<GameKey> keys = std::move(m_hint.keys);
        for (const GameKey key : keys) {
            const int before = m_state.moveCount;
            press(key);
            // The hint was made for this very position, so the rules accept every key; a refusal
            // would mean the position changed under it, and the rest is dropped.
            if (m_state.moveCount == before) break;
        }
        return;
    }
    // Keys still waiting in a replay would move the pieces away from what the hint is about.
    m_recording->truncate(m_recording->position());
    if (!m_stuckCrates.isEmpty()) {
        // The position is proven lost already: no search needed.
        Hint lost;
        lost.outcome = Hint::Outcome::Lost;
        showHint(lost);
        return;
    }
    setHintStatus(HintStatus::Searching);
    m_hintSearch->start(m_state);
}

bool GameSession::cancelHintSearch() {
    if (m_hintStatus != HintStatus::Searching) return false;
    m_hintSearch->cancel();
    setHintStatus(HintStatus::None);
    return true;
}

void GameSession::setHintOptions(const solve::SolverOptions& options) {
    m_hintSearch->setOptions(options);
}

void GameSession::showHint(const Hint& hint) {
    switch (hint.outcome) {
    case Hint::Outcome::Found:
        m_hint = hint;
        setHintStatus(HintStatus::Shown);
        return;
    case Hint::Outcome::Lost:
        setHintStatus(HintStatus::Lost);
        return;
    case Hint::Outcome::NotFoundInTime:
        setHintStatus(HintStatus::NotFoundInTime);
        return;
    case Hint::Outcome::Cancelled:
        setHintStatus(HintStatus::None);
        return;
    }
}

void GameSession::setHintStatus(HintStatus status) {
    if (status == m_hintStatus && status != HintStatus::Shown) return;
    if (status != HintStatus::Shown) m_hint = Hint();
    m_hintStatus = status;
    emit hintChanged(status);
}

void GameSession::dropHint() {
    // Every move passes here; without a hint or a search there is nothing to drop.
    if (m_hintStatus == HintStatus::None) return;
    m_hintSearch->cancel();
    setHintStatus(HintStatus::None);
}
