// Draws the ribbon's pictures: 20 small (16 x 16) and 15 large (32 x 32) bar item images and the
// application button's picture, each at one, two and three times its size.
//
// Every picture is drawn with vector shapes on a 32-unit square (36 units for the application
// button), so all sizes come from the same drawing. Small pictures leave out the finer details.
// Picture numbers are those of the image lists: the same number shows the same thing in both lists.
#include "ui/ColorScheme.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSmallCount = 20;
constexpr int kLargeCount = 15;
constexpr int kAppSize = 36;
const char* const kScaleSuffix[] = {"", "@2x", "@3x"};

QColor hex(unsigned v) {
    return QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
}

QLinearGradient vertical(double top, double bottom, const QColor& a, const QColor& b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// A rectangle with a crisp one-pixel border: the border colour fills the outer rectangle and the
// face fills the inner one. unit is the size of one device pixel in drawing units.
void framedRect(QPainter& p, const QRectF& outer, const QBrush& border, const QBrush& face, double unit,
                double radius = 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(border);
    if (radius > 0)
        p.drawRoundedRect(outer, radius, radius);
    else
        p.drawRect(outer);
    p.setBrush(face);
    const QRectF inner = outer.adjusted(unit, unit, -unit, -unit);
    if (radius > 0)
        p.drawRoundedRect(inner, std::max(0.0, radius - unit), std::max(0.0, radius - unit));
    else
        p.drawRect(inner);
}

struct Canvas {
    QPainter& p;
    bool small;  // drawn at 16 pixels: fewer details
    double unit; // one device pixel in drawing units
};

// 0: the game's mark, a wooden crate.
void drawCrate(Canvas& c) {
    QPainter& p = c.p;
    const double u = c.unit;
    framedRect(p, QRectF(4, 5, 24, 23), hex(0x6b3f12), vertical(5, 28, hex(0xe8b068), hex(0xbb7530)), u, 2);
    // The frame of the crate's face and its diagonal brace.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hex(0x7d4a18), c.small ? 2 : 1.5));
    p.drawRect(QRectF(8, 9, 16, 15));
    p.setPen(QPen(hex(0x7d4a18), c.small ? 2.5 : 2.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(9, 23), QPointF(23, 10));
    if (!c.small) {
        p.setPen(QPen(QColor(255, 235, 190, 150), 1));
        p.drawLine(QPointF(6, 7.5), QPointF(26, 7.5));
        // Nail heads in the corners.
        p.setPen(Qt::NoPen);
        p.setBrush(hex(0x5a3410));
        for (const QPointF& nail :
             {QPointF(6.5, 7.5), QPointF(25.5, 7.5), QPointF(6.5, 25.5), QPointF(25.5, 25.5)})
            p.drawEllipse(nail, 0.9, 0.9);
    }
}

// 1: close, a red disc with a white cross.
void drawClose(Canvas& c) {
    QPainter& p = c.p;
    QRadialGradient disc(QPointF(12, 10), 18);
    disc.setColorAt(0, hex(0xff8c7e));
    disc.setColorAt(0.6, hex(0xe0473a));
    disc.setColorAt(1, hex(0xb3261b));
    p.setPen(QPen(hex(0x8a1c13), c.small ? 2 : 1));
    p.setBrush(disc);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setPen(QPen(Qt::white, c.small ? 4 : 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(11, 21), QPointF(21, 11));
}

// 2 to 7: a colour scheme, shown as a small window painted in that scheme.
void drawScheme(Canvas& c, const ColorScheme& s) {
    QPainter& p = c.p;
    const double u = c.unit;
    const QRectF outer(3, 4, 26, 24);
    framedRect(p, outer, s.frameBorder, Qt::transparent, u, 2);
    // The caption bar, the ribbon's groups and the status bar.
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(4, 11, s.titleTop, s.titleBottom));
    p.drawRect(QRectF(3 + u, 4 + u, 26 - 2 * u, 7 - u));
    p.setBrush(vertical(11, 24, s.tabFace, s.groupFace));
    p.drawRect(QRectF(3 + u, 11, 26 - 2 * u, 13));
    p.setBrush(vertical(24, 28, s.statusTop, s.statusBottom));
    p.drawRect(QRectF(3 + u, 24, 26 - 2 * u, 4 - u));
    if (!c.small) {
        for (int g = 0; g < 3; ++g)
            framedRect(p, QRectF(6 + g * 7, 13, 6, 9), s.groupBorder, s.groupFace, u, 1);
        p.setBrush(s.titleText);
        p.drawRect(QRectF(12, 7, 8, 1));
        p.setBrush(s.linkText);
        p.drawRect(QRectF(6, 25.5, 7, 1));
    } else {
        p.setBrush(s.groupBorder);
        p.drawRect(QRectF(16 - u / 2, 13, u, 9));
    }
    if (s.snow) {
        p.setPen(QPen(Qt::white, c.small ? 2 : 1.2, Qt::SolidLine, Qt::RoundCap));
        const QPointF centre(c.small ? 10 : 24.5, 8);
        const double r = c.small ? 3 : 3;
        for (int arm = 0; arm < 3; ++arm) {
            const double a = arm * M_PI / 3;
            const QPointF d(std::cos(a) * r, std::sin(a) * r);
            p.drawLine(centre - d, centre + d);
        }
        // A red bauble on the caption bar.
        p.setPen(Qt::NoPen);
        p.setBrush(hex(0xd0142f));
        p.drawEllipse(QPointF(c.small ? 22 : 7.5, 8), c.small ? 2.2 : 1.8, c.small ? 2.2 : 1.8);
    }
}

// 8: the frame switch, a window with a ribbon-drawn caption bar and a gold ribbon under it.
void drawRibbonForm(Canvas& c) {
    QPainter& p = c.p;
    const double u = c.unit;
    framedRect(p, QRectF(2, 4, 28, 24), hex(0x3f5f8f), Qt::white, u, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(4, 11, hex(0x79a8e6), hex(0x3566b4)));
    p.drawRect(QRectF(2 + u, 4 + u, 28 - 2 * u, 7 - u));
    p.setBrush(vertical(11, 16, hex(0xfbe08f), hex(0xe3a633)));
    p.drawRect(QRectF(2 + u, 11, 28 - 2 * u, 5));
    // Caption buttons.
    p.setBrush(Qt::white);
    if (c.small) {
        p.drawRect(QRectF(22, 6, 4, 2));
    } else {
        p.drawRect(QRectF(20, 8, 3, 1));
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(25, 6), QPointF(28, 9));
        p.drawLine(QPointF(25, 9), QPointF(28, 6));
        // The bow of the ribbon.
        p.setPen(QPen(hex(0xb07a16), 1));
        p.setBrush(hex(0xf6c94e));
        QPainterPath bow;
        bow.moveTo(9, 13.5);
        bow.lineTo(5, 11.5);
        bow.lineTo(5, 15.5);
        bow.closeSubpath();
        bow.moveTo(9, 13.5);
        bow.lineTo(13, 11.5);
        bow.lineTo(13, 15.5);
        bow.closeSubpath();
        p.drawPath(bow);
        // Lines of text in the window's body.
        p.setPen(Qt::NoPen);
        p.setBrush(hex(0xb8c4d6));
        for (int line = 0; line < 3; ++line)
            p.drawRect(QRectF(6, 19 + line * 2.5, line == 2 ? 12 : 20, 1));
    }
}

// 9: sound effects, a loudspeaker with its waves.
void drawSound(Canvas& c) {
    QPainter& p = c.p;
    p.setPen(QPen(hex(0x3f4751), c.small ? 1.6 : 1));
    p.setBrush(vertical(12, 20, hex(0xaab4c0), hex(0x6c7682)));
    QPainterPath body;
    body.addRect(QRectF(4, 12, 6, 8));
    body.moveTo(10, 12);
    body.lineTo(17, 6);
    body.lineTo(17, 26);
    body.lineTo(10, 20);
    body.closeSubpath();
    p.drawPath(body.simplified());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hex(0x2e6fd0), c.small ? 2.4 : 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(14, 10, 10, 12), -50 * 16, 100 * 16);
    p.drawArc(QRectF(14, 5, 16, 22), -50 * 16, 100 * 16);
}

