// Layout and painting of the status bar.
#include "ui/StatusBar.h"

#include "shell/Dialogs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr int kLinkWidth = 240;
constexpr int kMovesWidth = 150;
} // namespace

TStatusBar::TStatusBar(QWidget* parent)
    : QWidget(parent), dxVelmorant(new QLabel(this)), dxmoves(new QLabel(this)), dxLevels(new QToolButton(this)),
      FScheme(&ColorScheme(QStringLiteral("Blue"))) {
    setObjectName(QStringLiteral("dxStatusBar"));
    setFocusPolicy(Qt::NoFocus);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    dxVelmorant->setObjectName(QStringLiteral("dxVelmorant"));
    dxVelmorant->setText(QString::fromLatin1(kMakerAddress));
    dxVelmorant->setToolTip(QString::fromLatin1(kMakerAddress));
    dxVelmorant->setFixedWidth(kLinkWidth);
    dxVelmorant->setCursor(Qt::PointingHandCursor);
    QFont link = tahoma;
    link.setUnderline(true);
    dxVelmorant->setFont(link);
    dxVelmorant->installEventFilter(this);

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

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(16);
    layout->addWidget(dxVelmorant);
    layout->addWidget(dxmoves);
    layout->addWidget(dxLevels);
    layout->addStretch(1);
    SetScheme(*FScheme);
}

void TStatusBar::SetScheme(const TColorScheme& scheme) {
    FScheme = &scheme;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, scheme.StatusText);
    pal.setColor(QPalette::ButtonText, scheme.StatusText);
    setPalette(pal);
    QPalette linkPal = dxVelmorant->palette();
    linkPal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    dxVelmorant->setPalette(linkPal);
    update();
}

bool TStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dxVelmorant && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit MakerLinkClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, FScheme->StatusTop);
    back.setColorAt(1, FScheme->StatusBottom);
    p.fillRect(rect(), back);
    p.setPen(FScheme->StatusSeparator);
    p.drawLine(0, 0, width(), 0);
    // Panel separators between the three panels.
    for (QWidget* w : {static_cast<QWidget*>(dxVelmorant), static_cast<QWidget*>(dxmoves)}) {
        const int x = w->geometry().right() + 8;
        p.drawLine(x, 4, x, height() - 5);
    }
}
