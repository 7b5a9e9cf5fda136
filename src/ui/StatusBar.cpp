// Layout and painting of the status bar.
#include "ui/StatusBar.h"

#include "shell/Dialogs.h"
#include "ui/RibbonStyle.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr int kLinkWidth = 240;
constexpr int kMovesWidth = 150;
constexpr int kLinkImageSize = 16;

// A panel of the status bar: it holds one bar, named as the bar is, with the bar's caption as title.
QWidget* makePanel(QWidget* parent, const QString& barName, const QString& barCaption,
                   const QString& panelText, QWidget* item) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(barName);
    panel->setWindowTitle(barCaption);
    panel->setProperty("panelText", panelText);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    item->setParent(panel);
    layout->addWidget(item);
    return panel;
}
} // namespace

TStatusLink::TStatusLink(QWidget* parent) : QLabel(parent), FColor(0, 0, 255) {
    setCursor(Qt::PointingHandCursor);
    setIndent(kLinkImageSize + 4);
}

void TStatusLink::SetImage(const QIcon& icon) {
    FImage = icon;
    update();
}

void TStatusLink::SetLinkColor(const QColor& color) {
    FColor = color;
    update();
}

void TStatusLink::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TStatusLink::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect imageRect(0, (height() - kLinkImageSize) / 2, kLinkImageSize, kLinkImageSize);
    FImage.paint(&p, imageRect);
    p.setPen(FColor);
    p.setFont(font());
    p.drawText(rect().adjusted(indent(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

TStatusBar::TStatusBar(QWidget* parent)
    : QWidget(parent), dxVelmorant(new TStatusLink(this)), dxmoves(new QLabel(this)),
      dxLevels(new QToolButton(this)), FScheme(&ColorScheme(QStringLiteral("Blue"))) {
    setObjectName(QStringLiteral("dxStatusBar"));
    setFocusPolicy(Qt::NoFocus);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    dxVelmorant->setObjectName(QStringLiteral("dxVelmorant"));
    dxVelmorant->setText(QString::fromLatin1(kMakerAddress));
    dxVelmorant->setToolTip(QString::fromLatin1(kMakerAddress));
    dxVelmorant->setFixedWidth(kLinkWidth);
    dxVelmorant->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont link = tahoma;
    link.setUnderline(true);
    dxVelmorant->setFont(link);
    connect(static_cast<TStatusLink*>(dxVelmorant), &TStatusLink::Clicked, this,
            &TStatusBar::MakerLinkClicked);

    dxmoves->setObjectName(QStringLiteral("dxmoves"));
    dxmoves->setText(QStringLiteral("moves:"));
    dxmoves->setToolTip(QStringLiteral("moves:"));
    dxmoves->setFixedWidth(kMovesWidth);

    dxLevels->setObjectName(QStringLiteral("dxLevels"));
    dxLevels->setText(QStringLiteral("Level 1"));
    dxLevels->setToolTip(QStringLiteral("Level 1"));
    dxLevels->setCheckable(true);
    dxLevels->setAutoRaise(true);
    dxLevels->setFocusPolicy(Qt::NoFocus);
    dxLevels->setPopupMode(QToolButton::MenuButtonPopup);

    VelmorantBar = makePanel(this, QStringLiteral("VelmorantBar"), QStringLiteral("StatusBar"),
                             QStringLiteral("velmorant"), dxVelmorant);
    // The bar's own font is navy and underlined; its one item keeps its own style.
    VelmorantBar->setFont(link);
    QPalette navy = VelmorantBar->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    VelmorantBar->setPalette(navy);
    dxBarMovements = makePanel(this, QStringLiteral("dxBarMovements"), QStringLiteral("st_bar_movements"),
                               QStringLiteral("movements"), dxmoves);
    dxBarLevels = makePanel(this, QStringLiteral("dxBarLevels"), QStringLiteral("st_bar_levels"),
                            QStringLiteral("Levels"), dxLevels);
    dxVelmorant->setFont(link);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(16);
    layout->addWidget(VelmorantBar);
    layout->addWidget(dxBarMovements);
    layout->addWidget(dxBarLevels);
    layout->addStretch(1);
    SetScheme(*FScheme);
}

void TStatusBar::SetScheme(const TColorScheme& scheme) {
    FScheme = &scheme;
    setProperty(kSchemeProperty, scheme.Name);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, scheme.StatusText);
    pal.setColor(QPalette::ButtonText, scheme.StatusText);
    pal.setColor(QPalette::Button, scheme.StatusTop);
    pal.setColor(QPalette::Window, scheme.StatusBottom);
    setPalette(pal);
    static_cast<TStatusLink*>(dxVelmorant)->SetLinkColor(scheme.LinkText);
    update();
}

void TStatusBar::SetFrameDrawn(bool drawn) {
    FFrameDrawn = drawn;
    update();
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, FScheme->StatusTop);
    back.setColorAt(1, FScheme->StatusBottom);
    p.fillRect(rect(), back);
    p.setPen(FScheme->StatusSeparator);
    p.drawLine(0, 0, width(), 0);
    // Separators between the three panels.
    for (QWidget* w : {VelmorantBar, dxBarMovements}) {
        const int x = w->geometry().right() + 8;
        p.drawLine(x, 4, x, height() - 5);
    }
    if (FFrameDrawn) {
        p.setPen(ColorScheme(FScheme->Name).FrameBorder);
        p.drawLine(0, 0, 0, height() - 1);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
}
