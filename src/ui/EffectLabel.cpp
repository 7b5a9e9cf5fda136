// Painting of the effect label: the background, the shadow layer by layer, then the letters.
#include "ui/EffectLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

// Mouse events pass through to the widget beneath, and the label never takes focus.
EffectLabel::EffectLabel(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

// Every setter ends in invalidate, because the cached picture and the size hint both depend on
// what it changed.
void EffectLabel::setCaption(const QString& caption) {
    m_caption = caption;
    invalidate();
}

void EffectLabel::setTextColor(const QColor& color) {
    m_text = color;
    invalidate();
}

void EffectLabel::setShadowColor(const QColor& color) {
    m_shadow = color;
    invalidate();
}

void EffectLabel::setBackground(const QColor& color, qreal radius) {
    m_background = color;
    m_radius = radius;
    invalidate();
}

void EffectLabel::setEffect(Style style, int depth, qreal angle, qreal step) {
    m_style = style;
    m_depth = depth;
    m_angle = angle;
    m_step = step;
    invalidate();
}

void EffectLabel::setMargin(int margin) {
    m_margin = margin;
    invalidate();
}

// Gives the offset of one shadow layer: the layer number times step, along the angle in degrees,
// where 0 points right and 90 points up. With angle 45, step 1 and layer 2 it gives about (1.41,
// -1.41).
QPointF EffectLabel::layerOffset(int layer) const {
    const qreal radians = qDegreesToRadians(m_angle);
    // Screen rows grow downwards, so "up" is a negative y.
    return {layer * m_step * qCos(radians), -layer * m_step * qSin(radians)};
}

// The text's width and height, plus the deepest layer's reach in each direction, plus the margin
// on both sides. Depth 4, step 1 and angle 0 add 4 pixels of width and none of height.
QSize EffectLabel::sizeHint() const {
    const QFontMetrics fm(font());
    const QPointF deepest = layerOffset(m_depth);
    return {fm.horizontalAdvance(m_caption) + qCeil(qAbs(deepest.x())) + 2 * m_margin,
            fm.height() + qCeil(qAbs(deepest.y())) + 2 * m_margin};
}

// Dropping the pixmap forces paintEvent to redraw; updateGeometry makes layouts ask for sizeHint
// again, and update schedules the repaint.
void EffectLabel::invalidate() {
    m_cache = QPixmap();
    updateGeometry();
    update();
}

void EffectLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) invalidate();
    QWidget::changeEvent(event);
}

void EffectLabel::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    // The pixmap is in device pixels. It is rebuilt when it has been emptied or when the widget's
    // size or pixel ratio changes; otherwise painting is a single copy.
    if (m_cache.isNull() || m_cache.size() != size() * dpr) {
        m_cache = QPixmap(size() * dpr);
        m_cache.setDevicePixelRatio(dpr);
        m_cache.fill(Qt::transparent);
        QPainter p(&m_cache);
        paintCaption(p);
    }
    QPainter(this).drawPixmap(0, 0, m_cache);
}

void EffectLabel::paintCaption(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (m_background.isValid()) {
        p.setBrush(m_background);
        if (m_radius > 0)
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius, m_radius);
        else
            p.drawRect(rect());
    }

    // The letters and their shadow together are centred vertically and start after the margin,
    // leaving room on the side the shadow goes to.
    const QFontMetrics fm(font());
    const QPointF deepest = layerOffset(m_depth);
    const qreal contentHeight = fm.height() + qAbs(deepest.y());
    // A shadow reaching left or up pushes the text right or down by that much, so the deepest
    // layer stays inside. A deepest offset of (-3, -2) moves the text 3 further right and the
    // baseline 2 further down.
    const qreal left = m_margin + qMax<qreal>(0, -deepest.x());
    const qreal baseline = (height() - contentHeight) / 2.0 + qMax<qreal>(0, -deepest.y()) + fm.ascent();
    QPainterPath glyphs;
    glyphs.addText(QPointF(left, baseline), font(), m_caption);

    // Back to front: the deepest layer first.
    for (int layer = m_depth; layer >= 1; --layer) {
        // Each layer is the same glyph outline moved by its own offset; with a depth of zero this
        // body never runs and only the letters are drawn.
        const QPainterPath shadow = glyphs.translated(layerOffset(layer));
        switch (m_style) {
        case Style::Fun: {
            // t grows from 1/depth at the front layer to 1 at the back. With depth 5 the darkness
            // factor runs from 107 to 135, so the farther layers come out darker.
            const qreal t = static_cast<qreal>(layer) / qMax(1, m_depth);
            p.setPen(Qt::NoPen);
            p.setBrush(m_shadow.darker(100 + static_cast<int>(35 * t)));
            break;
        }
        case Style::Lowered:
            p.setPen(Qt::NoPen);
            p.setBrush(m_shadow);
            break;
        case Style::OutLine:
            p.setPen(QPen(m_shadow, 1.2));
            p.setBrush(Qt::NoBrush);
            break;
        }
        p.drawPath(shadow);
    }

    if (m_style == Style::OutLine) {
        // Hollow letters: the face takes the colour behind it and the text colour draws the edges.
        p.setBrush(m_background.isValid() ? QBrush(m_background) : QBrush(Qt::NoBrush));
        p.setPen(QPen(m_text, 1.6));
    } else {
        p.setBrush(m_text);
        p.setPen(Qt::NoPen);
    }
    p.drawPath(glyphs);
}
