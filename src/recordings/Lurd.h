// Solutions in the community's letters ("LURD"): l u r d for walks, L U R D for pushes.
#pragma once

#include "board/MoveRules.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The movement bytes of a solution written in letters. Case does not matter to the keys, a number
// before a letter repeats it ("3r" is "rrr", as some programs shorten their solutions), and spaces
// and line breaks are skipped. Throws Exception for any other character, and when the moves would
// be more than a movement file may hold.
QByteArray movementFromLurd(QStringView lurd);
// The same when `text` is a solution in letters; nothing for any other text.
std::optional<QByteArray> tryMovementFromLurd(QStringView text);

// The letters of the moves `bytes` make from `start`: lower case for a walk, upper case for a push.
// Keys the rules refuse and the finish key C have no letter and are left out.
QString lurdFromMovement(const LevelState& start, const QByteArray& bytes);