// 10: music, two beamed eighth notes.
void drawMusic(Canvas& c) {
    QPainter& p = c.p;
    const QColor ink = hex(0x1d4f9c);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(4, 28, hex(0x4c86d8), ink));
    for (const QPointF& head : {QPointF(9, 24), QPointF(22, 21)}) {
        p.save();
        p.translate(head);
        p.rotate(-20);
        p.drawEllipse(QPointF(0, 0), 5, 3.6);
        p.restore();
    }
    const double stem = c.small ? 2.4 : 1.8;
    p.setBrush(ink);
    p.drawRect(QRectF(13 - stem, 7, stem, 16.5));
    p.drawRect(QRectF(26 - stem, 4, stem, 16.5));
    QPainterPath beam;
    beam.moveTo(13 - stem, 7);
    beam.lineTo(26, 4);
    beam.lineTo(26, 8.5);
    beam.lineTo(13 - stem, 11.5);
    beam.closeSubpath();
    p.drawPath(beam);
}

// 11: the player, head and shoulders.
void drawUser(Canvas& c) {
    QPainter& p = c.p;
    const double w = c.small ? 1.6 : 1;
    p.setPen(QPen(hex(0x24539a), w));
    p.setBrush(vertical(18, 30, hex(0x6aa2ef), hex(0x2f68c0)));
    QPainterPath shoulders;
    shoulders.moveTo(5, 29);
    shoulders.cubicTo(5, 20, 10, 18, 16, 18);
    shoulders.cubicTo(22, 18, 27, 20, 27, 29);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    QRadialGradient skin(QPointF(14, 8), 8);
    skin.setColorAt(0, hex(0xffe2b8));
    skin.setColorAt(1, hex(0xe6a862));
    p.setPen(QPen(hex(0xa8713a), w));
    p.setBrush(skin);
    p.drawEllipse(QPointF(16, 10.5), 6, 6.5);
}

