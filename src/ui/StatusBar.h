// The status bar at the bottom of the main window: the maker's link, the move count and the level button.
#pragma once

#include "ui/ColorScheme.h"

#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

class QMenu;

// The maker's address, underlined, with a small picture before it; a click opens the maker's page.
class StatusLink : public QLabel {
    Q_OBJECT
  public:
    explicit StatusLink(QWidget* parent = nullptr);
    void setImage(const QIcon& icon);
    void setLinkColor(const QColor& color);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QIcon m_image;
    QColor m_color;
};

// The level button: it looks like a button with a drop-down arrow beside it, and a click anywhere on
// it opens its menu, as a click on the arrow does. The caption alone has nothing else to do.
class LevelButton : public QToolButton {
    Q_OBJECT
  public:
    explicit LevelButton(QWidget* parent = nullptr);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class StatusBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 28;

    explicit StatusBar(QWidget* parent = nullptr);

    // The maker's address, clickable.
    StatusLink* makerLink() const { return m_makerLink; }
    // "moves:" and the count.
    QLabel* movesLabel() const { return m_moves; }
    void setMoveCount(int moves);
    // The current level; its drop-down holds the level menu.
    QToolButton* levelButton() const { return m_levels; }
    // The warning that the position is lost, shown after the level button; hidden until needed.
    QLabel* stuckLabel() const { return m_stuck; }
    void setStuckWarning(bool shown);
    // What the hint key found, in the same place; while it shows, the stuck warning waits behind it.
    // Empty text hides it.
    QLabel* hintLabel() const { return m_hint; }
    void setHintText(const QString& text);

    void setScheme(const ColorScheme& scheme);
    const ColorScheme& scheme() const { return *m_scheme; }
    // Whether the status bar draws the bottom of the ribbon-drawn window frame.
    void setFrameDrawn(bool drawn);

  signals:
    void makerLinkClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    StatusLink* m_makerLink;
    QLabel* m_moves;
    LevelButton* m_levels;
    QLabel* m_stuck;
    QLabel* m_hint;
    bool m_stuckShown = false;
    // The three panels, each showing one bar of the bar manager.
    QWidget* m_makerPanel;
    QWidget* m_movesPanel;
    QWidget* m_levelsPanel;
    const ColorScheme* m_scheme;
    bool m_frameDrawn = false;
};
