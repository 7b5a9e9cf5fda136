// The status bar at the bottom of the main window: the maker's link, the move count and the level button.
#pragma once

#include "ui/Skins.h"

#include <QIcon>
#include <QLabel>
#include <QWidget>

class QMenu;
class QToolButton;

// The maker's address, underlined, with a small picture before it; a click opens the maker's page.
class TStatusLink : public QLabel {
    Q_OBJECT
  public:
    explicit TStatusLink(QWidget* parent = nullptr);
    void SetImage(const QIcon& icon);
    void SetLinkColor(const QColor& color);

  signals:
    void Clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QIcon FImage;
    QColor FColor;
};

class TStatusBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 28;

    explicit TStatusBar(QWidget* parent = nullptr);

    // The three panels, each showing one bar of the bar manager.
    QWidget* VelmorantBar;
    QWidget* dxBarMovements;
    QWidget* dxBarLevels;

    QLabel* dxVelmorant;   // the maker's address, clickable
    QLabel* dxmoves;       // "moves:" and the count
    QToolButton* dxLevels; // the current level; its drop-down holds the level menu

    void SetScheme(const TColorScheme& scheme);
    const TColorScheme& Scheme() const { return *FScheme; }
    // Whether the status bar draws the bottom of the ribbon-drawn window frame.
    void SetFrameDrawn(bool drawn);

  signals:
    void MakerLinkClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const TColorScheme* FScheme;
    bool FFrameDrawn = false;
};
