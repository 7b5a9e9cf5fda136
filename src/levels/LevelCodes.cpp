// Level codes and level numbers in text.
#include "levels/LevelCodes.h"

#include <cstring>

const std::array<const char*, 20> EncodedLevelCodes{
    "486576766984",       // level 2
    "3879827576737084",   // level 3
    "50657780",           // level 4
    "49856589",           // level 5
    "4079738384",         // level 6
    "44657884698278",     // level 7
    "3565827179",         // level 8
    "526582806585767378", // level 9
    "3679677583736869",   // level 10
    "5573786772",         // level 11
    "34797676658268",     // level 12
    "4565787370698384",   // level 13
    "3582657869",         // level 14
    "40658266798582",     // level 15
    "446968716982",       // level 16
    "396578848289",       // level 17
    "518469866968798269", // level 18
    "3485767572696568",   // level 19
    "43696976",           // level 20
    "346965677978",       // level 21
};

QString zeroPadded(int value, int width) {
    // Like printf's "%.*d": the sign stays in front of the padded digits.
    QString digits = QString::number(value < 0 ? -static_cast<qint64>(value) : static_cast<qint64>(value));
    if (digits.size() < width) digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString decodeLevelCode(const char* encoded) {
    QString code;
    const size_t length = std::strlen(encoded);
    for (size_t j = 0; j + 1 < length; j += 2) {
        const int pair = (encoded[j] - '0') * 10 + (encoded[j + 1] - '0');
        code += QChar(pair + kLevelCodeOffset);
    }
    return code;
}

LevelCodes decodeLevelCodes() {
    LevelCodes codes;
    for (int level = 2; level <= kLastLevel; ++level)
        codes[static_cast<size_t>(level)] =
            decodeLevelCode(EncodedLevelCodes[static_cast<size_t>(level - 2)]);
    return codes;
}

QString levelCaption(int level) {
    return QStringLiteral("Level ") + QString::number(level);
}
