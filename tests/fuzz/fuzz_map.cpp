// Fuzz target: any bytes as a level map, then a round of every key through the move rules on the
// board the map gives. Nothing may crash, and no piece may ever leave the board.
#include "board/MapFile.h"
#include "board/MoveRules.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const MapLevel level = parseMapLevel(bytes);
    LevelState state = startLevelState(level);

    // The map's own last bytes choose the keys, so the fuzzer can steer the worker too.
    static const GameKey keys[] = {GameKey::Left, GameKey::Up, GameKey::Right, GameKey::Down,
                                   GameKey::Finish};
    const size_t presses = size < 64 ? size : 64;
    for (size_t i = 0; i < presses; ++i) {
        const GameKey key = keys[data[size - 1 - i] % (sizeof keys / sizeof keys[0])];
        const MoveResult result = state.press(key, (data[i] & 0x80) != 0);
        if (!isOnBoard(state.worker)) std::abort();
        for (const Cell& crate : state.crates)
            if (!isOnBoard(crate)) std::abort();
        if (result.pushed) {
            const uint8_t code = state.board[result.crateTo.column][result.crateTo.row];
            if (code != CellCrate && code != CellCrateOnTarget) std::abort();
        }
    }
    return 0;
}