// 12: restart, a green circular arrow.
void drawRefresh(Canvas& c) {
    QPainter& p = c.p;
    const double width = c.small ? 4 : 3.6;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hex(0x1f7a2a), width + (c.small ? 2 : 1.6), Qt::SolidLine, Qt::FlatCap));
    const QRectF circle(7, 7, 18, 18);
    p.drawArc(circle, 60 * 16, 270 * 16);
    p.setPen(QPen(hex(0x4cc159), width, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(circle, 60 * 16, 270 * 16);
    // The arrow's head at the end of the arc (at 330 degrees), pointing on along the circle.
    const double a = -30 * M_PI / 180;
    const QPointF end(16 + 9 * std::cos(a), 16 - 9 * std::sin(a));
    const QPointF along(-std::sin(a), -std::cos(a)); // the arc runs counter-clockwise
    const QPointF across(-along.y(), along.x());
    QPainterPath head;
    head.moveTo(end + along * 6.5);
    head.lineTo(end + across * 5.5 - along * 1.5);
    head.lineTo(end - across * 5.5 - along * 1.5);
    head.closeSubpath();
    p.setPen(QPen(hex(0x1f7a2a), c.small ? 1.6 : 1));
    p.setBrush(hex(0x4cc159));
    p.drawPath(head);
}

// 13: open, a yellow folder with its front flap open.
void drawOpen(Canvas& c) {
    QPainter& p = c.p;
    const double w = c.small ? 1.6 : 1;
    p.setPen(QPen(hex(0x9c700c), w));
    p.setBrush(vertical(6, 26, hex(0xf2c94c), hex(0xd69e1e)));
    QPainterPath back;
    back.moveTo(3, 27);
    back.lineTo(3, 7);
    back.lineTo(11, 7);
    back.lineTo(13, 9.5);
    back.lineTo(26, 9.5);
    back.lineTo(26, 27);
    back.closeSubpath();
    p.drawPath(back);
    if (!c.small) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 11, 15, 6));
        p.setPen(QPen(hex(0x9c700c), w));
    }
    p.setBrush(vertical(14, 27, hex(0xfde58f), hex(0xf0b93a)));
    QPainterPath flap;
    flap.moveTo(3, 27);
    flap.lineTo(7.5, 14);
    flap.lineTo(30, 14);
    flap.lineTo(26, 27);
    flap.closeSubpath();
    p.drawPath(flap);
}

