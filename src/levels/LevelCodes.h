// Level numbers in names and captions, and the codes that open locked levels.
#pragma once

#include <QString>

#include <array>

inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 21;

// The number in decimal with at least width digits, zeros in front; a longer number keeps all its
// digits. Level 1 in a file name is "01", a move count of 42 in the victory dialog "000042".
QString zeroPadded(int value, int width);

// The codes of levels 2 to 21 as the program keeps them: pairs of decimal digits, each pair plus
// kLevelCodeOffset giving one character. Index 0 is level 2.
extern const std::array<const char*, 20> EncodedLevelCodes;
inline constexpr int kLevelCodeOffset = 32;

// One code from its encoded form. A trailing single digit is ignored.
QString decodeLevelCode(const char* encoded);

// The level codes by level number: slot L holds the code of level L; slots 0 and 1 stay empty,
// since level 1 is never locked.
using LevelCodes = std::array<QString, kLastLevel + 1>;
LevelCodes decodeLevelCodes();

// The caption of a level's button and of the status-bar level item.
QString levelCaption(int level);
