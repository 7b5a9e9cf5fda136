// Painting, layout and the drawn frame of the ribbon.
#include "ui/Ribbon.h"

#include "ui/KeyTips.h"
#include "ui/RibbonButtons.h"
#include "ui/RibbonEdits.h"
#include "ui/RibbonGroup.h"
#include "ui/RibbonImages.h"
#include "ui/RibbonStyle.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace {
constexpr int kAppButtonSize = kApplicationPictureSize;
constexpr int kQuickBarLeft = 48;
constexpr int kTabLeft = 52;
constexpr int kTabWidth = 78;
constexpr int kWidth = 1018;

// Fixed places for the snowflakes of the winter scheme, as (x, y, radius) on the top two rows.
constexpr double kSnow[][3] = {{262, 7, 3.5},  {318, 18, 2.5}, {401, 9, 3},    {476, 39, 2.5}, {586, 40, 3.5},
                               {603, 31, 2.5}, {662, 8, 2.5},  {718, 42, 3.5}, {787, 14, 3},   {843, 34, 2.5},
                               {905, 41, 3},   {212, 38, 3},   {150, 42, 2.5}, {690, 22, 2}};
} // namespace

TRibbon::TRibbon(QWidget* parent)
    : QWidget(parent), FScheme(&ColorScheme(QStringLiteral("Blue"))), FQuickBar(new QWidget(this)),
      FGroupPanel(new QWidget(this)),
      FMinimizeButton(new TCaptionButton(TCaptionButton::TKind::Minimize, this)),
      FCloseButton(new TCaptionButton(TCaptionButton::TKind::Close, this)), FKeyTips(new TKeyTips(this)) {
    setObjectName(QStringLiteral("Ribbon"));
    setProperty(kSchemeProperty, FScheme->Name);
    setFocusPolicy(Qt::NoFocus);

    FQuickBar->setObjectName(QStringLiteral("RibbonBar"));
    FQuickBar->setWindowTitle(QStringLiteral("QBar"));
    auto* quickLayout = new QHBoxLayout(FQuickBar);
    quickLayout->setContentsMargins(0, 0, 0, 0);
    quickLayout->setSpacing(1);
    FQuickBar->setGeometry(kQuickBarLeft, 2, 0, kQuickBarHeight - 4);

    FGroupPanel->setObjectName(QStringLiteral("RibbonTab1"));
    FGroupPanel->setWindowTitle(QStringLiteral("Settings"));
    FGroupPanel->setGeometry(3, kQuickBarHeight + kTabRowHeight, kWidth - 6,
                             kHeight - kQuickBarHeight - kTabRowHeight - 3);
    auto* groups = new QHBoxLayout(FGroupPanel);
    groups->setContentsMargins(4, 3, 4, 3);
    groups->setSpacing(3);
    groups->addStretch(1);

    FCloseButton->move(kWidth - FCloseButton->width() - 1, 1);
    FMinimizeButton->move(FCloseButton->x() - FMinimizeButton->width(), 1);
    FMinimizeButton->hide();
    FCloseButton->hide();
    connect(FMinimizeButton, &QToolButton::clicked, this, [this] { window()->showMinimized(); });
    connect(FCloseButton, &QToolButton::clicked, this, [this] { window()->close(); });

    // The caption bar shows the window's title, which changes with every level.
    if (parent != nullptr) parent->window()->installEventFilter(this);
}

QToolButton* TRibbon::AddQuickAccessButton(const QString& name, QAction* action, bool captionOnly) {
    auto* button = new TRibbonQuickButton(name, action, captionOnly, FQuickBar);
    button->setProperty("onCaptionBar", FNonClientDrawing);
    FQuickBar->layout()->addWidget(button);
    FQuickBar->resize(FQuickBar->sizeHint().width(), kQuickBarHeight - 4);
    const int place =
        static_cast<int>(FQuickBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly).size());
    SetKeyTip(button, QString::number(place));
    return button;
}

TRibbonGroup* TRibbon::AddGroup(const QString& name, const QString& caption, const QString& keyTip) {
    auto* group = new TRibbonGroup(name, caption, keyTip, FGroupPanel);
    auto* layout = static_cast<QHBoxLayout*>(FGroupPanel->layout());
    layout->insertWidget(layout->count() - 1, group);
    return group;
}

void TRibbon::SetKeyTip(QWidget* item, const QString& tip) {
    FKeyTips->SetKeyTip(item, tip);
}

void TRibbon::SetColorSchemeName(const QString& name) {
    FScheme = &ColorScheme(name);
    setProperty(kSchemeProperty, FScheme->Name);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w) != nullptr || qobject_cast<QLineEdit*>(w) != nullptr ||
            qobject_cast<QSlider*>(w) != nullptr)
            applyEditColors(w, *FScheme);
        w->update();
    }
    update();
}

