// Painting and layout of the ribbon.
#include "ui/Ribbon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {
constexpr int kAppButtonSize = 38;
constexpr int kTabLeft = 52;
constexpr int kTabWidth = 78;
} // namespace

TRibbon::TRibbon(QWidget* parent)
    : QWidget(parent), FScheme(&ColorScheme(QStringLiteral("Blue"))), FQuickBar(new QWidget(this)),
      FGroupPanel(new QWidget(this)) {
    setObjectName(QStringLiteral("Ribbon"));
    setFocusPolicy(Qt::NoFocus);
    FQuickBar->setObjectName(QStringLiteral("RibbonBar"));
    FQuickBar->setWindowTitle(QStringLiteral("QBar"));
    auto* quickLayout = new QHBoxLayout(FQuickBar);
    quickLayout->setContentsMargins(0, 0, 0, 0);
    quickLayout->setSpacing(1);
    FQuickBar->setGeometry(kAppButtonSize + 8, 2, 0, kQuickBarHeight - 4);

    FGroupPanel->setObjectName(QStringLiteral("RibbonTab1"));
    FGroupPanel->setGeometry(3, kQuickBarHeight + kTabRowHeight, 1018 - 6,
                             kHeight - kQuickBarHeight - kTabRowHeight - 3);
}

QToolButton* TRibbon::AddQuickAccessButton(const QString& name, QAction* action, bool captionOnly) {
    auto* button = new QToolButton(FQuickBar);
    button->setObjectName(name);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(captionOnly ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(16, 16));
    FQuickBar->layout()->addWidget(button);
    FQuickBar->adjustSize();
    FQuickBar->resize(FQuickBar->sizeHint().width(), kQuickBarHeight - 4);
    return button;
}

void TRibbon::SetColorSchemeName(const QString& name) {
    FScheme = &ColorScheme(name);
    update();
}

void TRibbon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TColorScheme& s = *FScheme;

    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, s.RibbonTop);
    back.setColorAt(1, s.RibbonBottom);
    p.fillRect(rect(), back);

    // The tab row: one tab, "Settings", always the active one.
    const int tabTop = kQuickBarHeight + 2;
    QPainterPath tab;
    tab.addRoundedRect(QRectF(kTabLeft, tabTop, kTabWidth, kTabRowHeight + 4), 4, 4);
    p.setPen(s.GroupBorder);
    p.setBrush(s.TabFace);
    p.drawPath(tab);
    p.setPen(s.TabText);
    p.drawText(QRect(kTabLeft, tabTop, kTabWidth, kTabRowHeight), Qt::AlignCenter,
               QStringLiteral("Settings"));

    // The group panel under the tab, merging with it.
    const QRectF panel = QRectF(FGroupPanel->geometry()).adjusted(-0.5, -0.5, 0.5, 0.5);
    QLinearGradient face(0, panel.top(), 0, panel.bottom());
    face.setColorAt(0, s.TabFace);
    face.setColorAt(1, s.GroupFace);
    p.setPen(s.GroupBorder);
    p.setBrush(face);
    p.drawRoundedRect(panel, 3, 3);
    p.setPen(s.TabFace);
    p.drawLine(QPointF(kTabLeft + 1, panel.top()), QPointF(kTabLeft + kTabWidth - 1, panel.top()));

    // The application button: a round jewel in the corner.
    const QRectF jewel(4, 2, kAppButtonSize - 2, kAppButtonSize - 2);
    QRadialGradient glow(jewel.center() - QPointF(6, 8), kAppButtonSize * 0.75);
    glow.setColorAt(0, QColor(255, 250, 215));
    glow.setColorAt(0.55, QColor(240, 176, 60));
    glow.setColorAt(1, QColor(168, 96, 22));
    p.setPen(QPen(QColor(120, 70, 20), 1));
    p.setBrush(glow);
    p.drawEllipse(jewel);
    // A crate on the jewel: the game's own mark.
    const QRectF crate = QRectF(jewel.center() - QPointF(8, 8), QSizeF(16, 16));
    p.setPen(QPen(QColor(95, 55, 18), 1.2));
    p.setBrush(QColor(205, 140, 70));
    p.drawRect(crate);
    p.drawLine(crate.topLeft(), crate.bottomRight());
    p.drawLine(crate.topRight(), crate.bottomLeft());
}
