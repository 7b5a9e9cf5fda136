// The ribbon's painting helpers.
#include "ui/RibbonStyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVariant>
#include <QWidget>

#include <cmath>

const ColorScheme& schemeOf(const QWidget* w) {
    // Walks from w up through its parents; the nearest widget carrying the property decides the
    // scheme.
    for (; w != nullptr; w = w->parentWidget()) {
        const QVariant name = w->property(kSchemeProperty);
        if (name.isValid()) return ColorScheme::byName(name.toString());
    }
    return ColorScheme::byName(QStringLiteral("Blue"));
}

void paintButtonFace(QPainter& p, const QRectF& rect, const ColorScheme& s, bool hot, bool down) {
    // An idle button draws nothing, so the group's background shows through. When both hot and
    // down are set, down wins.
    if (!hot && !down) return;
    // save() and restore() leave the caller's pen, brush and render hints as they were.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, down ? s.downTop : s.hotTop);
    face.setColorAt(1, down ? s.downBottom : s.hotBottom);
    p.setPen(down ? s.downBorder : s.hotBorder);
    p.setBrush(face);
    p.drawRoundedRect(r, 3, 3);
    // A thin inner light along the top gives the face its gloss.
    p.setPen(QColor(255, 255, 255, down ? 60 : 140));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 2, 2);
    p.restore();
}

void paintSnowflake(QPainter& p, const QPointF& centre, double radius) {
    for (int arm = 0; arm < 6; ++arm) {
        // Six arms 60 degrees apart, with angles in radians. For a radius of 10, each arm is 10
        // long. Its two twigs start 6 from the centre, are 3.5 long and branch 0.8 radians to
        // either side.
        const double angle = arm * M_PI / 3.0;
        const QPointF tip = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        p.drawLine(centre, tip);
        // Two small twigs on each arm.
        const QPointF mid = centre + (tip - centre) * 0.6;
        const double twig = radius * 0.35;
        p.drawLine(mid, mid + QPointF(std::cos(angle + 0.8), std::sin(angle + 0.8)) * twig);
        p.drawLine(mid, mid + QPointF(std::cos(angle - 0.8), std::sin(angle - 0.8)) * twig);
    }
}
