// Showing, drawing and following the ribbon's key tips.
#include "ui/KeyTips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kBadgeWidth = 15;
constexpr int kBadgeHeight = 16;
} // namespace

TKeyTips::TKeyTips(QWidget* ribbon) : QWidget(ribbon) {
    setObjectName(QStringLiteral("KeyTips"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    qApp->installEventFilter(this);
}

TKeyTips::~TKeyTips() {
    qApp->removeEventFilter(this);
}

void TKeyTips::SetKeyTip(QWidget* item, const QString& tip) {
    for (auto it = FTips.begin(); it != FTips.end(); ++it)
        if (it->Item == item) {
            FTips.erase(it);
            break;
        }
    if (!tip.isEmpty()) FTips.push_back({item, tip.toUpper()});
}

QString TKeyTips::KeyTip(const QWidget* item) const {
    for (const Tip& tip : FTips)
        if (tip.Item == item) return tip.Text;
    return {};
}

QWidget* TKeyTips::ItemOf(const QString& text) const {
    for (const Tip& tip : FTips)
        if (tip.Item && tip.Text == text.toUpper() && tip.Item->isVisibleTo(parentWidget()) &&
            tip.Item->isEnabled())
            return tip.Item;
    return nullptr;
}

void TKeyTips::ShowTips() {
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
}

void TKeyTips::HideTips() {
    hide();
}

void TKeyTips::activate(QWidget* item) {
    if (auto* button = qobject_cast<QAbstractButton*>(item))
        button->click();
    else
        item->setFocus(Qt::ShortcutFocusReason);
}

void TKeyTips::tipKey(int key, const QString& text) {
    if (key == Qt::Key_Escape) {
        HideTips();
        return;
    }
    if (text.isEmpty() || !text.at(0).isLetterOrNumber()) {
        // Any other key leaves the tips, as the player has turned to something else.
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Meta) HideTips();
        return;
    }
    if (QWidget* item = ItemOf(text)) {
        HideTips();
        activate(item);
    }
}

bool TKeyTips::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride &&
        type != QEvent::MouseButtonPress && type != QEvent::WindowDeactivate)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool ours = widget != nullptr && widget->window() == parentWidget()->window();

    if (type == QEvent::MouseButtonPress || type == QEvent::WindowDeactivate) {
        FAltAlone = false;
        if (isVisible() && (ours || type == QEvent::MouseButtonPress)) HideTips();
        return false;
    }
    if (!ours) return false;

    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // A key that a shortcut takes never arrives as a key press; it still ends Alt's use alone.
        if (key->key() != Qt::Key_Alt) FAltAlone = false;
        // While the tips show, their letters (and Esc) must not reach the window's shortcuts.
        if (isVisible()) {
            event->accept();
            return true;
        }
        return false;
    }
    if (type == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Alt) {
            if (!key->isAutoRepeat()) FAltAlone = (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
            return false;
        }
        FAltAlone = false;
        if (!isVisible()) return false;
        tipKey(key->key(), key->text());
        return true;
    }
    // A release of Alt that followed its own press alone switches the tips.
    if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && FAltAlone) {
        FAltAlone = false;
        if (isVisible())
            HideTips();
        else
            ShowTips();
        return true;
    }
    return false;
}

QRect TKeyTips::badgeRect(const Tip& tip) const {
    QWidget* item = tip.Item;
    const QRect r(item->mapTo(parentWidget(), QPoint(0, 0)), item->size());
    const int width = std::max(kBadgeWidth, fontMetrics().horizontalAdvance(tip.Text) + 7);
    QPoint centre;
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

void TKeyTips::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    for (const Tip& tip : FTips) {
        if (!tip.Item || !tip.Item->isVisibleTo(parentWidget())) continue;
        const QRectF badge = QRectF(badgeRect(tip)).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient face(badge.topLeft(), badge.bottomLeft());
        face.setColorAt(0, QColor(255, 255, 255));
        face.setColorAt(1, QColor(226, 228, 232));
        p.setPen(QColor(96, 98, 104));
        p.setBrush(face);
        p.drawRoundedRect(badge, 2, 2);
        p.setPen(tip.Item->isEnabled() ? QColor(30, 30, 30) : QColor(150, 150, 150));
        p.drawText(badge, Qt::AlignCenter, tip.Text);
    }
}
