// The status bar at the bottom of the main window: the maker's link, the move count and the level button.
#pragma once

#include "ui/Skins.h"

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

class TStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;

    explicit TStatusBar(QWidget* parent = nullptr);

    QLabel* dxVelmorant;  // the maker's address, clickable
    QLabel* dxmoves;      // "moves:" and the count
    QToolButton* dxLevels; // the current level; its drop-down holds the level menu

    void SetScheme(const TColorScheme& scheme);

signals:
    void MakerLinkClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TColorScheme* FScheme;
};
