// Painting, layout and the drawn frame of the ribbon.
#include "ui/Ribbon.h"

#include "ui/ImageList.h"
#include "ui/KeyTips.h"
#include "ui/RibbonButtons.h"
#include "ui/RibbonEdits.h"
#include "ui/RibbonGroup.h"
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
// The application button's width; onCaptionBar treats presses on the top row left of this plus
// four pixels as outside the caption bar, so the button's corner never starts a window drag.
constexpr int kAppButtonSize = kApplicationPictureSize;
constexpr int kQuickBarLeft = 48;
constexpr int kTabLeft = 52;
constexpr int kTabWidth = 78;
// The ribbon's fixed width, used to size the group panel and to place the caption buttons at the
// right edge; painting uses width() instead.
constexpr int kWidth = 1018;

// Fixed places for the snowflakes of the winter scheme, as (x, y, radius) on the top two rows.
constexpr double kSnow[][3] = {{262, 7, 3.5},  {318, 18, 2.5}, {401, 9, 3},    {476, 39, 2.5}, {586, 40, 3.5},
                               {603, 31, 2.5}, {662, 8, 2.5},  {718, 42, 3.5}, {787, 14, 3},   {843, 34, 2.5},
                               {905, 41, 3},   {212, 38, 3},   {150, 42, 2.5}, {690, 22, 2}};
} // namespace

// The ribbon starts on the "Blue" scheme with the system frame, so the caption buttons stay hidden
// until setNonClientDrawing(true) shows them.
Ribbon::Ribbon(QWidget* parent)
    : QWidget(parent), m_scheme(&ColorScheme::byName(QStringLiteral("Blue"))), m_quickBar(new QWidget(this)),
      m_groupPanel(new QWidget(this)),
      m_minimizeButton(new CaptionButton(CaptionButton::Kind::Minimize, this)),
      m_closeButton(new CaptionButton(CaptionButton::Kind::Close, this)), m_keyTips(new KeyTips(this)) {
    setObjectName(QStringLiteral("Ribbon"));
    setProperty(kSchemeProperty, m_scheme->name);
    setFocusPolicy(Qt::NoFocus);

    m_quickBar->setObjectName(QStringLiteral("RibbonBar"));
    m_quickBar->setWindowTitle(QStringLiteral("QBar"));
    auto* quickLayout = new QHBoxLayout(m_quickBar);
    quickLayout->setContentsMargins(0, 0, 0, 0);
    quickLayout->setSpacing(1);
    // The quick-access bar starts zero pixels wide and grows with each button; its 22-pixel height
    // in the 26-pixel top row leaves two pixels above and below.
    m_quickBar->setGeometry(kQuickBarLeft, 2, 0, kQuickBarHeight - 4);

    m_groupPanel->setObjectName(QStringLiteral("RibbonTab1"));
    m_groupPanel->setWindowTitle(QStringLiteral("Settings"));
    // The panel starts under the top row and the tab row: y = 26 + 24 = 50, width 1018 - 6 = 1012,
    // height 147 - 50 - 3 = 94.
    m_groupPanel->setGeometry(3, kQuickBarHeight + kTabRowHeight, kWidth - 6,
                              kHeight - kQuickBarHeight - kTabRowHeight - 3);
    auto* groups = new QHBoxLayout(m_groupPanel);
    groups->setContentsMargins(4, 3, 4, 3);
    groups->setSpacing(3);
    // The stretch must stay the last item: addGroup inserts before it, so groups pack to the left
    // in the order they were added.
    groups->addStretch(1);

    // The close button sits one pixel from the right edge and the minimise button just left of it;
    // with 34-pixel buttons that gives x = 983 and x = 949.
    m_closeButton->move(kWidth - m_closeButton->width() - 1, 1);
    m_minimizeButton->move(m_closeButton->x() - m_minimizeButton->width(), 1);
    m_minimizeButton->hide();
    m_closeButton->hide();
    // Both act on the top-level window, not on the ribbon.
    connect(m_minimizeButton, &QToolButton::clicked, this, [this] { window()->showMinimized(); });
    connect(m_closeButton, &QToolButton::clicked, this, [this] { window()->close(); });

    // The caption bar shows the window's title, which changes with every level.
    if (parent != nullptr) parent->window()->installEventFilter(this);
}

QToolButton* Ribbon::addQuickAccessButton(const QString& name, QAction* action, bool captionOnly) {
    auto* button = new RibbonQuickButton(name, action, captionOnly, m_quickBar);
    // The new button takes the current caption-bar state, which RibbonQuickButton::paintEvent
    // reads to pick its caption colour.
    button->setProperty("onCaptionBar", m_nonClientDrawing);
    m_quickBar->layout()->addWidget(button);
    m_quickBar->resize(m_quickBar->sizeHint().width(), kQuickBarHeight - 4);
    // The count includes the button just added and only direct children of the bar, so the first
    // button gets tip "1" and the third gets "3".
    const int place = static_cast<int>(
        m_quickBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly).size());
    setKeyTip(button, QString::number(place));
    return button;
}

