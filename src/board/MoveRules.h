// Move rules: what one key does to the board, the worker and the crates, as an ordered list of
// effects for the window to carry out.
#pragma once

#include "board/Board.h"
#include "board/MapFile.h"

#include <QtCore/qnamespace.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The keys the game answers, as virtual-key codes. The arrow codes double as the worker's
// facing and, with the C code, as the bytes of a movement recording.
inline constexpr uint16_t kKeyLeft = 37;
inline constexpr uint16_t kKeyUp = 38;
inline constexpr uint16_t kKeyRight = 39;
inline constexpr uint16_t kKeyDown = 40;
inline constexpr uint16_t kKeyFinish = 67; // C: the level counts as finished

// The worker's facing before it is first placed: no frame is drawn for it.
inline constexpr uint8_t kFacingNone = 1;

// The direction of one of the five keys; false for every other key. C has the direction (0, 0).
bool keyDirection(uint16_t key, int& dx, int& dy);

// Index of the first crate, in list order, standing on (column, row); -1 when there is none.
int CrateAt(std::span<const TCell> crates, int column, int row);
// True when every crate stands on a cell coded CellCrateOnTarget; true for an empty list. Only
// crate pieces count, so a "5" of the map without a piece is not looked at.
bool AllCratesOnTargets(const TBoard& board, std::span<const TCell> crates);

// One thing the window does for an accepted key, in the order the list gives.
enum class TMoveEffectKind {
    MoveCrate,   // crate number Crate moves to Cell with its push sound
    PlaceWorker, // the worker is placed at Cell with facing Value and its step sound
    MoveWorker,  // the worker's column, then its row, are set to Cell: facing follows, no sound
    SetCell,     // the board cell Cell gets the code Value
    CountMove,   // the move count grows by one
    RecordKey,   // the byte Value is written at the recording's position
    ShowCount,   // the status bar shows the new move count
    Complete,    // the level is complete: the completion sequence starts
};

struct TMoveEffect {
    TMoveEffectKind Kind = TMoveEffectKind::Complete;
    TCell Cell;
    uint8_t Value = 0;
    int Crate = -1;

    friend bool operator==(const TMoveEffect&, const TMoveEffect&) = default;
};

// The effects of one key. A key has at most eight, so they live in place and a key press
// allocates nothing.
class TMoveEffects {
  public:
    void push(const TMoveEffect& effect) { FItems[static_cast<size_t>(FCount++)] = effect; }
    int size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    const TMoveEffect& operator[](int i) const { return FItems[static_cast<size_t>(i)]; }
    const TMoveEffect* begin() const { return FItems.data(); }
    const TMoveEffect* end() const { return FItems.data() + FCount; }

  private:
    std::array<TMoveEffect, 8> FItems{};
    int FCount = 0;
};

// What one key does.
struct TMoveResult {
    bool Known = false;           // the key is one of the five the game answers
    bool Accepted = false;        // the worker moved: a walk, a push, or C
    bool Pushed = false;          // a crate moved
    bool Finish = false;          // the key was C
    bool Completes = false;       // the completion sequence starts after this key
    int Crate = -1;               // the crate on the next cell before the move, -1 when none
    TCell CrateTo;                // where that crate went, when Pushed
    TCell Worker;                 // the worker's cell after the key
    uint8_t Facing = kFacingNone; // the worker's facing after the key
    TBoard Board{};               // the board after the key
    TMoveEffects Effects;         // what the window does, in order
};

// Applies the move rules to one key. The board, the worker's cell and facing and the crates'
// cells (in crate-list order) are what the key acts on. The modifier keys are not looked at: a
// held Shift or Ctrl moves exactly like the bare key. While replaying, the pieces move as for a
// live key but nothing is counted or recorded and the level never completes.
//
// A move toward a cell outside the board is refused like a move into a wall, and so is a push
// against a crate code that has no crate piece on it (a "5" of the map): the board could not be
// kept consistent with the pieces otherwise.
TMoveResult applyMoveRules(const TBoard& board, TCell worker, uint8_t facing, std::span<const TCell> crates,
                           uint16_t key, Qt::KeyboardModifiers modifiers = {}, bool replaying = false);

// A level in play without a window: the board, the pieces' cells and the counts. The level
// checker, the solver's tests and the fuzzer play through it with the same rules as the game.
struct TLevelState {
    TBoard Board{};
    TCell Worker{1, 1}; // where the window creates the worker
    uint8_t Facing = kFacingNone;
    std::vector<TCell> Crates;
    int MoveCount = 0;
    int PushCount = 0; // pushes among the counted moves

    // Applies the key and carries out its effects on this state.
    TMoveResult pressKey(uint16_t key, Qt::KeyboardModifiers modifiers = {}, bool replaying = false);
};

// The state at the start of a map's level. A map without a worker start leaves the worker where
// it stood before, with its facing: pass that cell and facing in.
TLevelState startLevelState(const TMapLevel& level, TCell workerBefore = {1, 1},
                            uint8_t facingBefore = kFacingNone);
