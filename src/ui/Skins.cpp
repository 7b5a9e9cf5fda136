// The palettes of the colour schemes.
#include "ui/Skins.h"

#include <array>

namespace {

const std::array kSchemes{
    TColorScheme{QStringLiteral("Blue"),
                 QColor(0xe3, 0xef, 0xfc), QColor(0xc4, 0xdb, 0xf5),
                 QColor(0xf6, 0xfa, 0xff), QColor(0x15, 0x42, 0x8b),
                 QColor(0xdd, 0xea, 0xf9), QColor(0x8d, 0xb2, 0xe3),
                 QColor(0x15, 0x42, 0x8b),
                 QColor(0xd6, 0xe6, 0xf9), QColor(0xaa, 0xc8, 0xee),
                 QColor(0x15, 0x42, 0x8b), QColor(0x86, 0xa9, 0xd9),
                 QColor(0xbf, 0xdb, 0xff)},
};

} // namespace

const TColorScheme& ColorScheme(const QString& name) {
    for (const auto& scheme : kSchemes)
        if (scheme.Name == name) return scheme;
    return kSchemes.front();
}
