// The colour schemes of the ribbon, the window frame, the status bar and the victory dialog.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

struct TColorScheme {
    QString Name;
    QColor RibbonTop, RibbonBottom; // the ribbon's background behind the tab row and the quick-access bar
    QColor TabFace, TabText;        // the active tab and its caption
    QColor GroupFace, GroupBorder;  // the panel that holds the groups
    QColor CaptionText;             // titles and captions drawn on the ribbon's light parts
    QColor StatusTop, StatusBottom; // the status bar gradient
    QColor StatusText, StatusSeparator;
    QColor PaneColor; // the pane colour of dialogs and of the window's own background

    QColor TitleTop, TitleBottom; // the caption bar the ribbon draws as the window's frame
    QColor TitleText;
    QColor FrameBorder;                     // the outline of the ribbon-drawn frame
    QColor GroupCaptionFace;                // the strip under each group that holds its caption
    QColor HotTop, HotBottom, HotBorder;    // a button under the mouse
    QColor DownTop, DownBottom, DownBorder; // a pressed or checked button
    QColor ButtonText;                      // captions of the ribbon's buttons
    QColor EditFace, EditBorder, EditText;  // edits, lists and slider tracks
    QColor Accent;                          // slider thumbs and the focus mark of edits
    QColor LinkText;                        // the maker's link on the status bar
    QColor CloseHot;                        // the caption bar's close button under the mouse
    bool Snow = false;                      // snowflakes on the caption bar and the tab row
};

// The scheme of the given name; an unknown name gives "Blue".
const TColorScheme& ColorScheme(const QString& name);
// The names of every scheme, in the order of the ribbon's scheme buttons.
QStringList ColorSchemeNames();