void TRibbon::SetNonClientDrawing(bool on) {
    FNonClientDrawing = on;
    for (QWidget* button : FQuickBar->findChildren<QWidget*>())
        button->setProperty("onCaptionBar", on);
    FMinimizeButton->setVisible(on);
    FCloseButton->setVisible(on);
    QWidget* w = window();
    if (w != this && w->windowFlags().testFlag(Qt::FramelessWindowHint) != on) {
        // Changing the frame hides the window; it comes back with its client area where it was.
        const QRect client = w->geometry();
        const bool shown = w->isVisible();
        // Qt keeps a customised frame with a minimise button framed, so the frameless window drops
        // the customisation; the framed window gets its own flags back.
        if (on) {
            FFramedFlags = w->windowFlags();
            w->setWindowFlags((w->windowFlags() & ~Qt::CustomizeWindowHint) | Qt::FramelessWindowHint);
        } else {
            w->setWindowFlags(FFramedFlags ? *FFramedFlags : w->windowFlags() & ~Qt::FramelessWindowHint);
        }
        w->setGeometry(client);
        if (shown) {
            w->show();
            w->activateWindow();
        }
    }
    update();
    emit NonClientDrawingChanged(on);
}

QRect TRibbon::TitleRect() const {
    if (!FNonClientDrawing) return {};
    const int left = FQuickBar->geometry().right() + 12;
    const int right = FMinimizeButton->x() - 12;
    return {left, 0, std::max(0, right - left), kQuickBarHeight};
}

bool TRibbon::onCaptionBar(const QPoint& pos) const {
    return FNonClientDrawing && pos.y() < kQuickBarHeight && pos.x() > kAppButtonSize + 4;
}

void TRibbon::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onCaptionBar(event->position().toPoint())) {
        // The window manager moves the window where it can; otherwise the ribbon follows the mouse.
        QWindow* handle = window()->windowHandle();
        if (handle != nullptr && handle->startSystemMove()) return;
        FDragging = true;
        FDragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TRibbon::mouseMoveEvent(QMouseEvent* event) {
    if (FDragging) {
        window()->move(event->globalPosition().toPoint() - FDragOffset);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TRibbon::mouseReleaseEvent(QMouseEvent* event) {
    FDragging = false;
    QWidget::mouseReleaseEvent(event);
}

void TRibbon::mouseDoubleClickEvent(QMouseEvent* event) {
    // The window cannot be maximised, so a double click on the caption bar does nothing.
    event->accept();
}

bool TRibbon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::WindowTitleChange)
        update(0, 0, width(), kQuickBarHeight);
    return false;
}

void TRibbon::paintSnow(QPainter& p, const QRect& area) {
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 150), 1, Qt::SolidLine, Qt::RoundCap));
    for (const auto& flake : kSnow) {
        const QPointF centre(flake[0], flake[1]);
        if (area.contains(centre.toPoint())) paintSnowflake(p, centre, flake[2]);
    }
    p.restore();
}

void TRibbon::paintCaptionBar(QPainter& p) {
    const TColorScheme& s = *FScheme;
    const QRect bar(0, 0, width(), kQuickBarHeight);
    QLinearGradient title(0, 0, 0, kQuickBarHeight);
    title.setColorAt(0, s.TitleTop);
    title.setColorAt(1, s.TitleBottom);
    p.fillRect(bar, title);
    // A soft line of light under the caption bar separates it from the tab row.
    p.setPen(QColor(255, 255, 255, 70));
    p.drawLine(0, kQuickBarHeight - 1, width(), kQuickBarHeight - 1);

    const QRect titleRect = TitleRect();
    QFont font = this->font();
    font.setPixelSize(12);
    p.setFont(font);
    const QFontMetrics fm(font);
    const QString text = fm.elidedText(window()->windowTitle(), Qt::ElideRight, titleRect.width());
    // The title stands in the middle of the window when it has room there.
    QRect textRect(0, 0, fm.horizontalAdvance(text) + 2, kQuickBarHeight);
    textRect.moveCenter(QPoint(width() / 2, kQuickBarHeight / 2));
    if (textRect.left() < titleRect.left()) textRect.moveLeft(titleRect.left());
    if (textRect.right() > titleRect.right()) textRect.moveRight(titleRect.right());
    p.setPen(s.TitleText);
    p.drawText(textRect, Qt::AlignCenter, text);
    p.setFont(this->font());
}

void TRibbon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TColorScheme& s = *FScheme;

    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, s.RibbonTop);
    back.setColorAt(1, s.RibbonBottom);
    p.fillRect(rect(), back);
    if (FNonClientDrawing) paintCaptionBar(p);
    if (s.Snow) paintSnow(p, QRect(0, 0, width(), kQuickBarHeight + kTabRowHeight));

    p.setRenderHint(QPainter::Antialiasing);
    // The tab row: one tab, "Settings", always the active one.
    const int tabTop = kQuickBarHeight + 2;
    QPainterPath tab;
    tab.addRoundedRect(QRectF(kTabLeft + 0.5, tabTop + 0.5, kTabWidth, kTabRowHeight + 4), 4, 4);
    p.setPen(s.GroupBorder);
    p.setBrush(s.TabFace);
    p.drawPath(tab);
    p.setPen(s.TabText);
    p.drawText(QRect(kTabLeft, tabTop, kTabWidth, kTabRowHeight - 2), Qt::AlignCenter,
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
    p.drawLine(QPointF(kTabLeft + 1.5, panel.top()), QPointF(kTabLeft + kTabWidth - 0.5, panel.top()));

    // The drawn frame's outline along the top and the sides.
    if (FNonClientDrawing) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(s.FrameBorder);
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }

    // The application button's picture overlaps the caption bar and the tab row.
    const QPixmap picture = applicationButtonPicture(devicePixelRatioF());
    p.drawPixmap(QPoint(5, 2), picture);
}
