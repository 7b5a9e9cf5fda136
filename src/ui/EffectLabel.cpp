// Painting of the effect label: the background, the shadow layer by layer, then the letters.
#include "ui/EffectLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

TEffectLabel::TEffectLabel(const QString& caption, QWidget* parent) : QWidget(parent), FCaption(caption) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TEffectLabel::SetCaption(const QString& caption) {
    FCaption = caption;
    invalidate();
}

void TEffectLabel::SetTextColor(const QColor& color) {
    FText = color;
    invalidate();
}

void TEffectLabel::SetShadowColor(const QColor& color) {
    FShadow = color;
    invalidate();
}

void TEffectLabel::SetBackground(const QColor& color, qreal radius) {
    FBackground = color;
    FRadius = radius;
    invalidate();
}

void TEffectLabel::SetEffect(TStyle style, int depth, qreal angle, qreal step) {
    FStyle = style;
    FDepth = depth;
    FAngle = angle;
    FStep = step;
    invalidate();
}

void TEffectLabel::SetMargin(int margin) {
    FMargin = margin;
    invalidate();
}

QPointF TEffectLabel::layerOffset(int layer) const {
    const qreal radians = qDegreesToRadians(FAngle);
    // Screen rows grow downwards, so "up" is a negative y.
    return {layer * FStep * qCos(radians), -layer * FStep * qSin(radians)};
}

QSize TEffectLabel::sizeHint() const {
    const QFontMetrics fm(font());
    const QPointF deepest = layerOffset(FDepth);
    return {fm.horizontalAdvance(FCaption) + qCeil(qAbs(deepest.x())) + 2 * FMargin,
            fm.height() + qCeil(qAbs(deepest.y())) + 2 * FMargin};
}

void TEffectLabel::invalidate() {
    FCache = QPixmap();
    updateGeometry();
    update();
}

void TEffectLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) invalidate();
    QWidget::changeEvent(event);
}

void TEffectLabel::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    if (FCache.isNull() || FCache.size() != size() * dpr) {
        FCache = QPixmap(size() * dpr);
        FCache.setDevicePixelRatio(dpr);
        FCache.fill(Qt::transparent);
        QPainter p(&FCache);
        paintCaption(p);
    }
    QPainter(this).drawPixmap(0, 0, FCache);
}

void TEffectLabel::paintCaption(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (FBackground.isValid()) {
        p.setBrush(FBackground);
        if (FRadius > 0)
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), FRadius, FRadius);
        else
            p.drawRect(rect());
    }

    // The letters and their shadow together are centred vertically and start after the margin,
    // leaving room on the side the shadow goes to.
    const QFontMetrics fm(font());
    const QPointF deepest = layerOffset(FDepth);
    const qreal contentHeight = fm.height() + qAbs(deepest.y());
    const qreal left = FMargin + qMax<qreal>(0, -deepest.x());
    const qreal baseline = (height() - contentHeight) / 2.0 + qMax<qreal>(0, -deepest.y()) + fm.ascent();
    QPainterPath glyphs;
    glyphs.addText(QPointF(left, baseline), font(), FCaption);

    // Back to front: the deepest layer first.
    for (int layer = FDepth; layer >= 1; --layer) {
        const QPainterPath shadow = glyphs.translated(layerOffset(layer));
        switch (FStyle) {
        case TStyle::Fun: {
            const qreal t = static_cast<qreal>(layer) / qMax(1, FDepth);
            p.setPen(Qt::NoPen);
            p.setBrush(FShadow.darker(100 + static_cast<int>(35 * t)));
            break;
        }
        case TStyle::Lowered:
            p.setPen(Qt::NoPen);
            p.setBrush(FShadow);
            break;
        case TStyle::OutLine:
            p.setPen(QPen(FShadow, 1.2));
            p.setBrush(Qt::NoBrush);
            break;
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
    p.drawPath(glyphs);
}
