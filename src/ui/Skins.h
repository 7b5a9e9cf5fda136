// The colour schemes of the ribbon, the window frame, the status bar and the victory dialog.
#pragma once

#include <QColor>
#include <QString>

struct TColorScheme {
    QString Name;
    QColor RibbonTop, RibbonBottom;   // the ribbon's background gradient
    QColor TabFace, TabText;          // the active tab and its caption
    QColor GroupFace, GroupBorder;    // the panel that holds the groups
    QColor CaptionText;               // titles and captions drawn on the ribbon
    QColor StatusTop, StatusBottom;   // the status bar gradient
    QColor StatusText, StatusSeparator;
    QColor PaneColor;                 // the pane colour handed to dialogs in this scheme
};

// The scheme of the given name; an unknown name gives "Blue".
const TColorScheme& ColorScheme(const QString& name);
