// SettingsRibbon: the "Settings" tab of the main window's ribbon, its pictures, bar manager, key tips
// and colour schemes.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class BarManager;
class ImageList;
class QAction;
class QLineEdit;
class QMenu;
class QWidget;
class Ribbon;
class RibbonComboBox;
class RibbonGroup;
class RibbonLargeButton;
class RibbonMaskEdit;
class RibbonSlider;
class StatusBar;

// The commands of the quick-access bar, which take their pictures from the ribbon's image list.
struct QuickAccessActions {
    QAction* open = nullptr;
    QAction* save = nullptr;
    QAction* restart = nullptr;
    QAction* close = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* hint = nullptr;
    QAction* openLevels = nullptr;
    QAction* ownLevels = nullptr;
};

// Builds the groups of the "Settings" tab into the window's ribbon: the colour schemes and the frame
// switch, the "Sound" and "Music" edit items, the player's nick and e-mail edits and "Help". It
// recolours the ribbon, the status bar and the window when the player picks a scheme, and opens the
// maker's page from "Help" and from the status bar's link. What the edit items do is left to those
// who take them through the accessors.
class SettingsRibbon : public QObject {
    Q_OBJECT
  public:
    // window: the main window, whose background follows the scheme and which owns this object.
    // levelMenu: the status bar's level menu, whose clicks the bar manager reports too.
    SettingsRibbon(QWidget* window, Ribbon* ribbon, StatusBar* statusBar, QMenu* levelMenu,
                   const QuickAccessActions& quickAccess);

    RibbonSlider* effectsSlider() const { return m_effectsSlider; }
    RibbonComboBox* effectsList() const { return m_effectsList; }
    RibbonSlider* musicSlider() const { return m_musicSlider; }
    RibbonComboBox* musicList() const { return m_musicList; }
    QLineEdit* nickEdit() const { return m_nickEdit; }
    RibbonMaskEdit* emailEdit() const { return m_emailEdit; }

    // Re-colours the ribbon, the status bar, the window and the tool tips; an unknown name gives "Blue".
    void applyColorScheme(const QString& name);
    QString colorSchemeName() const;
    // The pane colour of the current scheme, behind the victory dialog's award picture.
    QColor paneColor() const;

  signals:
    // The player has used an item of the ribbon or of the status bar; the keyboard should go back to
    // the playfield a little later.
    void itemUsed();

  private:
    RibbonLargeButton* addLargeButton(RibbonGroup* group, const char* name, const QString& caption,
                                      const QString& hint, int largeImage, int smallImage);
    void buildAppearanceGroup();
    void buildSoundGroups();
    void buildPlayerGroup();
    void buildHelpGroup();
    void connectStatusBar(QMenu* levelMenu);
    void switchFrame();
    static void openMakersPage();

    QWidget* m_window;
    Ribbon* m_ribbon;
    StatusBar* m_statusBar;
    BarManager* m_barManager;
    ImageList* m_smallImages;
    ImageList* m_largeImages;
    RibbonLargeButton* m_frameButton = nullptr;
    RibbonSlider* m_effectsSlider = nullptr;
    RibbonComboBox* m_effectsList = nullptr;
    RibbonSlider* m_musicSlider = nullptr;
    RibbonComboBox* m_musicList = nullptr;
    QLineEdit* m_nickEdit = nullptr;
    RibbonMaskEdit* m_emailEdit = nullptr;
};