RibbonGroup* Ribbon::addGroup(const QString& name, const QString& caption, const QString& keyTip) {
    auto* group = new RibbonGroup(name, caption, keyTip, m_groupPanel);
    auto* layout = static_cast<QHBoxLayout*>(m_groupPanel->layout());
    // The trailing stretch is the last item, so count() - 1 places the group after the existing
    // ones: with two groups and the stretch, count is 3 and the new group goes to index 2.
    layout->insertWidget(layout->count() - 1, group);
    return group;
}

void Ribbon::setKeyTip(QWidget* item, const QString& tip) {
    m_keyTips->setKeyTip(item, tip);
}

void Ribbon::setColorSchemeName(const QString& name) {
    m_scheme = &ColorScheme::byName(name);
    setProperty(kSchemeProperty, m_scheme->name);
    // Combo boxes, line edits and sliders get the scheme's edit colours applied. Every other child
    // only needs a repaint, because the ribbon's buttons read the scheme each time they paint.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w) != nullptr || qobject_cast<QLineEdit*>(w) != nullptr ||
            qobject_cast<QSlider*>(w) != nullptr)
            applyEditColors(w, *m_scheme);
        w->update();
    }
    update();
}

void Ribbon::setNonClientDrawing(bool on) {
    m_nonClientDrawing = on;
    for (QWidget* button : m_quickBar->findChildren<QWidget*>())
        button->setProperty("onCaptionBar", on);
    m_minimizeButton->setVisible(on);
    m_closeButton->setVisible(on);
    QWidget* w = window();
    // The window is left alone if the ribbon is its own window, or if its frameless state already
    // matches. Calling twice with the same value therefore does not rebuild the window.
    if (w != this && w->windowFlags().testFlag(Qt::FramelessWindowHint) != on) {
        // Changing the frame hides the window; it comes back with its client area where it was.
        const QRect client = w->geometry();
        const bool shown = w->isVisible();
        // Qt keeps a customised frame with a minimise button framed, so the frameless window drops
        // the customisation; the framed window gets its own flags back.
        if (on) {
            // The framed flags are saved so that turning the frame back on restores them exactly.
            // If they were never saved, only the frameless hint is cleared.
            m_framedFlags = w->windowFlags();
            w->setWindowFlags((w->windowFlags() & ~Qt::CustomizeWindowHint) | Qt::FramelessWindowHint);
        } else {
            w->setWindowFlags(m_framedFlags ? *m_framedFlags : w->windowFlags() & ~Qt::FramelessWindowHint);
        }
        w->setGeometry(client);
        // The window is shown again only if it was visible before, so toggling never reveals a
        // hidden window.
        if (shown) {
            w->show();
            w->activateWindow();
        }
    }
    update();
    emit nonClientDrawingChanged(on);
}

QRect Ribbon::titleRect() const {
    if (!m_nonClientDrawing) return {};
    // The title area runs from 12 pixels past the quick bar to 12 pixels before the minimise
    // button. Example: a bar ending at x 120 and the button at 949 give left 132 and a width of
    // 937 - 132 = 805. The width is clamped to zero when they overlap.
    const int left = m_quickBar->geometry().right() + 12;
    const int right = m_minimizeButton->x() - 12;
    return {left, 0, std::max(0, right - left), kQuickBarHeight};
}

bool Ribbon::onCaptionBar(const QPoint& pos) const {
    // A drag area is the top 26 rows right of the application button, and only while the ribbon
    // draws the frame.
    return m_nonClientDrawing && pos.y() < kQuickBarHeight && pos.x() > kAppButtonSize + 4;
}

void Ribbon::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onCaptionBar(event->position().toPoint())) {
        // The window manager moves the window where it can; otherwise the ribbon follows the mouse.
        QWindow* handle = window()->windowHandle();
        if (handle != nullptr && handle->startSystemMove()) return;
        m_dragging = true;
        // The offset is taken from the frame's corner because move() places the frame. Example: a
        // press at (500, 10) with the frame at (300, 0) gives the offset (200, 10); the mouse at
        // (600, 50) then moves the window to (400, 40).
        m_dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
        return;
    }
    QWidget::mousePressEvent(event);
}

void Ribbon::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        window()->move(event->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void Ribbon::mouseReleaseEvent(QMouseEvent* event) {
    // Any release ends a manual drag, whichever button it was.
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void Ribbon::mouseDoubleClickEvent(QMouseEvent* event) {
    // The window cannot be maximised, so a double click on the caption bar does nothing.
    event->accept();
}

// Installed on the parent's window in the constructor. A title change repaints only the top row,
// and returning false lets the window handle the event as usual.
bool Ribbon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::WindowTitleChange)
        update(0, 0, width(), kQuickBarHeight);
    return false;
}

