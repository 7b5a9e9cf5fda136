// The thin ribbon across the top of a dialog, painted in a colour scheme of the ribbon.
#include "sharing/RibbonStrip.h"

#include "ui/ColorScheme.h"

#include <QLinearGradient>
#include <QPainter>

RibbonStrip::RibbonStrip(QWidget* parent)
    : QWidget(parent), m_scheme(&ColorScheme::byName(QStringLiteral("Blue"))) {
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(kHeight);
}

QString RibbonStrip::colorSchemeName() const {
    return m_scheme->name;
}

void RibbonStrip::setColorSchemeName(const QString& name) {
    m_scheme = &ColorScheme::byName(name);
    update();
}

void RibbonStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, m_scheme->ribbonTop);
    fill.setColorAt(1, m_scheme->ribbonBottom);
    p.fillRect(rect(), fill);
    p.setPen(m_scheme->groupBorder);
    p.drawLine(0, height() - 1, width(), height() - 1);
}
