// Layout and painting of the status bar.
#include "ui/StatusBar.h"

#include "shell/Dialogs.h"
#include "shell/Guarded.h"
#include "ui/RibbonStyle.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {
// Widths are in pixels. kLinkImageSize is both the side of the link's square picture and the basis
// of its text indent.
constexpr int kLinkWidth = 240;
constexpr int kMovesWidth = 150;
constexpr int kLinkImageSize = 16;

// A panel of the status bar: it holds one bar, named as the bar is, with the bar's caption as title.
QWidget* makePanel(QWidget* parent, const QString& barName, const QString& barCaption,
                   const QString& panelText, QWidget* item) {
    // The panel's object name is the bar's name, so a lookup by name finds the panel rather than
    // the item. The panel text is kept as the dynamic property "panelText".
    auto* panel = new QWidget(parent);
    panel->setObjectName(barName);
    panel->setWindowTitle(barCaption);
    panel->setProperty("panelText", panelText);
    auto* layout = new QHBoxLayout(panel);
    // With zero margins the panel is exactly as large as its single item.
    layout->setContentsMargins(0, 0, 0, 0);
    // Reparenting hands the item's ownership to the panel, which is why the items can be created
    // on the bar first and moved in later.
    item->setParent(panel);
    layout->addWidget(item);
    return panel;
}
} // namespace

// The link colour starts as pure blue until setLinkColor is called. The indent leaves a 4-pixel
// gap after the 16-pixel picture, so the text starts at x = 20.
StatusLink::StatusLink(QWidget* parent) : QLabel(parent), m_color(0, 0, 255) {
    setCursor(Qt::PointingHandCursor);
    setIndent(kLinkImageSize + 4);
}

void StatusLink::setImage(const QIcon& icon) {
    m_image = icon;
    update();
}

void StatusLink::setLinkColor(const QColor& color) {
    m_color = color;
    update();
}

void StatusLink::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only if the left button is released inside the label; pressing and dragging
    // off before release cancels it. Any other release goes to QLabel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

