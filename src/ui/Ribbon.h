// The ribbon across the top of the main window: application button, quick-access bar, the
// "Settings" tab and the panel that holds its groups.
#pragma once

#include "ui/Skins.h"

#include <QWidget>

class QAction;
class QToolButton;

class TRibbon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 147;
    static constexpr int kQuickBarHeight = 26;
    static constexpr int kTabRowHeight = 24;

    explicit TRibbon(QWidget* parent = nullptr);

    // Adds a button for action to the quick-access bar, named as the bar item is named.
    QToolButton* AddQuickAccessButton(const QString& name, QAction* action, bool captionOnly = false);

    // The panel below the tab row where the groups of the "Settings" tab live.
    QWidget* GroupPanel() const { return FGroupPanel; }

    QString ColorSchemeName() const { return FScheme->Name; }
    void SetColorSchemeName(const QString& name);
    const TColorScheme& Scheme() const { return *FScheme; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TColorScheme* FScheme;
    QWidget* FQuickBar;
    QWidget* FGroupPanel;
};
