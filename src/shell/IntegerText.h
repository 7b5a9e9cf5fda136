// Reading an integer from text the way the settings file and numbered error texts write them.
#pragma once

#include <QStringView>
#include <optional>

// Reads the whole of text as a 32-bit integer: leading blanks, an optional sign, then decimal
// digits, or "$" / "0x" followed by hexadecimal digits. Nothing else may follow the digits, and
// text without a digit does not read. Decimal numbers must fit the signed 32-bit range;
// hexadecimal ones may use all 32 bits ("$FFFFFFFF" is -1).
std::optional<int> readInteger(QStringView text);
