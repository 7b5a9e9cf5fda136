// Showing, drawing and following the ribbon's key tips.
#include "ui/KeyTips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {
// These are the smallest badge sizes. A longer tip makes the badge wider, as badgeRect computes,
// while the height stays fixed.
constexpr int kBadgeWidth = 15;
constexpr int kBadgeHeight = 16;
} // namespace

// The filter is installed on the whole application, because keys go to whichever widget has the
// focus, not to this overlay. eventFilter then keeps only what reaches the ribbon's window.
KeyTips::KeyTips(QWidget* ribbon) : QWidget(ribbon) {
    setObjectName(QStringLiteral("KeyTips"));
    // While shown, the overlay covers the whole ribbon, so clicks must pass through it to the
    // items beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    qApp->installEventFilter(this);
}

KeyTips::~KeyTips() {
    qApp->removeEventFilter(this);
}

// An item has one tip at most: any earlier tip is removed before the new one is added. Tips are
// kept in upper case, and itemOf upper-cases the typed text too, so "o" finds the tip "O".
void KeyTips::setKeyTip(QWidget* item, const QString& tip) {
    for (auto it = m_tips.begin(); it != m_tips.end(); ++it)
        if (it->item == item) {
            m_tips.erase(it);
            break;
        }
    if (!tip.isEmpty()) m_tips.push_back({item, tip.toUpper()});
}

QString KeyTips::keyTip(const QWidget* item) const {
    for (const Tip& tip : m_tips)
        if (tip.item == item) return tip.text;
    return {};
}

// When several items share a tip, the first one given that is visible within the ribbon and
// enabled wins. Hidden, disabled or deleted items are skipped.
QWidget* KeyTips::itemOf(const QString& text) const {
    for (const Tip& tip : m_tips)
        if (tip.item && tip.text == text.toUpper() && tip.item->isVisibleTo(parentWidget()) &&
            tip.item->isEnabled())
            return tip.item;
    return nullptr;
}

void KeyTips::showTips() {
    // The overlay takes the ribbon's rectangle again each time it shows, so it follows the
    // ribbon's current size. raise puts it above siblings created after it.
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
}

void KeyTips::hideTips() {
    hide();
}

// Buttons are clicked; any other item, such as an edit, receives the keyboard focus instead.
void KeyTips::activate(QWidget* item) {
    if (auto* button = qobject_cast<QAbstractButton*>(item))
        button->click();
    else
        item->setFocus(Qt::ShortcutFocusReason);
}

void KeyTips::tipKey(int key, const QString& text) {
    if (key == Qt::Key_Escape) {
        hideTips();
        return;
    }
    if (text.isEmpty() || !text.at(0).isLetterOrNumber()) {
        // Any other key leaves the tips, as the player has turned to something else.
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Meta) hideTips();
        return;
    }
    // A letter that matches no usable item leaves the tips on screen, so the player can type
    // another.
    if (QWidget* item = itemOf(text)) {
        hideTips();
        activate(item);
    }
}

bool KeyTips::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride &&
        type != QEvent::MouseButtonPress && type != QEvent::WindowDeactivate)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys are handled only for widgets in the ribbon's window. A mouse press anywhere else still
    // hides the tips, as the next branch shows.
    const bool ours = widget != nullptr && widget->window() == parentWidget()->window();

    if (type == QEvent::MouseButtonPress || type == QEvent::WindowDeactivate) {
        // A click, or the window losing activation, cancels an Alt held on its own, so its later
        // release does not switch the tips.
        m_altAlone = false;
        if (isVisible() && (ours || type == QEvent::MouseButtonPress)) hideTips();
        return false;
    }
    if (!ours) return false;

    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // A key that a shortcut takes never arrives as a key press; it still ends Alt's use alone.
        if (key->key() != Qt::Key_Alt) m_altAlone = false;
        // While the tips show, their letters (and Esc) must not reach the window's shortcuts.
        if (isVisible()) {
            event->accept();
            return true;
        }
        return false;
    }
    if (type == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Alt) {
            // Alt counts as alone only when no other modifier is held with it; for example, Ctrl
            // held first makes it false. Auto-repeats keep the earlier judgement.
            if (!key->isAutoRepeat()) m_altAlone = (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
            return false;
        }
        m_altAlone = false;
        if (!isVisible()) return false;
        tipKey(key->key(), key->text());
        // Every key pressed while the tips show is consumed, whether tipKey acts on it or not.
        return true;
    }
    // A release of Alt that followed its own press alone switches the tips.
    if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && m_altAlone) {
        m_altAlone = false;
        if (isVisible())
            hideTips();
        else
            showTips();
        return true;
    }
    return false;
}

QRect KeyTips::badgeRect(const Tip& tip) const {
    QWidget* item = tip.item;
    // This is the item's rectangle in ribbon coordinates. showTips gives the overlay the ribbon's
    // rectangle, so these are the overlay's coordinates as well.
    const QRect r(item->mapTo(parentWidget(), QPoint(0, 0)), item->size());
    // For example, a tip whose text is 10 pixels wide gets max(15, 10 + 7) = 17 pixels.
    const int width = std::max(kBadgeWidth, fontMetrics().horizontalAdvance(tip.text) + 7);
    QPoint centre;
    // A button's badge is centred on its bottom edge; another item's badge is centred 6 pixels in
    // from its left. Either way the centre sits 2 pixels above the item's bottom.
    if (qobject_cast<QAbstractButton*>(item) != nullptr)
        centre = QPoint(r.center().x(), r.bottom() - 2);
    else
        centre = QPoint(r.left() + 6, r.bottom() - 2);
    QRect badge(0, 0, width, kBadgeHeight);
    badge.moveCenter(centre);
    // Tips stay inside the ribbon.
    badge.moveTop(std::clamp(badge.top(), 0, height() - kBadgeHeight));
    badge.moveLeft(std::clamp(badge.left(), 0, this->width() - width));
    return badge;
}

void KeyTips::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    for (const Tip& tip : m_tips) {
        // No badge is drawn for an item that is deleted or hidden within the ribbon. A disabled
        // item still gets one, drawn with grey text.
        if (!tip.item || !tip.item->isVisibleTo(parentWidget())) continue;
        // Shrinking the badge by half a pixel makes the one-pixel antialiased outline fall on
        // whole pixels.
        const QRectF badge = QRectF(badgeRect(tip)).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient face(badge.topLeft(), badge.bottomLeft());
        face.setColorAt(0, QColor(255, 255, 255));
        face.setColorAt(1, QColor(226, 228, 232));
        p.setPen(QColor(96, 98, 104));
        p.setBrush(face);
        p.drawRoundedRect(badge, 2, 2);
        p.setPen(tip.item->isEnabled() ? QColor(30, 30, 30) : QColor(150, 150, 150));
        p.drawText(badge, Qt::AlignCenter, tip.text);
    }
}