// Only flakes whose centre lies inside the area are drawn; save and restore keep the pen from
// leaking into later painting.
void Ribbon::paintSnow(QPainter& p, const QRect& area) {
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 150), 1, Qt::SolidLine, Qt::RoundCap));
    for (const auto& flake : kSnow) {
        const QPointF centre(flake[0], flake[1]);
        if (area.contains(centre.toPoint())) paintSnowflake(p, centre, flake[2]);
    }
    p.restore();
}

void Ribbon::paintCaptionBar(QPainter& p) {
    const ColorScheme& s = *m_scheme;
    const QRect bar(0, 0, width(), kQuickBarHeight);
    QLinearGradient title(0, 0, 0, kQuickBarHeight);
    title.setColorAt(0, s.titleTop);
    title.setColorAt(1, s.titleBottom);
    p.fillRect(bar, title);
    // A soft line of light under the caption bar separates it from the tab row.
    p.setPen(QColor(255, 255, 255, 70));
    p.drawLine(0, kQuickBarHeight - 1, width(), kQuickBarHeight - 1);

    const QRect titleArea = titleRect();
    QFont font = this->font();
    font.setPixelSize(12);
    p.setFont(font);
    const QFontMetrics fm(font);
    // The title is elided to the title area's width, so it fits between the quick bar and the
    // caption buttons.
    const QString text = fm.elidedText(window()->windowTitle(), Qt::ElideRight, titleArea.width());
    // The title stands in the middle of the window when it has room there.
    QRect textRect(0, 0, fm.horizontalAdvance(text) + 2, kQuickBarHeight);
    // The title is centred on the whole ribbon and then pushed inside the title area. Example: a
    // 200-pixel title centred at 509 spans 409 to 609; with the area starting at 450, it moves to
    // start at 450.
    textRect.moveCenter(QPoint(width() / 2, kQuickBarHeight / 2));
    if (textRect.left() < titleArea.left()) textRect.moveLeft(titleArea.left());
    if (textRect.right() > titleArea.right()) textRect.moveRight(titleArea.right());
    p.setPen(s.titleText);
    p.drawText(textRect, Qt::AlignCenter, text);
    // The ribbon's own font is restored for the tab caption painted after this.
    p.setFont(this->font());
}

void Ribbon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ColorScheme& s = *m_scheme;

    // The painting order matters: background, caption bar, snow, tab, panel, frame outline, and
    // the application picture last so it lies on top.
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, s.ribbonTop);
    back.setColorAt(1, s.ribbonBottom);
    p.fillRect(rect(), back);
    if (m_nonClientDrawing) paintCaptionBar(p);
    if (s.snow) paintSnow(p, QRect(0, 0, width(), kQuickBarHeight + kTabRowHeight));

    p.setRenderHint(QPainter::Antialiasing);
    // The tab row: one tab, "Settings", always the active one.
    const int tabTop = kQuickBarHeight + 2;
    QPainterPath tab;
    // The tab is four pixels taller than its row, so its bottom runs under the panel. The
    // half-pixel offsets put antialiased one-pixel lines on pixel centres.
    tab.addRoundedRect(QRectF(kTabLeft + 0.5, tabTop + 0.5, kTabWidth, kTabRowHeight + 4), 4, 4);
    p.setPen(s.groupBorder);
    p.setBrush(s.tabFace);
    p.drawPath(tab);
    p.setPen(s.tabText);
    p.drawText(QRect(kTabLeft, tabTop, kTabWidth, kTabRowHeight - 2), Qt::AlignCenter,
               QStringLiteral("Settings"));

    // The group panel under the tab, merging with it.
    const QRectF panel = QRectF(m_groupPanel->geometry()).adjusted(-0.5, -0.5, 0.5, 0.5);
    QLinearGradient face(0, panel.top(), 0, panel.bottom());
    face.setColorAt(0, s.tabFace);
    face.setColorAt(1, s.groupFace);
    p.setPen(s.groupBorder);
    p.setBrush(face);
    p.drawRoundedRect(panel, 3, 3);
    p.setPen(s.tabFace);
    // A line in the tab's face colour covers the panel's top border under the tab, so the tab and
    // the panel read as one shape.
    p.drawLine(QPointF(kTabLeft + 1.5, panel.top()), QPointF(kTabLeft + kTabWidth - 0.5, panel.top()));

    // The drawn frame's outline along the top and the sides.
    if (m_nonClientDrawing) {
        // Antialiasing is turned off so the outline is crisp one-pixel lines; no bottom line is
        // drawn.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(s.frameBorder);
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }

    // The application button's picture overlaps the caption bar and the tab row.
    const QPixmap picture = applicationButtonPicture(devicePixelRatioF());
    p.drawPixmap(QPoint(5, 2), picture);
}
