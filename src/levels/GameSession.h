// The game session: the level in play with its board and pieces, the move count, the recording and
// its replay, and the player's progress through the levels with their codes. No widgets.
#pragma once

#include "board/Deadlocks.h"
#include "board/MapFile.h"
#include "board/MoveRules.h"
#include "levels/LevelCodes.h"
#include "levels/LevelCollection.h"
#include "recordings/MovementRecording.h"
#include "solver/Hint.h"

#include <QList>
#include <QObject>
#include <QString>

#include <bitset>
#include <functional>
#include <optional>
#include <vector>

// The one place where the game's rules run. The main window shows the session and forwards the
// player's keys to it; the level checker and the tests drive it the same way. It reports what
// happens through its signals, in the order the player should see and hear it.
class HintSearch;

class GameSession : public QObject {
    Q_OBJECT
  public:
    // dataDirectory holds the folder "map/" with the level maps; it ends with "/".
    explicit GameSession(QString dataDirectory = QString(), QObject* parent = nullptr);

    QString dataDirectory() const { return m_dataDirectory; }
    void setDataDirectory(const QString& directory);
    // The map file of a level below the data directory: "map/07.map".
    QString levelMapPath(int level) const;

    // The number of the level in play: one of the game's own, or of the collection while one is open.
    int level() const { return m_collection ? m_collectionLevel : m_level; }
    const LevelState& state() const { return m_state; }
    // The level in play as it stood when it started.
    const LevelState& levelStart() const { return m_levelStart; }
    const Scenery& scenery() const { return m_scenery; }
    // Whether the map of the level in play placed the worker; without a start it stays where it was.
    bool levelHasWorkerStart() const { return m_hasWorkerStart; }
    int moveCount() const { return m_state.moveCount; }
    // Keys do nothing until the first level has started.
    bool inputLocked() const { return m_inputLocked; }
    // The keys of the level so far; none before the first level starts.
    const MovementRecording* recording() const { return m_recording ? &*m_recording : nullptr; }

    // In a collection, every level of it is open.
    bool isUnlocked(int level) const;
    // The code that opens a level; empty for level 1, for numbers outside the game and in a collection.
    QString levelCode(int level) const;

    // Starts the current level afresh from its map: the board, the crates, the worker's start and
    // the scenery, a count of zero and an empty recording. A map that cannot be read is reported
    // by throwing its error after the level has started on an empty board, so the player still
    // gets a level to restart or leave.
    void startLevel();
    // Starts the map at path as the current level, in the same way.
    void startMapFile(const QString& path);
    // Starts a level made elsewhere (a level of a collection, a test's board) as the current level.
    void startMapLevel(const MapLevel& map);

    // A key of the player: moves the pieces by the rules, counts and records an accepted key, and
    // completes the level when every crate stands on a target or the key was C.
    void press(GameKey key);
    // Plays the next key of the recording as a replayed key; false when the recording has none left.
    bool replayStep();

    // Whether undo() and redo() have a move to work on.
    bool canUndo() const { return !m_undoMoves.empty(); }
    bool canRedo() const { return !m_redoMoves.empty(); }
    // Takes back the last accepted move of the level (a walk, a push, or a replayed one): the
    // pieces, the facing, the board and the count return to what they were before it, and the
    // recording loses its byte, so it always holds the way from the start to where the worker
    // stands. A replay in progress ends first: its keys not yet played are dropped. False when
    // there was nothing to take back.
    bool undo();
    // Makes the last move taken back again, as it was made, and records it again. Any other move
    // drops the moves waiting for redo. False when there was none.
    bool redo();

    // Reads a movement file in place of the level's recording; the replay starts at its first key.
    // A file that cannot be read leaves the recording as it was.
    void openRecording(const QString& path);
    // Takes `moves` (movement bytes, from a solution in letters) in place of the level's recording,
    // the same way.
    void openMoves(QByteArray moves);
    // Writes the recording to a movement file; before the first level that is an empty file.
    void saveRecording(const QString& path) const;

    // Makes `level` the current level when it is open and not already current; the caller then
    // starts it. False when nothing changed. In a collection every level is open.
    bool chooseLevel(int level);
    // Opens a locked level when `code` is its code. True when the level is open afterwards.
    bool unlockWithCode(int level, const QString& code);
    // Moves on to the level after a completed one. True when that was the last level: the game (or
    // the collection) is won and starts again from level 1.
    bool advanceLevel();

    // Collections of levels from elsewhere. While one is open, level() and the level flow are the
    // collection's: every level is open, there are no codes, and finishing one goes on to the next.
    // The player's place in the game's own levels is kept meanwhile.
    bool inCollection() const { return m_collection.has_value(); }
    const LevelCollection* collection() const { return m_collection ? &*m_collection : nullptr; }
    int levelCount() const {
        return m_collection ? static_cast<int>(m_collection->levels.size()) : kLastLevel;
    }
    // Opens `collection` (it holds at least one level) at `level`, or its first level when there is
    // no such level; the caller then starts it.
    void openCollection(LevelCollection collection, int level = 1);
    // Back to the game's own levels, at the one the player had reached; the caller then starts it.
    void closeCollection();