// Painting replaces QLabel's own drawing. The pen is m_color, so the palette never colours the
// text. The picture is centred vertically; at the bar's height of 28, its top is at (28 - 16) / 2
// = 6.
void StatusLink::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect imageRect(0, (height() - kLinkImageSize) / 2, kLinkImageSize, kLinkImageSize);
    m_image.paint(&p, imageRect);
    p.setPen(m_color);
    p.setFont(font());
    p.drawText(rect().adjusted(indent(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

LevelButton::LevelButton(QWidget* parent) : QToolButton(parent) {}

void LevelButton::mousePressEvent(QMouseEvent* event) {
    // A left press on the caption opens the menu. Other buttons, and a button with no menu, keep
    // the normal press behaviour.
    if (event->button() == Qt::LeftButton && menu() != nullptr) {
        // The same as a press on the arrow: the arrow is drawn pressed while the menu is open.
        guarded(this, [this] { showMenu(); });
        return;
    }
    QToolButton::mousePressEvent(event);
}

// The bar starts on the Blue scheme by name, so m_scheme is never null when paintEvent reads it.
StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent), m_makerLink(new StatusLink(this)), m_moves(new QLabel(this)),
      m_levels(new LevelButton(this)), m_stuck(new QLabel(this)), m_hint(new QLabel(this)),
      m_scheme(&ColorScheme::byName(QStringLiteral("Blue"))) {
    // The object names let other code find the bar and its items by name.
    setObjectName(QStringLiteral("dxStatusBar"));
    setFocusPolicy(Qt::NoFocus);
    QFont tahoma(QStringLiteral("Tahoma"));
    // The 11-pixel Tahoma font is set on the bar, and its child widgets inherit it unless they set
    // their own.
    tahoma.setPixelSize(11);
    setFont(tahoma);

    m_makerLink->setObjectName(QStringLiteral("dxVelmorant"));
    m_makerLink->setText(QString::fromLatin1(kMakerAddress));
    m_makerLink->setToolTip(QString::fromLatin1(kMakerAddress));
    m_makerLink->setFixedWidth(kLinkWidth);
    m_makerLink->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont link = tahoma;
    link.setUnderline(true);
    m_makerLink->setFont(link);
    // A click on the link is passed on as the bar's own makerLinkClicked signal.
    connect(m_makerLink, &StatusLink::clicked, this, &StatusBar::makerLinkClicked);

    m_moves->setObjectName(QStringLiteral("dxmoves"));
    m_moves->setText(QStringLiteral("moves:"));
    m_moves->setToolTip(QStringLiteral("moves:"));
    m_moves->setFixedWidth(kMovesWidth);

    m_levels->setObjectName(QStringLiteral("dxLevels"));
    m_levels->setText(QStringLiteral("Level 1"));
    m_levels->setToolTip(QStringLiteral("Level 1"));
    m_levels->setCheckable(true);
    m_levels->setAutoRaise(true);
    m_levels->setFocusPolicy(Qt::NoFocus);
    // With MenuButtonPopup, the arrow part opens the menu; LevelButton makes a press on the
    // caption do the same.
    m_levels->setPopupMode(QToolButton::MenuButtonPopup);

    m_makerPanel = makePanel(this, QStringLiteral("VelmorantBar"), QStringLiteral("StatusBar"),
                             QStringLiteral("velmorant"), m_makerLink);
    // The bar's own font is navy and underlined; its one item keeps its own style.
    m_makerPanel->setFont(link);
    QPalette navy = m_makerPanel->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_makerPanel->setPalette(navy);
    m_movesPanel = makePanel(this, QStringLiteral("dxBarMovements"), QStringLiteral("st_bar_movements"),
                             QStringLiteral("movements"), m_moves);
    m_levelsPanel = makePanel(this, QStringLiteral("dxBarLevels"), QStringLiteral("st_bar_levels"),
                              QStringLiteral("Levels"), m_levels);
    m_makerLink->setFont(link);

    auto* layout = new QHBoxLayout(this);
    // The 8-pixel margins and 16-pixel spacing fit paintEvent, which draws each separator at a
    // panel's right edge plus 8, in the middle of the gap.
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(16);
    layout->addWidget(m_makerPanel);
    layout->addWidget(m_movesPanel);
    layout->addWidget(m_levelsPanel);
    // The warning takes the free room on the right of the panels, so the panels never move when
    // it comes and goes.
    m_stuck->setObjectName(QStringLiteral("dxStuck"));
    m_stuck->setText(QStringLiteral("A crate is stuck: undo (Ctrl+Z) or restart (F5)"));
    m_stuck->hide();
    layout->addWidget(m_stuck);
    m_hint->setObjectName(QStringLiteral("dxHintText"));
    m_hint->hide();
    layout->addWidget(m_hint);
    // The trailing stretch takes the spare width, so the panels and labels stay packed on the
    // left.
    layout->addStretch(1);
    // This applies the initial palette and link colour, which otherwise would not be set until a
    // scheme is picked.
    setScheme(*m_scheme);
}

void StatusBar::setMoveCount(int moves) {
    // For example, 42 gives "moves: 42". The constructor's "moves:" is shown only until the first
    // count arrives.
    m_moves->setText(QStringLiteral("moves: ") + QString::number(moves));
}

void StatusBar::setStuckWarning(bool shown) {
    // The request is remembered, so setHintText can bring the warning back once the hint is
    // cleared.
    m_stuckShown = shown;
    m_stuck->setVisible(shown && m_hint->isHidden());
}

void StatusBar::setHintText(const QString& text) {
    m_hint->setText(text);
    m_hint->setVisible(!text.isEmpty());
    // For example, with the warning requested, the text "x" shows the hint and hides the warning.
    // Empty text then hides the hint and shows the warning again.
    m_stuck->setVisible(m_stuckShown && text.isEmpty());
}

void StatusBar::setScheme(const ColorScheme& scheme) {
    // Only a pointer is kept, so the scheme object must outlive the bar.
    m_scheme = &scheme;
    setProperty(kSchemeProperty, scheme.name);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, scheme.statusText);
    pal.setColor(QPalette::ButtonText, scheme.statusText);
    pal.setColor(QPalette::Button, scheme.statusTop);
    pal.setColor(QPalette::Window, scheme.statusBottom);
    setPalette(pal);
    m_makerLink->setLinkColor(scheme.linkText);
    update();
}

void StatusBar::setFrameDrawn(bool drawn) {
    m_frameDrawn = drawn;
    update();
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, m_scheme->statusTop);
    back.setColorAt(1, m_scheme->statusBottom);
    p.fillRect(rect(), back);
    p.setPen(m_scheme->statusSeparator);
    p.drawLine(0, 0, width(), 0);
    // Separators between the three panels.
    for (QWidget* w : {m_makerPanel, m_movesPanel}) {
        // For example, a panel whose right edge is at 247 gets a line at x = 255, running from y =
        // 4 to 23 on a bar 28 pixels high.
        const int x = w->geometry().right() + 8;
        p.drawLine(x, 4, x, height() - 5);
    }
    if (m_frameDrawn) {
        // The frame colour is looked up again by the scheme's name rather than read from m_scheme
        // directly.
        p.setPen(ColorScheme::byName(m_scheme->name).frameBorder);
        // Only the left, bottom and right edges are drawn; the top row keeps the separator line
        // drawn above.
        p.drawLine(0, 0, 0, height() - 1);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
}
