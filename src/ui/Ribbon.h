// The ribbon across the top of the main window: the caption bar it draws as the window's frame, the
// application button, the quick-access bar, the "Settings" tab with its groups, and the key tips.
#pragma once

#include "ui/ColorScheme.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <optional>

class QAction;
class QToolButton;
class CaptionButton;
class KeyTips;
class RibbonGroup;

class Ribbon : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 147;
    // The top row: the caption bar while the ribbon draws the frame, otherwise the quick-access row.
    static constexpr int kQuickBarHeight = 26;
    static constexpr int kTabRowHeight = 24;

    explicit Ribbon(QWidget* parent = nullptr);

    // Adds a button for action to the quick-access bar, named as the bar item is named. Its key tip
    // is its place on the bar, 1 for the first button.
    QToolButton* addQuickAccessButton(const QString& name, QAction* action, bool captionOnly = false);

    // The panel below the tab row where the groups of the "Settings" tab live.
    QWidget* groupPanel() const { return m_groupPanel; }
    // Adds a group at the right end of the tab.
    RibbonGroup* addGroup(const QString& name, const QString& caption, const QString& keyTip = {});

    KeyTips* keyTips() const { return m_keyTips; }
    void setKeyTip(QWidget* item, const QString& tip);

    QString colorSchemeName() const { return m_scheme->name; }
    // Re-colours the ribbon, its items and the caption bar; an unknown name gives "Blue".
    void setColorSchemeName(const QString& name);
    const ColorScheme& scheme() const { return *m_scheme; }

    // Whether the ribbon draws the window's frame: the window then has no system frame, and the
    // ribbon's top row becomes its caption bar with the title, minimise and close. The client area
    // keeps its size either way.
    bool nonClientDrawing() const { return m_nonClientDrawing; }
    void setNonClientDrawing(bool on);

    // The caption bar's title area, in ribbon coordinates (empty while the system draws the frame).
    QRect titleRect() const;

  signals:
    void nonClientDrawingChanged(bool on);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void paintCaptionBar(QPainter& p);
    void paintSnow(QPainter& p, const QRect& area);
    bool onCaptionBar(const QPoint& pos) const;

    const ColorScheme* m_scheme;
    QWidget* m_quickBar;
    QWidget* m_groupPanel;
    CaptionButton* m_minimizeButton;
    CaptionButton* m_closeButton;
    KeyTips* m_keyTips;
    std::optional<Qt::WindowFlags> m_framedFlags; // the window's flags with the system frame
    bool m_nonClientDrawing = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
