// The palettes of the six colour schemes.
#include "ui/Skins.h"

#include <array>

namespace {

// Splits a packed 0xRRGGBB value into its three bytes; for example, 0x123456 gives red 0x12, green
// 0x34 and blue 0x56. Bits above the low 24 are masked away, and the colour comes out fully
// opaque.
QColor rgb(unsigned value) {
    return QColor::fromRgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

// Buttons under the mouse and pressed buttons glow in warm gold in the schemes modelled on office
// applications; the other schemes bring their own highlight.
void goldenButtons(TColorScheme& s, unsigned hotBorder, unsigned downBorder) {
    // Only the two border colours change from scheme to scheme, while the four faces stay the
    // same. Blue, Black and Silver use this helper; Caramel, Lilian and the Xmas scheme set all
    // six Hot and Down fields themselves.
    s.HotTop = rgb(0xfff6d2);
    s.HotBottom = rgb(0xffd97a);
    s.HotBorder = rgb(hotBorder);
    s.DownTop = rgb(0xfddca0);
    s.DownBottom = rgb(0xf7b34f);
    s.DownBorder = rgb(downBorder);
}

// Each scheme factory fills every colour field of a fresh TColorScheme and leaves Snow at its
// default of false. Blue also serves as the fallback for unknown names, because it sits first in
// the array.
TColorScheme blue() {
    TColorScheme s;
    s.Name = QStringLiteral("Blue");
    s.RibbonTop = rgb(0xdbe8f8);
    s.RibbonBottom = rgb(0xc5d9f2);
    s.TabFace = rgb(0xf5f9fe);
    s.TabText = rgb(0x15428b);
    s.GroupFace = rgb(0xc8dbf2);
    s.GroupBorder = rgb(0x8db2e3);
    s.CaptionText = rgb(0x15428b);
    s.StatusTop = rgb(0xdde9f8);
    s.StatusBottom = rgb(0xb4cdee);
    s.StatusText = rgb(0x15428b);
    s.StatusSeparator = rgb(0x8aa8d2);
    s.PaneColor = rgb(0xbfdbff);
    s.TitleTop = rgb(0xe3eefc);
    s.TitleBottom = rgb(0xc6daf4);
    s.TitleText = rgb(0x1e3f74);
    s.FrameBorder = rgb(0x6b90c5);
    s.GroupCaptionFace = rgb(0xc1d7f1);
    // The helper writes only the Hot and Down fields, so calling it between the other assignments
    // overwrites nothing set here.
    goldenButtons(s, 0xe0c27a, 0xc29b5a);
    s.ButtonText = rgb(0x15428b);
    s.EditFace = rgb(0xffffff);
    s.EditBorder = rgb(0x9ebbe0);
    s.EditText = rgb(0x1b2a44);
    s.Accent = rgb(0x3a74c8);
    s.LinkText = rgb(0x0000ff);
    s.CloseHot = rgb(0xd9453a);
    return s;
}

// The ribbon, status bar and title use one set of values, while the tab, group panels and edits
// keep their own. So the text colours are set per surface rather than once for the whole scheme.
TColorScheme black() {
    TColorScheme s;
    s.Name = QStringLiteral("Black");
    s.RibbonTop = rgb(0x535353);
    s.RibbonBottom = rgb(0x3a3a3a);
    s.TabFace = rgb(0xeef0f2);
    s.TabText = rgb(0x262626);
    s.GroupFace = rgb(0xc9ccd1);
    s.GroupBorder = rgb(0x8c9096);
    s.CaptionText = rgb(0x2b2b2b);
    s.StatusTop = rgb(0x4d4d4d);
    s.StatusBottom = rgb(0x262626);
    s.StatusText = rgb(0xededed);
    s.StatusSeparator = rgb(0x6e6e6e);
    s.PaneColor = rgb(0xd4d6da);
    s.TitleTop = rgb(0x4a4a4a);
    s.TitleBottom = rgb(0x1f1f1f);
    s.TitleText = rgb(0xf2f2f2);
    s.FrameBorder = rgb(0x121212);
    s.GroupCaptionFace = rgb(0xb7bbc1);
    goldenButtons(s, 0xd0b46c, 0xb08c4e);
    s.ButtonText = rgb(0x1f1f1f);
    s.EditFace = rgb(0xffffff);
    s.EditBorder = rgb(0x8c9096);
    s.EditText = rgb(0x111111);
    s.Accent = rgb(0x5a5f66);
    s.LinkText = rgb(0x8ec5ff);
    s.CloseHot = rgb(0xd9453a);
    return s;
}

TColorScheme silver() {
    TColorScheme s;
    s.Name = QStringLiteral("Silver");
    s.RibbonTop = rgb(0xe9ecf1);
    s.RibbonBottom = rgb(0xd3d8e0);
    s.TabFace = rgb(0xfbfcfd);
    s.TabText = rgb(0x3b3f45);
    s.GroupFace = rgb(0xdde1e8);
    s.GroupBorder = rgb(0xa7aeb8);
    s.CaptionText = rgb(0x4a4f57);
    s.StatusTop = rgb(0xf0f2f5);
    s.StatusBottom = rgb(0xc9ced7);
    s.StatusText = rgb(0x3b3f45);
    s.StatusSeparator = rgb(0xa0a7b2);
    s.PaneColor = rgb(0xe4e7ec);
    s.TitleTop = rgb(0xf2f4f7);
    s.TitleBottom = rgb(0xd2d7df);
    s.TitleText = rgb(0x3a3e44);
    s.FrameBorder = rgb(0x8e96a2);
    s.GroupCaptionFace = rgb(0xcfd4dc);
    goldenButtons(s, 0xd8be7c, 0xb9985a);
    s.ButtonText = rgb(0x33373d);
    s.EditFace = rgb(0xffffff);
    s.EditBorder = rgb(0xa7aeb8);
    s.EditText = rgb(0x222222);
    s.Accent = rgb(0x6f7a8a);
    s.LinkText = rgb(0x0033cc);
    s.CloseHot = rgb(0xd9453a);
    return s;
}

// From here on, each scheme writes its Hot and Down colours directly instead of calling
// goldenButtons.
TColorScheme caramel() {
    TColorScheme s;
    s.Name = QStringLiteral("Caramel");
    s.RibbonTop = rgb(0xecd7bb);
    s.RibbonBottom = rgb(0xd9bb93);
    s.TabFace = rgb(0xfcf5ea);
    s.TabText = rgb(0x5a3817);
    s.GroupFace = rgb(0xe8d2b3);
    s.GroupBorder = rgb(0xb48d5e);
    s.CaptionText = rgb(0x5a3817);
    s.StatusTop = rgb(0xefdcc2);
    s.StatusBottom = rgb(0xcfa97a);
    s.StatusText = rgb(0x4e2f12);
    s.StatusSeparator = rgb(0xa98358);
    s.PaneColor = rgb(0xf1e1c9);
    s.TitleTop = rgb(0xf1e2cc);
    s.TitleBottom = rgb(0xd8b98f);
    s.TitleText = rgb(0x4e2f12);
    s.FrameBorder = rgb(0x9c7447);
    s.GroupCaptionFace = rgb(0xdcc09b);
    s.HotTop = rgb(0xfff3dc);
    s.HotBottom = rgb(0xf9cf8c);
    s.HotBorder = rgb(0xd2a35c);
    s.DownTop = rgb(0xf6c583);
    s.DownBottom = rgb(0xe99a3e);
    s.DownBorder = rgb(0xb5782f);
    s.ButtonText = rgb(0x4e2f12);
    s.EditFace = rgb(0xfffdf8);
    s.EditBorder = rgb(0xb99467);
    s.EditText = rgb(0x2b1a08);
    s.Accent = rgb(0xb0733a);
    s.LinkText = rgb(0x1030c8);
    s.CloseHot = rgb(0xc7402d);
    return s;
}

TColorScheme lilian() {
    TColorScheme s;
    s.Name = QStringLiteral("Lilian");
    s.RibbonTop = rgb(0xe6dbf2);
    s.RibbonBottom = rgb(0xd0bfe6);
    s.TabFace = rgb(0xfbf8fe);
    s.TabText = rgb(0x4a2d6d);
    s.GroupFace = rgb(0xe0d4ef);
    s.GroupBorder = rgb(0xa28bc2);
    s.CaptionText = rgb(0x4a2d6d);
    s.StatusTop = rgb(0xece3f6);
    s.StatusBottom = rgb(0xc8b4e0);
    s.StatusText = rgb(0x42275f);
    s.StatusSeparator = rgb(0x9f86c0);
    s.PaneColor = rgb(0xe7ddf3);
    s.TitleTop = rgb(0xeee5f7);
    s.TitleBottom = rgb(0xd1c0e7);
    s.TitleText = rgb(0x3f2560);
    s.FrameBorder = rgb(0x8466ad);
    s.GroupCaptionFace = rgb(0xd5c6ea);
    s.HotTop = rgb(0xfdf1fb);
    s.HotBottom = rgb(0xefc6ea);
    s.HotBorder = rgb(0xc795c3);
    s.DownTop = rgb(0xe9b7e4);
    s.DownBottom = rgb(0xd488cc);
    s.DownBorder = rgb(0xa8609f);
    s.ButtonText = rgb(0x42275f);
    s.EditFace = rgb(0xffffff);
    s.EditBorder = rgb(0xa993c7);
    s.EditText = rgb(0x261538);
    s.Accent = rgb(0x8a5cc0);
    s.LinkText = rgb(0x1a2fd6);
    s.CloseHot = rgb(0xc9405a);
    return s;
}

TColorScheme xmas() {
    TColorScheme s;
    // The stored Name differs from the factory's name. Lookups compare against Name, so callers
    // must pass this exact string.
    s.Name = QStringLiteral("Xmas2008Blue");
    s.RibbonTop = rgb(0x2b5ea6);
    s.RibbonBottom = rgb(0x1a4585);
    s.TabFace = rgb(0xeef5fd);
    s.TabText = rgb(0x123a72);
    s.GroupFace = rgb(0xc5daf3);
    s.GroupBorder = rgb(0x4f7fbf);
    s.CaptionText = rgb(0x123a72);
    s.StatusTop = rgb(0x2a5a9e);
    s.StatusBottom = rgb(0x11335f);
    s.StatusText = rgb(0xffffff);
    s.StatusSeparator = rgb(0xc8102e);
    s.PaneColor = rgb(0xd6e6f8);
    s.TitleTop = rgb(0x22528f);
    s.TitleBottom = rgb(0x0f2f5c);
    s.TitleText = rgb(0xffffff);
    s.FrameBorder = rgb(0x0b2244);
    s.GroupCaptionFace = rgb(0xb3cdee);
    s.HotTop = rgb(0xffffff);
    s.HotBottom = rgb(0xd3e8ff);
    s.HotBorder = rgb(0x7fb0e6);
    s.DownTop = rgb(0xffd9d9);
    s.DownBottom = rgb(0xf09a9a);
    s.DownBorder = rgb(0xc8102e);
    s.ButtonText = rgb(0x123a72);
    s.EditFace = rgb(0xffffff);
    s.EditBorder = rgb(0x6f98cf);
    s.EditText = rgb(0x0d2240);
    s.Accent = rgb(0xc8102e);
    s.LinkText = rgb(0xa9d6ff);
    s.CloseHot = rgb(0xc8102e);
    // Snow is set only in this scheme; the other five keep the default of false.
    s.Snow = true;
    return s;
}

// The function-local static is built once, on the first call, and lives until the program ends.
// That is why ColorScheme can hand out references into it. The array order is both the order of
// ColorSchemeNames and the source of the fallback.
const std::array<TColorScheme, 6>& schemes() {
    static const std::array<TColorScheme, 6> all{blue(), black(), silver(), caramel(), lilian(), xmas()};
    return all;
}

} // namespace

// A linear search with exact, case-sensitive QString equality. For example, "blue" matches nothing
// and falls through to front(). The returned reference points into the static array, so it never
// dangles.
const TColorScheme& ColorScheme(const QString& name) {
    for (const auto& scheme : schemes())
        if (scheme.Name == name) return scheme;
    // An unknown or empty name lands here and gets the first scheme, Blue.
    return schemes().front();
}

// The list is rebuilt on every call, in array order: Blue, Black, Silver, Caramel, Lilian, then
// the Xmas scheme's Name.
QStringList ColorSchemeNames() {
    QStringList names;
    for (const auto& scheme : schemes())
        names << scheme.Name;
    return names;
}