// 14: save, a blue diskette.
void drawSave(Canvas& c) {
    QPainter& p = c.p;
    const double u = c.unit;
    QPainterPath disk;
    disk.moveTo(4, 6);
    disk.quadTo(4, 4, 6, 4);
    disk.lineTo(24, 4);
    disk.lineTo(28, 8);
    disk.lineTo(28, 26);
    disk.quadTo(28, 28, 26, 28);
    disk.lineTo(6, 28);
    disk.quadTo(4, 28, 4, 26);
    disk.closeSubpath();
    p.setPen(QPen(hex(0x1c3b73), c.small ? 1.6 : 1));
    p.setBrush(vertical(4, 28, hex(0x5d8fe0), hex(0x2a59aa)));
    p.drawPath(disk);
    // The metal shutter and its slot, and the label.
    framedRect(p, QRectF(9, 4.5, 13, 8), hex(0x7b8796), vertical(4, 12, hex(0xf0f3f7), hex(0xc4ccd6)), u);
    p.setBrush(hex(0x3c4652));
    p.drawRect(QRectF(17, 6, c.small ? 2.5 : 2.5, 5));
    framedRect(p, QRectF(8, 16, 16, 12 - u), hex(0xb9c6d8), Qt::white, u);
    if (!c.small) {
        p.setBrush(hex(0x9fb3cf));
        p.drawRect(QRectF(10, 19, 12, 1));
        p.drawRect(QRectF(10, 22, 12, 1));
    }
}

