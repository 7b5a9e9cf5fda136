// The thin ribbon across the top of a dialog, painted in a colour scheme of the ribbon.
#include "sharing/RibbonStrip.h"

#include "ui/ColorScheme.h"

#include <QLinearGradient>
#include <QPainter>

TRibbonStrip::TRibbonStrip(QWidget* parent)
    : QWidget(parent), FScheme(&ColorScheme::byName(QStringLiteral("Blue"))) {
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(kHeight);
}

QString TRibbonStrip::ColorSchemeName() const {
    return FScheme->name;
}

void TRibbonStrip::SetColorSchemeName(const QString& name) {
    FScheme = &ColorScheme::byName(name);
    update();
}

void TRibbonStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, FScheme->ribbonTop);
    fill.setColorAt(1, FScheme->ribbonBottom);
    p.fillRect(rect(), fill);
    p.setPen(FScheme->groupBorder);
    p.drawLine(0, height() - 1, width(), height() - 1);
}
