// The colour schemes of the ribbon, the window frame, the status bar and the victory dialog.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

struct ColorScheme {
    QString name;
    QColor ribbonTop, ribbonBottom; // the ribbon's background behind the tab row and the quick-access bar
    QColor tabFace, tabText;        // the active tab and its caption
    QColor groupFace, groupBorder;  // the panel that holds the groups
    QColor captionText;             // titles and captions drawn on the ribbon's light parts
    QColor statusTop, statusBottom; // the status bar gradient
    QColor statusText, statusSeparator;
    QColor paneColor; // the pane colour of dialogs and of the window's own background

    QColor titleTop, titleBottom; // the caption bar the ribbon draws as the window's frame
    QColor titleText;
    QColor frameBorder;                     // the outline of the ribbon-drawn frame
    QColor groupCaptionFace;                // the strip under each group that holds its caption
    QColor hotTop, hotBottom, hotBorder;    // a button under the mouse
    QColor downTop, downBottom, downBorder; // a pressed or checked button
    QColor buttonText;                      // captions of the ribbon's buttons
    QColor editFace, editBorder, editText;  // edits, lists and slider tracks
    QColor accent;                          // slider thumbs and the focus mark of edits
    QColor linkText;                        // the maker's link on the status bar
    QColor closeHot;                        // the caption bar's close button under the mouse
    bool snow = false;                      // snowflakes on the caption bar and the tab row

    // The scheme of the given name; an unknown name gives "Blue".
    static const ColorScheme& byName(const QString& name);
    // The names of every scheme, in the order of the ribbon's scheme buttons.
    static QStringList names();
};