// 15: the maker's web site, a globe.
void drawGlobe(Canvas& c) {
    QPainter& p = c.p;
    QRadialGradient sea(QPointF(12, 10), 18);
    sea.setColorAt(0, hex(0x9bd3ff));
    sea.setColorAt(0.6, hex(0x3d8fe0));
    sea.setColorAt(1, hex(0x1b5fae));
    p.setPen(QPen(hex(0x164e8c), c.small ? 2 : 1));
    p.setBrush(sea);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setPen(QPen(QColor(255, 255, 255, 200), c.small ? 1.8 : 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 5.5, 13);
    p.drawLine(QPointF(3, 16), QPointF(29, 16));
    if (!c.small) {
        p.drawLine(QPointF(16, 3), QPointF(16, 29));
        p.drawArc(QRectF(5, 3, 22, 12), 200 * 16, 140 * 16);
        p.drawArc(QRectF(5, 17, 22, 12), 20 * 16, 140 * 16);
    }
}

// 16 and 17: undo and redo, a blue arrow that turns back to the left, and the same arrow turned
// to the right.
void drawUndoArrow(Canvas& c, bool redo) {
    QPainter& p = c.p;
    if (redo) {
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    const double width = c.small ? 4 : 3.6;
    // The shaft leaves the head to the right, turns down and back round, and ends below it.
    QPainterPath shaft;
    shaft.moveTo(11, 11);
    shaft.lineTo(18, 11);
    shaft.arcTo(QRectF(11, 11, 14, 14), 90, -180);
    shaft.lineTo(12, 25);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hex(0x1d4f9c), width + (c.small ? 2 : 1.6), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(shaft);
    p.setPen(QPen(hex(0x4c86d8), width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(shaft);
    // The arrow's head at the shaft's left end, pointing left.
    QPainterPath head;
    head.moveTo(3, 11);
    head.lineTo(12, 4.5);
    head.lineTo(12, 17.5);
    head.closeSubpath();
    p.setPen(QPen(hex(0x1d4f9c), c.small ? 1.6 : 1));
    p.setBrush(hex(0x4c86d8));
    p.drawPath(head);
}

// 18: the hint, a lit yellow bulb on a grey screw base.
void drawHintBulb(Canvas& c) {
    QPainter& p = c.p;
    // The glass: a round top narrowing to the neck.
    QPainterPath glass;
    glass.moveTo(11.5, 21);
    glass.cubicTo(11.5, 17, 6, 15, 6, 10.5);
    glass.cubicTo(6, 5, 10.5, 2, 16, 2);
    glass.cubicTo(21.5, 2, 26, 5, 26, 10.5);
    glass.cubicTo(26, 15, 20.5, 17, 20.5, 21);
    glass.closeSubpath();
    QRadialGradient light(QPointF(13.5, 8), 14);
    light.setColorAt(0, hex(0xfffde0));
    light.setColorAt(0.5, hex(0xffe14d));
    light.setColorAt(1, hex(0xf0a818));
    p.setPen(QPen(hex(0x9c6a0c), c.small ? 2 : 1.2));
    p.setBrush(light);
    p.drawPath(glass);
    if (!c.small) {
        // The filament, seen through the glass.
        p.setPen(QPen(hex(0xb5730e), 1.1, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath wire;
        wire.moveTo(13.5, 20);
        wire.lineTo(13.5, 13);
        wire.cubicTo(14.5, 10.5, 15.5, 13.5, 16, 11.5);
        wire.cubicTo(16.5, 13.5, 17.5, 10.5, 18.5, 13);
        wire.lineTo(18.5, 20);
        p.drawPath(wire);
    }
    // The screw base, in three bands, and its contact.
    QLinearGradient metal(11, 0, 21, 0);
    metal.setColorAt(0, hex(0x8a9099));
    metal.setColorAt(0.45, hex(0xe4e8ee));
    metal.setColorAt(1, hex(0x6c727b));
    p.setPen(QPen(hex(0x4a4f57), c.small ? 1.4 : 1));
    p.setBrush(metal);
    const int bands = c.small ? 2 : 3;
    const double band = 7.0 / bands;
    for (int i = 0; i < bands; ++i)
        p.drawRoundedRect(QRectF(11.5, 21 + i * band, 9, band), 1.2, 1.2);
    p.setBrush(hex(0x4a4f57));
    p.drawRoundedRect(QRectF(14, 28, 4, 2.5), 1, 1);
}

// 19: open levels, the open folder with a small crate standing in front of it.
void drawOpenLevels(Canvas& c) {
    drawOpen(c);
    QPainter& p = c.p;
    p.save();
    p.translate(13, 12);
    p.scale(0.62, 0.62);
    Canvas crate{p, c.small, c.unit / 0.62};
    drawCrate(crate);
    p.restore();
}

using Drawing = std::function<void(Canvas&)>;

Drawing pictureNumber(int index) {
    auto scheme = [](const char* name) {
        return [name](Canvas& c) { drawScheme(c, ColorScheme::byName(QString::fromLatin1(name))); };
    };
    switch (index) {
    case 0:
        return drawCrate;
    case 1:
        return drawClose;
    case 2:
        return scheme("Blue");
    case 3:
        return scheme("Black");
    case 4:
        return scheme("Silver");
    case 5:
        return scheme("Caramel");
    case 6:
        return scheme("Lilian");
    case 7:
        return scheme("Xmas2008Blue");
    case 8:
        return drawRibbonForm;
    case 9:
        return drawSound;
    case 10:
        return drawMusic;
    case 11:
        return drawUser;
    case 12:
        return drawRefresh;
    case 13:
        return drawOpen;
    case 14:
        return drawSave;
    case 16:
        return [](Canvas& c) { drawUndoArrow(c, false); };
    case 17:
        return [](Canvas& c) { drawUndoArrow(c, true); };
    case 18:
        return drawHintBulb;
    case 19:
        return drawOpenLevels;
    default:
        return drawGlobe;
    }
}

QImage render(const Drawing& drawing, int size, int scale) {
    QImage image(size * scale, size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double factor = size * scale / 32.0;
    p.scale(factor, factor);
    Canvas canvas{p, size <= 16, 1.0 / factor};
    drawing(canvas);
    return image;
}

// The application's picture, in kAppSize units: an amber jewel with the crate in it. `pixel` is one
// device pixel in those units.
void paintApplicationPicture(QPainter& p, double pixel) {
    QRadialGradient glow(QPointF(13, 10), 27);
    glow.setColorAt(0, hex(0xfffbe0));
    glow.setColorAt(0.45, hex(0xf6bd52));
    glow.setColorAt(1, hex(0xa65c14));
    p.setPen(QPen(hex(0x7a4210), 1));
    p.setBrush(glow);
    p.drawEllipse(QRectF(1, 1, 34, 34));
    // The gloss on the jewel's upper half.
    QLinearGradient gloss(0, 2, 0, 18);
    gloss.setColorAt(0, QColor(255, 255, 255, 170));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(6, 2.5, 24, 15));
    p.translate(8, 8.5);
    p.scale(20.0 / 32, 20.0 / 32);
    Canvas canvas{p, false, pixel * 32.0 / 20};
    drawCrate(canvas);
}

// The application button.
QImage renderApplicationPicture(int scale) {
    QImage image(kAppSize * scale, kAppSize * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    paintApplicationPicture(p, 1.0 / scale);
    return image;
}

// The desktop icon: the application's picture as cratewright.svg and as cratewright-N.png at the
// sizes of the icon theme, written into `folder` (the build does this; nothing is committed).
int writeIcons(const QString& folder) {
    QDir().mkpath(folder);
    QSvgGenerator svg;
    svg.setFileName(folder + QStringLiteral("/cratewright.svg"));
    svg.setSize(QSize(kAppSize, kAppSize));
    svg.setViewBox(QRect(0, 0, kAppSize, kAppSize));
    svg.setTitle(QStringLiteral("Cratewright"));
    {
        QPainter p(&svg);
        p.setRenderHint(QPainter::Antialiasing);
        paintApplicationPicture(p, 1.0 / 8);
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / double(kAppSize), size / double(kAppSize));
        paintApplicationPicture(p, kAppSize / double(size));
        p.end();
        const QString path = folder + QStringLiteral("/cratewright-%1.png").arg(size);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

struct Picture {
    QString relativePath; // below src/ui/images/ribbon/, without the scale suffix and extension
    std::function<QImage(int scale)> render;
};

std::vector<Picture> allPictures() {
    std::vector<Picture> pictures;
    for (int i = 0; i < kSmallCount; ++i)
        pictures.push_back({QStringLiteral("small/%1").arg(i, 2, 10, QLatin1Char('0')),
                            [i](int scale) { return render(pictureNumber(i), 16, scale); }});
    for (int i = 0; i < kLargeCount; ++i)
        pictures.push_back({QStringLiteral("large/%1").arg(i, 2, 10, QLatin1Char('0')),
                            [i](int scale) { return render(pictureNumber(i), 32, scale); }});
    pictures.push_back({QStringLiteral("app"), renderApplicationPicture});
    return pictures;
}

QString fileName(const Picture& picture, int scale) {
    return picture.relativePath + QString::fromLatin1(kScaleSuffix[scale - 1]) + QStringLiteral(".png");
}

int writeAll(const QString& repository) {
    const QDir out(repository + QStringLiteral("/src/ui/images/ribbon"));
    QString qrc;
    QTextStream list(&qrc);
    list << "<!-- The ribbon's pictures, written by tools/gen-ribbon-images. -->\n"
         << "<RCC>\n  <qresource prefix=\"/images/ribbon\">\n";
    for (const Picture& picture : allPictures()) {
        for (int scale = 1; scale <= 3; ++scale) {
            const QString name = fileName(picture, scale);
            const QString path = out.filePath(name);
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!picture.render(scale).save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            list << "    <file alias=\"" << name << "\">images/ribbon/" << name << "</file>\n";
        }
    }
    list << "  </qresource>\n</RCC>\n";
    QFile resources(repository + QStringLiteral("/src/ui/RibbonImages.qrc"));
    if (!resources.open(QIODevice::WriteOnly | QIODevice::Truncate) || resources.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(resources.fileName()));
        return 1;
    }
    return 0;
}

int checkAll(const QString& repository) {
    const QDir out(repository + QStringLiteral("/src/ui/images/ribbon"));
    int differences = 0;
    for (const Picture& picture : allPictures()) {
        for (int scale = 1; scale <= 3; ++scale) {
            const QString name = fileName(picture, scale);
            const QImage committed =
                QImage(out.filePath(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (committed != picture.render(scale)) {
                std::fprintf(stderr, "%s differs from its drawing\n", qPrintable(name));
                ++differences;
            }
        }
    }
    return differences == 0 ? 0 : 1;
}

// An overview of every picture, enlarged four times on a light and a dark background.
int writeSheet(const QString& path) {
    const auto pictures = allPictures();
    const int cell = 40 * 4;
    QImage sheet(cell * 8, cell * 2 * ((static_cast<int>(pictures.size()) + 7) / 8), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int x = static_cast<int>(i % 8) * cell;
        const int y = static_cast<int>(i / 8) * cell * 2;
        p.fillRect(x, y + cell, cell, cell, hex(0x303338));
        const QImage image = pictures[i].render(1);
        const QImage big = image.scaled(image.size() * 4, Qt::KeepAspectRatio, Qt::FastTransformation);
        p.drawImage(x + 8, y + 8, big);
        p.drawImage(x + 8, y + cell + 8, big);
    }
    return sheet.save(path) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && !args[0].startsWith(QLatin1String("--"))) return writeAll(args[0]);
    if (args.size() == 2 && args[0] == QLatin1String("--check")) return checkAll(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("--sheet")) return writeSheet(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("--icons")) return writeIcons(args[1]);
    std::fprintf(
        stderr,
        "usage: gen_ribbon_images REPOSITORY | --check REPOSITORY | --sheet FILE.png | --icons FOLDER\n");
    return 2;
}
