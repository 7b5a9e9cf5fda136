// The level menu's buttons, their locks and the current level.
#include "levels/LevelMenu.h"

#include "levels/GameSession.h"
#include "levels/LevelCodes.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>

namespace {

// The bar manager numbered its groups; the menu's group keeps the name it had there.
constexpr int kLevelGroupIndex = 66;

// The lock shown beside a level that still needs its code.
QIcon lockIcon() {
    // Drawn once, on the first call, and kept in the function-local static, so every locked button
    // shares one icon.
    static const QIcon icon = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(110, 110, 120), 3.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(9, 3, 14, 18), 7, 7);
        p.setPen(QPen(QColor(120, 80, 10), 1.5));
        QLinearGradient body(0, 13, 0, 30);
        body.setColorAt(0, QColor(250, 205, 80));
        body.setColorAt(1, QColor(200, 140, 30));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(5, 13, 22, 16), 3, 3);
        p.setBrush(QColor(90, 60, 10));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16, 20), 2.5, 2.5);
        p.drawRect(QRectF(15, 21, 2, 5));
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace

// The menu is this object's parent and also the action group's parent, so both live as long as the
// menu.
LevelMenu::LevelMenu(QMenu* menu, const GameSession& session)
    : QObject(menu), m_session(session), m_menu(menu), m_group(new QActionGroup(menu)) {
    m_group->setObjectName(QStringLiteral("LevelGroup%1").arg(kLevelGroupIndex));
    // Exclusive: checking one level's button unchecks the previous one, so only one level is ever
    // shown down.
    m_group->setExclusive(true);
    // The buttons are made before the session's signals are connected, and fill() itself marks the
    // current level.
    fill();
    connect(&session, &GameSession::levelStarted, this, &LevelMenu::showCurrentLevel);
    connect(&session, &GameSession::levelUnlocked, this, &LevelMenu::showUnlocked);
    connect(&session, &GameSession::collectionChanged, this, &LevelMenu::fill);
}

// Rebuilds from scratch on each call: the old buttons are deleted, which takes them out of the
// menu and the group, then one checkable button per level is added in order.
void LevelMenu::fill() {
    for (QAction* button : m_buttons)
        delete button;
    m_buttons.clear();
    const LevelCollection* collection = m_session.collection();
    const int count = m_session.levelCount();
    for (int level = 1; level <= count; ++level) {
        QAction* button = nullptr;
        if (collection) {
            // Every level of a collection is open; its title says more than its number.
            const QString title = collection->levels[static_cast<size_t>(level - 1)].displayTitle(level);
            button = new QAction(QStringLiteral("%1  %2").arg(level).arg(title), m_menu);
            button->setObjectName(QStringLiteral("dxCollectionLevel%1").arg(level));
        } else {
            button = new QAction(levelCaption(level), m_menu);
            button->setObjectName(QStringLiteral("dxLevel%1").arg(level));
            // Outside a collection, a level shows the lock until the session calls it unlocked. An
            // empty icon shows no lock.
            button->setIcon(m_session.isUnlocked(level) ? QIcon() : lockIcon());
            button->setIconVisibleInMenu(true);
        }
        button->setCheckable(true);
        button->setActionGroup(m_group);
        // level is captured by value, so each button reports its own number whether it shows a
        // lock or not.
        connect(button, &QAction::triggered, this, [this, level] { emit levelChosen(level); });
        m_menu->addAction(button);
        m_buttons.push_back(button);
    }
    showCurrentLevel();
}

void LevelMenu::showCurrentLevel() {
    // A level outside 1 to the number of buttons leaves every button as it is.
    const int level = m_session.level();
    if (level >= 1 && level <= static_cast<int>(m_buttons.size()))
        m_buttons[static_cast<size_t>(level - 1)]->setChecked(true);
}

void LevelMenu::showUnlocked(int level) {
    // In a collection no button carries a lock, so an unlock there changes nothing. Otherwise
    // level L's button, at index L - 1, loses its lock.
    if (!m_session.inCollection() && level >= kFirstLevel && level <= kLastLevel)
        m_buttons[static_cast<size_t>(level - 1)]->setIcon(QIcon());
}
