// Painting of the effect label: a soft panel, the extruded shadow layer by layer, then the face.
#include "ui/EffectLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
constexpr int kMargin = 10;
}

TEffectLabel::TEffectLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TEffectLabel::setCaption(const QString& caption) {
    FCaption = caption;
    invalidate();
}

void TEffectLabel::setTextColor(const QColor& c) {
    FTextColor = c;
    invalidate();
}

void TEffectLabel::setFillColor(const QColor& c) {
    FFillColor = c;
    invalidate();
}

void TEffectLabel::setShadowColor(const QColor& c) {
    FShadowColor = c;
    invalidate();
}

void TEffectLabel::setEffect(int angle, int depth, TOrientation orientation) {
    FAngle = angle;
    FDepth = depth;
    FOrientation = orientation;
    invalidate();
}

QPointF TEffectLabel::layerOffset(int layer) const {
    // Half a pixel per layer keeps a deep extrusion compact enough to read as one shadow.
    const double radians = qDegreesToRadians(static_cast<double>(FAngle));
    const double sign = FOrientation == TOrientation::Left ? -1.0 : 1.0;
    return {sign * layer * 0.5 * qCos(radians), layer * 0.5 * qSin(radians)};
}

QSize TEffectLabel::sizeHint() const {
    const QFontMetrics fm(font());
    const QPointF deepest = layerOffset(FDepth);
    return {fm.horizontalAdvance(FCaption) + qCeil(qAbs(deepest.x())) + 2 * kMargin,
            fm.height() + qCeil(deepest.y()) + 2 * kMargin};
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
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(FFillColor);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);

        const QFontMetrics fm(font());
        const QPointF deepest = layerOffset(FDepth);
        const double left = kMargin + (deepest.x() < 0 ? -deepest.x() : 0.0);
        QPainterPath glyphs;
        glyphs.addText(QPointF(left, kMargin + fm.ascent()), font(), FCaption);

        // Back to front: the deepest layer first, each a shade nearer the face colour.
        for (int layer = FDepth; layer >= 1; --layer) {
            const double t = static_cast<double>(layer) / qMax(1, FDepth);
            QColor shade = FShadowColor.darker(100 + static_cast<int>(35 * t));
            p.setBrush(shade);
            p.drawPath(glyphs.translated(layerOffset(layer)));
        }
        p.setBrush(FTextColor);
        p.drawPath(glyphs);
    }
    QPainter(this).drawPixmap(0, 0, FCache);
}