  signals:
    // A level started: the view draws the scenery and places every piece from state().
    void levelStarted(int level);
    // The worker went to `cell` facing `facing`; `stepped` is true for a walk (and C), which makes
    // the step sound, and false when the worker follows a crate it pushed.
    void workerMoved(Cell cell, std::optional<Direction> facing, bool stepped);
    // Crate number `crate` was pushed to `cell`, with its push sound.
    void cratePushed(int crate, Cell cell);
    void moveCountChanged(int count);
    // The level was finished by the player; nextCode is the code of the next level, empty after the
    // last one. The next level is open already.
    void levelCompleted(int level, const QString& nextCode);
    void levelUnlocked(int level);
    // A collection was opened or closed: the levels to choose from are others now.
    void collectionChanged();
    // undo() took a move back, without a sound: the worker stands on `worker` facing `facing`,
    // and crate number `crate` (-1 when the move pushed none) is back on `crateCell`.
    void moveTakenBack(Cell worker, std::optional<Direction> facing, int crate, Cell crateCell);
    // canUndo() or canRedo() changed.
    void undoAvailabilityChanged(bool canUndo, bool canRedo);

    // Stuck crates: after each push and at each level start the session looks for crates that can
    // never reach a target again, so the player can be told at once that the level is lost.
  public:
    // The crates, by index in state().crates, proven stuck in the current position; empty when none.
    QList<int> stuckCrates() const { return m_stuckCrates; }
  signals:
    // The list of stuck crates changed, or a level started; empty when the position is not known
    // to be lost.
    void stuckCratesChanged(QList<int> crates);

    // Hints: the next push of a solution from the current position, found on a worker thread.
  public:
    enum class HintStatus {
        None,           // no hint asked for this position
        Searching,      // the solver is at work
        Shown,          // hint() holds the next push
        Lost,           // no solution exists from this position
        NotFoundInTime, // the solver gave up before it found one
    };
    Q_ENUM(HintStatus)
    HintStatus hintStatus() const { return m_hintStatus; }
    // The hint for the current position while hintStatus() is Shown.
    const Hint& hint() const { return m_hint; }
    // The player's hint key. With a hint shown, walks the worker to its crate and makes its push,
    // counted and recorded like keys of the player. Otherwise starts looking for one (a replay in
    // progress ends first, since its next keys would move the pieces away from the hint). Does
    // nothing while a search runs, before the first level and when the level is solved.
    void askForHint();
    // Stops a search in progress and forgets it. False when there was none.
    bool cancelHintSearch();
    // The limits of each hint search; hintSolverOptions() unless changed.
    void setHintOptions(const solve::SolverOptions& options);
  signals:
    // The hint status changed. Every change of the position (a move, an undo or redo, a level
    // start) drops a hint and cancels a search.
    void hintChanged(GameSession::HintStatus status);

  private:
    void showHint(const Hint& hint);
    void setHintStatus(HintStatus status);
    // The position changed: a hint for the old one no longer applies.
    void dropHint();

    HintSearch* m_hintSearch;
    HintStatus m_hintStatus = HintStatus::None;
    Hint m_hint;

  private:
    // Reads the new level's dead squares and looks at its first position.
    void analyseLevel();
    // Looks for stuck crates in the current position and reports a change, or reports in any case.
    void updateStuckCrates(bool always = false);

    Deadlocks m_deadlocks;
    QList<int> m_stuckCrates;

  private:
    // What taking back one accepted key needs; a few bytes, so long levels cost no board copies.
    struct TakenMove {
        qint64 recordingPosition; // where the key's byte stands in the recording
        int crate;                // the crate the key pushed, -1 for none
        GameKey key;
        std::optional<Direction> facingBefore;
        bool counted; // a key of the player rather than of a replay
    };

    // Starts the level that `build` makes; an error it throws is passed on once the level has
    // started on whatever it had made by then.
    void startBuiltLevel(const std::function<void(MapLevel&)>& build);
    void applyKey(GameKey key, bool replaying, qint64 recordingPosition);
    void showMove(const MoveResult& result);
    void completeLevel();
    void clearUndoHistory();
    void reportUndoAvailability();
    void unlock(int level);

    QString m_dataDirectory;
    int m_level = kFirstLevel; // among the game's own levels
    std::optional<LevelCollection> m_collection;
    int m_collectionLevel = 1;
    LevelState m_state;
    LevelState m_levelStart;
    Scenery m_scenery;
    std::optional<MovementRecording> m_recording;
    bool m_inputLocked = true;
    bool m_hasWorkerStart = false;
    LevelCodes m_codes;
    std::bitset<kLastLevel + 1> m_unlocked;
    std::vector<TakenMove> m_undoMoves;
    std::vector<TakenMove> m_redoMoves;
    bool m_couldUndo = false;
    bool m_couldRedo = false;
};
