// A caption painted with a depth effect: an outlined face over a shadow, or letters extruded toward a corner.
#include "sharing/EffectCaption.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

TEffectCaption::TEffectCaption(const QString& caption, QWidget* parent) : QWidget(parent), FCaption(caption) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TEffectCaption::SetCaption(const QString& caption) {
    FCaption = caption;
    updateGeometry();
    update();
}

void TEffectCaption::SetEffect(TStyle style, int depth, TOrientation orientation, const QColor& shadow) {
    FStyle = style;
    FDepth = depth;
    FOrientation = orientation;
    FShadow = shadow;
    updateGeometry();
    update();
}

void TEffectCaption::SetTextColor(const QColor& color) {
    FText = color;
    update();
}

void TEffectCaption::SetBackground(const QColor& color) {
    FBackground = color;
    update();
}

QPointF TEffectCaption::layerOffset(int layer) const {
    if (FOrientation == TOrientation::Top) return {0, -static_cast<qreal>(layer)};
    return {static_cast<qreal>(layer), -static_cast<qreal>(layer)};
}

QSize TEffectCaption::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(FCaption) + 2 * FDepth + 4, fm.height() + 2 * FDepth + 2};
}

void TEffectCaption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (FBackground.isValid()) p.fillRect(rect(), FBackground);

    // The letters sit on the baseline of a line centred in the widget, left-aligned after the room
    // the shadow needs on its side.
    const QFontMetrics fm(font());
    const qreal baseline = (height() - fm.height()) / 2.0 + fm.ascent() + FDepth / 2.0;
    QPainterPath text;
    text.addText(QPointF(2, baseline), font(), FCaption);

    p.setPen(Qt::NoPen);
    for (int layer = FDepth; layer >= 1; --layer) {
        const QPainterPath shadow = text.translated(layerOffset(layer));
        if (FStyle == TStyle::OutLine) {
            p.setPen(QPen(FShadow, 1.2));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(FShadow);
        }
        p.drawPath(shadow);
    }

    if (FStyle == TStyle::OutLine) {
        // Hollow letters: the face takes the colour behind it and the text colour draws the edges.
        p.setBrush(FBackground.isValid() ? QBrush(FBackground) : QBrush(Qt::NoBrush));
        p.setPen(QPen(FText, 1.6));
    } else {
        p.setBrush(FText);
        p.setPen(Qt::NoPen);
    }
    p.drawPath(text);
}
