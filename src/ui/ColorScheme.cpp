// The palettes of the six colour schemes.
#include "ui/ColorScheme.h"

#include <array>

namespace {

// Splits a 0xRRGGBB value into its three bytes and ignores any bits above the low 24: 0x123456
// gives red 18, green 52 and blue 86, fully opaque.
QColor rgb(unsigned value) {
    return QColor::fromRgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

// Buttons under the mouse and pressed buttons glow in warm gold in the schemes modelled on office
// applications; the other schemes bring their own highlight.
void goldenButtons(ColorScheme& s, unsigned hotBorder, unsigned downBorder) {
    // Both gradients are the same in every scheme that calls this; only the two border colours
    // differ, and the caller passes them in.
    s.hotTop = rgb(0xfff6d2);
    s.hotBottom = rgb(0xffd97a);
    s.hotBorder = rgb(hotBorder);
    s.downTop = rgb(0xfddca0);
    s.downBottom = rgb(0xf7b34f);
    s.downBorder = rgb(downBorder);
}

// Each builder fills every colour field of a fresh scheme. The name it sets is both the key byName
// matches and the label names() lists, so a name spelled differently falls back to Blue.
ColorScheme blue() {
    ColorScheme s;
    s.name = QStringLiteral("Blue");
    s.ribbonTop = rgb(0xdbe8f8);
    s.ribbonBottom = rgb(0xc5d9f2);
    s.tabFace = rgb(0xf5f9fe);
    s.tabText = rgb(0x15428b);
    s.groupFace = rgb(0xc8dbf2);
    s.groupBorder = rgb(0x8db2e3);
    s.captionText = rgb(0x15428b);
    s.statusTop = rgb(0xdde9f8);
    s.statusBottom = rgb(0xb4cdee);
    s.statusText = rgb(0x15428b);
    s.statusSeparator = rgb(0x8aa8d2);
    s.paneColor = rgb(0xbfdbff);
    s.titleTop = rgb(0xe3eefc);
    s.titleBottom = rgb(0xc6daf4);
    s.titleText = rgb(0x1e3f74);
    s.frameBorder = rgb(0x6b90c5);
    s.groupCaptionFace = rgb(0xc1d7f1);
    // Called before buttonText is set; the order does not matter, since goldenButtons touches only
    // the six hot and down fields.
    goldenButtons(s, 0xe0c27a, 0xc29b5a);
    s.buttonText = rgb(0x15428b);
    s.editFace = rgb(0xffffff);
    s.editBorder = rgb(0x9ebbe0);
    s.editText = rgb(0x1b2a44);
    s.accent = rgb(0x3a74c8);
    s.linkText = rgb(0x0000ff);
    s.closeHot = rgb(0xd9453a);
    return s;
}

// Shares the golden button highlight with blue and silver, with its own two border shades.
ColorScheme black() {
    ColorScheme s;
    s.name = QStringLiteral("Black");
    s.ribbonTop = rgb(0x535353);
    s.ribbonBottom = rgb(0x3a3a3a);
    s.tabFace = rgb(0xeef0f2);
    s.tabText = rgb(0x262626);
    s.groupFace = rgb(0xc9ccd1);
    s.groupBorder = rgb(0x8c9096);
    s.captionText = rgb(0x2b2b2b);
    s.statusTop = rgb(0x4d4d4d);
    s.statusBottom = rgb(0x262626);
    s.statusText = rgb(0xededed);
    s.statusSeparator = rgb(0x6e6e6e);
    s.paneColor = rgb(0xd4d6da);
    s.titleTop = rgb(0x4a4a4a);
    s.titleBottom = rgb(0x1f1f1f);
    s.titleText = rgb(0xf2f2f2);
    s.frameBorder = rgb(0x121212);
    s.groupCaptionFace = rgb(0xb7bbc1);
    goldenButtons(s, 0xd0b46c, 0xb08c4e);
    s.buttonText = rgb(0x1f1f1f);
    s.editFace = rgb(0xffffff);
    s.editBorder = rgb(0x8c9096);
    s.editText = rgb(0x111111);
    s.accent = rgb(0x5a5f66);
    s.linkText = rgb(0x8ec5ff);
    s.closeHot = rgb(0xd9453a);
    return s;
}

// Like every builder, it starts from a default-constructed scheme, so any field it left unset
// would stay an invalid QColor, and snow stays false.
ColorScheme silver() {
    ColorScheme s;
    s.name = QStringLiteral("Silver");
    s.ribbonTop = rgb(0xe9ecf1);
    s.ribbonBottom = rgb(0xd3d8e0);
    s.tabFace = rgb(0xfbfcfd);
    s.tabText = rgb(0x3b3f45);
    s.groupFace = rgb(0xdde1e8);
    s.groupBorder = rgb(0xa7aeb8);
    s.captionText = rgb(0x4a4f57);
    s.statusTop = rgb(0xf0f2f5);
    s.statusBottom = rgb(0xc9ced7);
    s.statusText = rgb(0x3b3f45);
    s.statusSeparator = rgb(0xa0a7b2);
    s.paneColor = rgb(0xe4e7ec);
    s.titleTop = rgb(0xf2f4f7);
    s.titleBottom = rgb(0xd2d7df);
    s.titleText = rgb(0x3a3e44);
    s.frameBorder = rgb(0x8e96a2);
    s.groupCaptionFace = rgb(0xcfd4dc);
    goldenButtons(s, 0xd8be7c, 0xb9985a);
    s.buttonText = rgb(0x33373d);
    s.editFace = rgb(0xffffff);
    s.editBorder = rgb(0xa7aeb8);
    s.editText = rgb(0x222222);
    s.accent = rgb(0x6f7a8a);
    s.linkText = rgb(0x0033cc);
    s.closeHot = rgb(0xd9453a);
    return s;
}

// Caramel, lilian and the sixth scheme set their six button-highlight colours directly instead of
// through goldenButtons, so changing goldenButtons leaves them as they are.
ColorScheme caramel() {
    ColorScheme s;
    s.name = QStringLiteral("Caramel");
    s.ribbonTop = rgb(0xecd7bb);
    s.ribbonBottom = rgb(0xd9bb93);
    s.tabFace = rgb(0xfcf5ea);
    s.tabText = rgb(0x5a3817);
    s.groupFace = rgb(0xe8d2b3);
    s.groupBorder = rgb(0xb48d5e);
    s.captionText = rgb(0x5a3817);
    s.statusTop = rgb(0xefdcc2);
    s.statusBottom = rgb(0xcfa97a);
    s.statusText = rgb(0x4e2f12);
    s.statusSeparator = rgb(0xa98358);
    s.paneColor = rgb(0xf1e1c9);
    s.titleTop = rgb(0xf1e2cc);
    s.titleBottom = rgb(0xd8b98f);
    s.titleText = rgb(0x4e2f12);
    s.frameBorder = rgb(0x9c7447);
    s.groupCaptionFace = rgb(0xdcc09b);
    s.hotTop = rgb(0xfff3dc);
    s.hotBottom = rgb(0xf9cf8c);
    s.hotBorder = rgb(0xd2a35c);
    s.downTop = rgb(0xf6c583);
    s.downBottom = rgb(0xe99a3e);
    s.downBorder = rgb(0xb5782f);
    s.buttonText = rgb(0x4e2f12);
    s.editFace = rgb(0xfffdf8);
    s.editBorder = rgb(0xb99467);
    s.editText = rgb(0x2b1a08);
    s.accent = rgb(0xb0733a);
    s.linkText = rgb(0x1030c8);
    s.closeHot = rgb(0xc7402d);
    return s;
}

// Lilian keeps the snow flag at its default of false, like every scheme except the sixth.
ColorScheme lilian() {
    ColorScheme s;
    s.name = QStringLiteral("Lilian");
    s.ribbonTop = rgb(0xe6dbf2);
    s.ribbonBottom = rgb(0xd0bfe6);
    s.tabFace = rgb(0xfbf8fe);
    s.tabText = rgb(0x4a2d6d);
    s.groupFace = rgb(0xe0d4ef);
    s.groupBorder = rgb(0xa28bc2);
    s.captionText = rgb(0x4a2d6d);
    s.statusTop = rgb(0xece3f6);
    s.statusBottom = rgb(0xc8b4e0);
    s.statusText = rgb(0x42275f);
    s.statusSeparator = rgb(0x9f86c0);
    s.paneColor = rgb(0xe7ddf3);
    s.titleTop = rgb(0xeee5f7);
    s.titleBottom = rgb(0xd1c0e7);
    s.titleText = rgb(0x3f2560);
    s.frameBorder = rgb(0x8466ad);
    s.groupCaptionFace = rgb(0xd5c6ea);
    s.hotTop = rgb(0xfdf1fb);
    s.hotBottom = rgb(0xefc6ea);
    s.hotBorder = rgb(0xc795c3);
    s.downTop = rgb(0xe9b7e4);
    s.downBottom = rgb(0xd488cc);
    s.downBorder = rgb(0xa8609f);
    s.buttonText = rgb(0x42275f);
    s.editFace = rgb(0xffffff);
    s.editBorder = rgb(0xa993c7);
    s.editText = rgb(0x261538);
    s.accent = rgb(0x8a5cc0);
    s.linkText = rgb(0x1a2fd6);
    s.closeHot = rgb(0xc9405a);
    return s;
}

ColorScheme xmas() {
    ColorScheme s;
    // byName matches this string exactly, spelling and case included.
    s.name = QStringLiteral("Xmas2008Blue");
    s.ribbonTop = rgb(0x2b5ea6);
    s.ribbonBottom = rgb(0x1a4585);
    s.tabFace = rgb(0xeef5fd);
    s.tabText = rgb(0x123a72);
    s.groupFace = rgb(0xc5daf3);
    s.groupBorder = rgb(0x4f7fbf);
    s.captionText = rgb(0x123a72);
    s.statusTop = rgb(0x2a5a9e);
    s.statusBottom = rgb(0x11335f);
    s.statusText = rgb(0xffffff);
    s.statusSeparator = rgb(0xc8102e);
    s.paneColor = rgb(0xd6e6f8);
    s.titleTop = rgb(0x22528f);
    s.titleBottom = rgb(0x0f2f5c);
    s.titleText = rgb(0xffffff);
    s.frameBorder = rgb(0x0b2244);
    s.groupCaptionFace = rgb(0xb3cdee);
    s.hotTop = rgb(0xffffff);
    s.hotBottom = rgb(0xd3e8ff);
    s.hotBorder = rgb(0x7fb0e6);
    s.downTop = rgb(0xffd9d9);
    s.downBottom = rgb(0xf09a9a);
    s.downBorder = rgb(0xc8102e);
    s.buttonText = rgb(0x123a72);
    s.editFace = rgb(0xffffff);
    s.editBorder = rgb(0x6f98cf);
    s.editText = rgb(0x0d2240);
    s.accent = rgb(0xc8102e);
    s.linkText = rgb(0xa9d6ff);
    s.closeHot = rgb(0xc8102e);
    // The only scheme that turns snow on.
    s.snow = true;
    return s;
}

// Built once, on the first call, by a function-local static whose initialisation C++ makes
// thread-safe; the references byName hands out therefore stay valid until the program ends.
const std::array<ColorScheme, 6>& schemes() {
    // The order here is the order names() reports, and its first entry is the fallback of byName.
    // Adding a scheme means raising the array size in both places.
    static const std::array<ColorScheme, 6> all{blue(), black(), silver(), caramel(), lilian(), xmas()};
    return all;
}

} // namespace

// A linear, case-sensitive comparison over the six entries; the first match wins.
const ColorScheme& ColorScheme::byName(const QString& name) {
    for (const auto& scheme : schemes())
        if (scheme.name == name) return scheme;
    // An unknown or empty name gives the first scheme, Blue, instead of failing, so callers always
    // get a full palette.
    return schemes().front();
}

// Builds a new list on each call, in array order: Blue, Black, Silver, Caramel, Lilian, then the
// sixth.
QStringList ColorScheme::names() {
    QStringList names;
    for (const auto& scheme : schemes())
        names << scheme.name;
    return names;
}
