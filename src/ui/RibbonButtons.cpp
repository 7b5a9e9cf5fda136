// Painting and sizing of the ribbon's buttons.
#include "ui/RibbonButtons.h"

#include "ui/RibbonStyle.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPainter>

namespace {

constexpr int kIconSize = 32;
constexpr int kSmallIconSize = 16;
constexpr int kMinLargeWidth = 42;
constexpr int kWrapWidth = 58; // captions wider than this are set in two lines
// An icon-only quick button is 24 by 22 pixels; its height matches the quick bar's 22 pixels.
constexpr int kQuickSize = 24;

// Mnemonic markers are removed so widths measure the text as shown; "&&" is a literal ampersand
// and stays as one, so "Save && &Quit" becomes "Save & Quit".
QString withoutAmpersand(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return plain;
}

} // namespace

RibbonLargeButton::RibbonLargeButton(const QString& name, const QString& caption, const QString& hint,
                                     QWidget* parent)
    : QToolButton(parent) {
    setObjectName(name);
    setText(caption); // registers Alt and the marked letter as the accelerator
    setToolTip(hint);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // The size is fixed from the caption at construction, so a later caption change does not
    // resize the button.
    setFixedSize(sizeHint());
}

void RibbonLargeButton::setLargeImage(const QIcon& icon) {
    m_large = icon;
    update();
}

void RibbonLargeButton::setSmallImage(const QIcon& icon) {
    m_small = icon;
    update();
}

QString RibbonLargeButton::accelerator() const {
    // QKeySequence::mnemonic yields Alt plus the marked letter, and key() drops the modifier:
    // "&Sound" gives "S", and a caption without a marker gives an empty string.
    const QKeySequence mnemonic = QKeySequence::mnemonic(text());
    if (mnemonic.isEmpty()) return {};
    return QKeySequence(mnemonic[0].key()).toString();
}

QStringList RibbonLargeButton::captionLines() const {
    const QFontMetrics fm(font());
    const QString caption = text();
    const int space = caption.indexOf(QLatin1Char(' '));
    // A caption is split only at its first space and only when its visible width exceeds 58
    // pixels. A caption with no space stays on one line however wide it is, and further spaces
    // stay on the second line.
    if (space < 0 || fm.horizontalAdvance(withoutAmpersand(caption)) <= kWrapWidth) return {caption};
    return {caption.left(space), caption.mid(space + 1)};
}

QSize RibbonLargeButton::sizeHint() const {
    const QFontMetrics fm(font());
    int width = kMinLargeWidth;
    for (const QString& line : captionLines())
        width = std::max(width, fm.horizontalAdvance(withoutAmpersand(line)) + 12);
    return {width, kHeight};
}

void RibbonLargeButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ColorScheme& s = schemeOf(this);
    paintButtonFace(p, rect(), s, underMouse() && isEnabled(), isDown() || isChecked());

    const QRect iconRect((width() - kIconSize) / 2, 4, kIconSize, kIconSize);
    const QIcon& icon = m_large.isNull() ? m_small : m_large;
    // With no large image, the small one is drawn in the 32-pixel icon box shrunk by 8 on each
    // side, which gives its own 16 pixels.
    icon.paint(&p, m_large.isNull() ? iconRect.adjusted(8, 8, -8, -8) : iconRect, Qt::AlignCenter,
               isEnabled() ? QIcon::Normal : QIcon::Disabled);

    p.setPen(isEnabled() ? s.buttonText : QColor(140, 140, 140));
    const QFontMetrics fm(font());
    // Caption lines start 4 pixels below the icon, one font height apart, and the marked letter is
    // underlined.
    int top = iconRect.bottom() + 4;
    for (const QString& line : captionLines()) {
        p.drawText(QRect(0, top, width(), fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, line);
        top += fm.height();
    }
}

RibbonQuickButton::RibbonQuickButton(const QString& name, QAction* action, bool captionOnly, QWidget* parent)
    : QToolButton(parent) {
    setObjectName(name);
    // The default action supplies the button's text, icon and enabled state.
    setDefaultAction(action);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setToolButtonStyle(captionOnly ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    setIconSize(QSize(kSmallIconSize, kSmallIconSize));
    setFixedSize(sizeHint());
}

QSize RibbonQuickButton::sizeHint() const {
    if (toolButtonStyle() != Qt::ToolButtonTextOnly) return {kQuickSize, kQuickSize - 2};
    // A text-only button is at least 56 pixels wide, or its text plus 14, and is 22 pixels high
    // like the icon-only ones.
    return {std::max(56, QFontMetrics(font()).horizontalAdvance(text()) + 14), kQuickSize - 2};
}

void RibbonQuickButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ColorScheme& s = schemeOf(this);
    paintButtonFace(p, rect(), s, underMouse() && isEnabled(), isDown());
    if (toolButtonStyle() == Qt::ToolButtonTextOnly) {
        // The caption sits on the caption bar or on the ribbon's top row, whichever is showing.
        QColor pen = s.titleText;
        // A hot or pressed face takes the button text colour. Off the caption bar, the caption is
        // light on a dark ribbon top (lightness below 128) and the tab's text colour otherwise.
        if (underMouse() || isDown())
            pen = s.buttonText;
        else if (!property("onCaptionBar").toBool())
            pen = s.ribbonTop.lightness() < 128 ? QColor(245, 245, 245) : s.tabText;
        p.setPen(pen);
        p.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    const QRect iconRect((width() - kSmallIconSize) / 2, (height() - kSmallIconSize) / 2, kSmallIconSize,
                         kSmallIconSize);
    icon().paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

CaptionButton::CaptionButton(Kind kind, QWidget* parent) : QToolButton(parent), m_kind(kind) {
    setObjectName(kind == Kind::Close ? QStringLiteral("CaptionClose") : QStringLiteral("CaptionMinimize"));
    setToolTip(kind == Kind::Close ? QStringLiteral("Close") : QStringLiteral("Minimize"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setFixedSize(34, 22);
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = schemeOf(this);
    const bool hot = underMouse();
    QColor glyph = s.titleText;
    // A hot close button is filled with the scheme's close colour, darkened while pressed, and
    // gets a white glyph; the minimise button uses the common face.
    if (m_kind == Kind::Close && (hot || isDown())) {
        p.fillRect(rect(), isDown() ? s.closeHot.darker(120) : s.closeHot);
        glyph = Qt::white;
    } else {
        paintButtonFace(p, rect(), s, hot, isDown());
        if (hot || isDown()) glyph = s.buttonText;
    }
    p.setPen(QPen(glyph, 1.4, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = QRectF(rect()).center();
    // The glyphs are centred: the close cross is two 9-pixel diagonals, and the minimise bar is 10
    // pixels wide, 4 pixels below the centre.
    if (m_kind == Kind::Close) {
        p.drawLine(c + QPointF(-4.5, -4.5), c + QPointF(4.5, 4.5));
        p.drawLine(c + QPointF(-4.5, 4.5), c + QPointF(4.5, -4.5));
    } else {
        p.drawLine(c + QPointF(-5, 4), c + QPointF(5, 4));
    }
}
