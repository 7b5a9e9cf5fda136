// The board as the player sees it: the playfield picture drawn from the level's scenery, and the
// worker and crate sprites placed where the game session says the pieces stand.
#pragma once

#include "audio/SoundBuffer.h"
#include "board/Board.h"
#include "board/MoveRules.h"
#include "board/PieceSprite.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class GameSession;
class PlayfieldImage;

class BoardView : public QObject {
    Q_OBJECT
  public:
    // The sprites are laid over `window` at the place of `playfield`, below `above` (the status bar,
    // which covers the playfield's last rows). The worker's frames and step sound come from the
    // folders below programDirectory; the scenery, the crates and their sound from the session's
    // data directory at each level start.
    BoardView(const GameSession& session, QWidget* window, PlayfieldImage* playfield, QWidget* above,
              const QString& programDirectory);
    ~BoardView() override;

    const WorkerSprite& worker() const { return *m_worker; }
    int crateCount() const { return static_cast<int>(m_crates.size()); }
    const CrateSprite& crate(int index) const { return *m_crates[static_cast<size_t>(index)]; }

  private:
    void showLevel();
    void drawPlayfield();
    void moveWorker(Cell cell, std::optional<Direction> facing, bool stepped);
    void pushCrate(int crate, Cell cell);
    // Puts the pieces back where an undo left them, without a sound.
    void takeBackMove(Cell worker, std::optional<Direction> facing, int crate, Cell crateCell);
    // Outlines the crates the session found stuck and clears the outline of all the others.
    void markStuckCrates(const QList<int>& crates);
    // Marks the crate of the hint the session shows, and no other.
    void markHint();
    void deleteCrates();
    // Shows an error of the view the way the map reader's errors are shown.
    void reportError(std::exception& error);

    const GameSession& m_session;
    QWidget* m_window;
    PlayfieldImage* m_playfield;
    QWidget* m_above;
    // The sprites are children of the window, which may delete them before or after the view; the
    // guarded pointers let the view delete whatever is left of them.
    QPointer<WorkerSprite> m_worker;
    std::vector<QPointer<CrateSprite>> m_crates;
    SoundBuffer m_stepSound;
    SoundBuffer m_pushSound;
};
