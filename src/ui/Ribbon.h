// The ribbon across the top of the main window: the caption bar it draws as the window's frame, the
// application button, the quick-access bar, the "Settings" tab with its groups, and the key tips.
#pragma once

#include "ui/Skins.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <optional>

class QAction;
class QToolButton;
class TCaptionButton;
class TKeyTips;
class TRibbonGroup;

class TRibbon : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 147;
    // The top row: the caption bar while the ribbon draws the frame, otherwise the quick-access row.
    static constexpr int kQuickBarHeight = 26;
    static constexpr int kTabRowHeight = 24;

    explicit TRibbon(QWidget* parent = nullptr);

    // Adds a button for action to the quick-access bar, named as the bar item is named. Its key tip
    // is its place on the bar, 1 for the first button.
    QToolButton* AddQuickAccessButton(const QString& name, QAction* action, bool captionOnly = false);

    // The panel below the tab row where the groups of the "Settings" tab live.
    QWidget* GroupPanel() const { return FGroupPanel; }
    // Adds a group at the right end of the tab.
    TRibbonGroup* AddGroup(const QString& name, const QString& caption, const QString& keyTip = {});

    TKeyTips* KeyTips() const { return FKeyTips; }
    void SetKeyTip(QWidget* item, const QString& tip);

    QString ColorSchemeName() const { return FScheme->Name; }
    // Re-colours the ribbon, its items and the caption bar; an unknown name gives "Blue".
    void SetColorSchemeName(const QString& name);
    const TColorScheme& Scheme() const { return *FScheme; }

    // Whether the ribbon draws the window's frame: the window then has no system frame, and the
    // ribbon's top row becomes its caption bar with the title, minimise and close. The client area
    // keeps its size either way.
    bool NonClientDrawing() const { return FNonClientDrawing; }
    void SetNonClientDrawing(bool on);

    // The caption bar's title area, in ribbon coordinates (empty while the system draws the frame).
    QRect TitleRect() const;

  signals:
    void NonClientDrawingChanged(bool on);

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

    const TColorScheme* FScheme;
    QWidget* FQuickBar;
    QWidget* FGroupPanel;
    TCaptionButton* FMinimizeButton;
    TCaptionButton* FCloseButton;
    TKeyTips* FKeyTips;
    std::optional<Qt::WindowFlags> FFramedFlags; // the window's flags with the system frame
    bool FNonClientDrawing = false;
    bool FDragging = false;
    QPoint FDragOffset;
};
