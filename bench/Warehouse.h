// The crowded level the move and stuck-crate benchmarks play on.
#pragma once

#include "board/MapFile.h"
#include "board/MoveRules.h"

// A warehouse with a crowd of crates, many of them side by side, so the crate look-up, the
// completion test and the freeze test all have work.
inline const char* const kWarehouse = "1111111111111111111111111111111\n"
                                      "1000000000000000000000000000001\n"
                                      "1022222222220000000444444444401\n"
                                      "1000000000000000000000000000001\n"
                                      "1022222222220003000444444444401\n"
                                      "1000000000000000000000000000001\n"
                                      "1111111111111111111111111111111\n";

inline LevelState warehouse() {
    return startLevelState(parseMapLevel(kWarehouse));
}
