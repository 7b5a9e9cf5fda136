// Helpers of the solver tests: boards drawn in the usual letters, and replays by the game's rules.
#pragma once

#include "board/MapFile.h"
#include "board/MoveRules.h"
#include "recordings/MovementRecording.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace solvetest {

// Map text from rows drawn with '#' wall, ' ' floor, '$' crate, '.' target, '@' worker.
inline QByteArray mapOf(const std::vector<const char*>& rows) {
    QByteArray map;
    for (const char* row : rows) {
        for (const char* c = row; *c; ++c) {
            switch (*c) {
            case '#':
                map.append('1');
                break;
            case '$':
                map.append('2');
                break;
            case '@':
                map.append('3');
                break;
            case '.':
                map.append('4');
                break;
            default:
                map.append('0');
                break;
            }
        }
        map.append('\n');
    }
    return map;
}

// What playing keys on a map does under the game's own rules.
struct Replay {
    int refusedKeys = 0;  // keys the rules did not accept
    int completedAt = -1; // index of the key after which the level completed, or -1
    int pushes = 0;
};

inline Replay replay(const MapLevel& level, const std::vector<std::uint8_t>& keys) {
    LevelState state = startLevelState(level);
    Replay result;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::optional<GameKey> key = keyFromMovementByte(keys[i]);
        const MoveResult move = key ? state.press(*key) : MoveResult{};
        if (!move.accepted) ++result.refusedKeys;
        if (move.completes && result.completedAt < 0) result.completedAt = static_cast<int>(i);
    }
    result.pushes = state.pushCount;
    return result;
}

inline Replay replay(const QByteArray& map, const std::vector<std::uint8_t>& keys) {
    return replay(parseMapLevel(map), keys);
}

} // namespace solvetest
