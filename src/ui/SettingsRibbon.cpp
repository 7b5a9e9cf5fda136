// SettingsRibbon: building the "Settings" tab and applying the colour schemes.
#include "ui/SettingsRibbon.h"

#include "shell/Dialogs.h"
#include "ui/BarManager.h"
#include "ui/EmailAddressValidator.h"
#include "ui/ImageList.h"
#include "ui/Ribbon.h"
#include "ui/RibbonButtons.h"
#include "ui/RibbonEdits.h"
#include "ui/RibbonGroup.h"
#include "ui/StatusBar.h"

#include <QAction>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>

namespace {
// Same width as the sliders and lists (kWidth 100), so the nick and e-mail edits line up with
// them.
constexpr int kEditWidth = 100;
} // namespace

SettingsRibbon::SettingsRibbon(QWidget* window, Ribbon* ribbon, StatusBar* statusBar, QMenu* levelMenu,
                               const QuickAccessActions& quickAccess)
    : QObject(window), m_window(window), m_ribbon(ribbon), m_statusBar(statusBar),
      m_barManager(new BarManager(this)),
      m_smallImages(new ImageList(QStringLiteral("cxSmallImages"), ImageList::kSmallSize, this)),
      m_largeImages(new ImageList(QStringLiteral("cxLargeImages"), ImageList::kLargeSize, this)) {
    setObjectName(QStringLiteral("SettingsRibbon"));
    // A click on any item registered with the bar manager counts as a use of the ribbon.
    connect(m_barManager, &BarManager::itemClicked, this, &SettingsRibbon::itemUsed);

    // The quick-access bar: open, save, restart (drawn as its caption), close, undo and redo.
    quickAccess.open->setIcon(m_smallImages->icon(13));
    quickAccess.save->setIcon(m_smallImages->icon(14));
    quickAccess.restart->setIcon(m_smallImages->icon(12));
    quickAccess.close->setIcon(m_smallImages->icon(1));
    // undo, redo, hint, openLevels and ownLevels may be null and are then skipped. open, save,
    // restart and close are used without a check and must be set.
    if (quickAccess.undo) quickAccess.undo->setIcon(m_smallImages->icon(16));
    if (quickAccess.redo) quickAccess.redo->setIcon(m_smallImages->icon(17));
    if (quickAccess.hint) quickAccess.hint->setIcon(m_smallImages->icon(18));
    if (quickAccess.openLevels) quickAccess.openLevels->setIcon(m_smallImages->icon(19));
    if (quickAccess.ownLevels) quickAccess.ownLevels->setIcon(m_smallImages->icon(0));
    // Only the direct QToolButton children of the widget named "RibbonBar" are registered. Without
    // such a widget, the quick-access buttons are not added to the bar manager.
    if (auto* quickBar = m_ribbon->findChild<QWidget*>(QStringLiteral("RibbonBar")))
        for (QToolButton* button :
             quickBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            m_barManager->addItem(button);

    buildAppearanceGroup();
    buildSoundGroups();
    buildPlayerGroup();
    buildHelpGroup();
    connectStatusBar(levelMenu);

    // Every run starts in "Blue" with the frame drawn by the ribbon.
    m_ribbon->setNonClientDrawing(true);
    m_statusBar->setFrameDrawn(true);
    // The scheme is applied last, once every group and the status bar exist, so they all take its
    // colours.
    applyColorScheme(QStringLiteral("Blue"));
}

// A negative image index leaves that picture unset. The key tip is the caption's accelerator, so
// "Bl&ack" gets the key tip "A".
RibbonLargeButton* SettingsRibbon::addLargeButton(RibbonGroup* group, const char* name,
                                                  const QString& caption, const QString& hint, int largeImage,
                                                  int smallImage) {
    auto* button = new RibbonLargeButton(QString::fromLatin1(name), caption, hint);
    if (largeImage >= 0) button->setLargeImage(m_largeImages->icon(largeImage));
    if (smallImage >= 0) button->setSmallImage(m_smallImages->icon(smallImage));
    group->addLargeButton(button);
    m_ribbon->setKeyTip(button, button->accelerator());
    m_barManager->addItem(button);
    return button;
}

void SettingsRibbon::buildAppearanceGroup() {
    // "Apperance": the six colour schemes, one of them down at a time, and the frame switch.
    RibbonGroup* group = m_ribbon->addGroup(QStringLiteral("MainManagerBar4"), QStringLiteral("Apperance"));
    struct SchemeButton {
        const char* name;
        QString caption;
        QString hint;
        int largeImage, smallImage;
        QString scheme;
    };
    // The scheme name passed to applyColorScheme() can differ from the caption, as it does for the
    // Xmas button.
    const SchemeButton schemeButtons[] = {
        {"dxBlue", QStringLiteral("&Blue"), QStringLiteral("Blue"), 2, 2, QStringLiteral("Blue")},
        {"dxBlack", QStringLiteral("Bl&ack"), QStringLiteral("Black"), 3, -1, QStringLiteral("Black")},
        {"dxSilver", QStringLiteral("&Silver"), QStringLiteral("Silver"), 4, -1, QStringLiteral("Silver")},
        {"dxCaramel", QStringLiteral("&Caramel"), QStringLiteral("Caramel"), 5, 5, QStringLiteral("Caramel")},
        {"dxLilian", QStringLiteral("&Lilian"), QStringLiteral("Lilian"), 6, 6, QStringLiteral("Lilian")},
        {"dxXmas", QStringLiteral("&Xmas"), QStringLiteral("Xmas"), 7, 7, QStringLiteral("Xmas2008Blue")},
    };
    auto* exclusive = new QButtonGroup(this);
    exclusive->setObjectName(QStringLiteral("SchemeButtons1"));
    exclusive->setExclusive(true);
    for (const SchemeButton& s : schemeButtons) {
        RibbonLargeButton* button =
            addLargeButton(group, s.name, s.caption, s.hint, s.largeImage, s.smallImage);
        button->setCheckable(true);
        exclusive->addButton(button);
        // Each lambda holds its own copy of the scheme name.
        connect(button, &QToolButton::clicked, this, [this, scheme = s.scheme] { applyColorScheme(scheme); });
    }
    // The first button of the group is marked down, so one scheme button shows as chosen from the
    // start.
    exclusive->buttons().constFirst()->setChecked(true);

    m_frameButton =
        addLargeButton(group, "dxRibon", QStringLiteral("&Ribbon Form"), QStringLiteral("Ribbon Form"), 8, 8);
    m_frameButton->setCheckable(true);
    // switchFrame() flips the ribbon's current drawing state; it does not read whether this button
    // is checked.
    connect(m_frameButton, &QToolButton::clicked, this, &SettingsRibbon::switchFrame);
}

void SettingsRibbon::buildSoundGroups() {
    // "Sound" and "Music": a slider and a list of the mixer's lines each.
    RibbonGroup* sound =
        m_ribbon->addGroup(QStringLiteral("SoundBar"), QStringLiteral("Sound"), QStringLiteral("S"));
    m_effectsSlider = new RibbonSlider(QStringLiteral("cxWavControl"));
    m_effectsSlider->setToolTip(QStringLiteral("Sound Effects"));
    m_effectsSlider->setAccessibleDescription(QStringLiteral("Sound"));
    m_effectsSlider->setValue(0);
    // The effects list takes only its entries, while the music list also takes typed text.
    m_effectsList = new RibbonComboBox(QStringLiteral("cb_Sound"), /*acceptsTypedText=*/false);
    m_effectsList->setToolTip(QStringLiteral("Sound Device"));
    // The list's row has no caption and sits under the slider's row, aligned with it on the right.
    sound->addEditColumn({{QStringLiteral("Sound Effects"), m_effectsSlider}, {QString(), m_effectsList}});
    m_ribbon->setKeyTip(m_effectsSlider, QStringLiteral("E"));
    m_ribbon->setKeyTip(m_effectsList, QStringLiteral("W"));

    RibbonGroup* music =
        m_ribbon->addGroup(QStringLiteral("dxMusic"), QStringLiteral("Music"), QStringLiteral("M"));
    m_musicSlider = new RibbonSlider(QStringLiteral("cxSWSynth"));
    m_musicSlider->setToolTip(QStringLiteral("Music"));
    m_musicList = new RibbonComboBox(QStringLiteral("cb_music"), /*acceptsTypedText=*/true);
    m_musicList->setToolTip(QStringLiteral("Music Device"));
    music->addEditColumn({{QStringLiteral("Music"), m_musicSlider}, {QString(), m_musicList}});
    m_ribbon->setKeyTip(m_musicSlider, QStringLiteral("M"));
    m_ribbon->setKeyTip(m_musicList, QStringLiteral("D"));

    // Entering a slider or a list is a use of the ribbon, and so is a choice from a list's drop-down:
    // the keyboard comes back to the playfield 1.2 seconds after it.
    for (RibbonSlider* slider : {m_effectsSlider, m_musicSlider})
        connect(slider, &RibbonSlider::entered, this, &SettingsRibbon::itemUsed);
    for (RibbonComboBox* list : {m_effectsList, m_musicList}) {
        connect(list, &RibbonComboBox::entered, this, &SettingsRibbon::itemUsed);
        connect(list, &QComboBox::activated, this, &SettingsRibbon::itemUsed);
    }
}

void SettingsRibbon::buildPlayerGroup() {
    // "UserBar": the player's nick and e-mail address. Typing into them is no use of the ribbon that
    // the focus timer should end.
    RibbonGroup* group = m_ribbon->addGroup(QStringLiteral("dxUserBar"), QStringLiteral("UserBar"));
    // A plain QLineEdit with no validator and no valueEdited signal. Neither edit in this group is
    // connected to itemUsed().
    m_nickEdit = new QLineEdit;
    m_nickEdit->setObjectName(QStringLiteral("cxNick"));
    m_nickEdit->setToolTip(QStringLiteral("Nick  "));
    m_nickEdit->setPlaceholderText(QStringLiteral("Nick"));
    m_nickEdit->setFixedWidth(kEditWidth);
    m_nickEdit->setFocusPolicy(Qt::ClickFocus);
    // The edit takes the validator as its child, so it is deleted with the edit.
    m_emailEdit = new RibbonMaskEdit(QStringLiteral("cxEmail"), new EmailAddressValidator);
    m_emailEdit->setToolTip(QStringLiteral("Email"));
    m_emailEdit->setPlaceholderText(QStringLiteral("Email"));
    m_emailEdit->setFixedWidth(kEditWidth);
    m_emailEdit->setFocusPolicy(Qt::ClickFocus);
    group->addEditColumn({{QString(), m_nickEdit}, {QString(), m_emailEdit}});
}

void SettingsRibbon::buildHelpGroup() {
    // "Help": the maker's page.
    RibbonGroup* group = m_ribbon->addGroup(QStringLiteral("MainManagerBar3"), QStringLiteral("Help"));
    RibbonLargeButton* help =
        addLargeButton(group, "dxHelp", QStringLiteral("&Help"), QStringLiteral("Help"), 6, -1);
    connect(help, &QToolButton::clicked, this, &SettingsRibbon::openMakersPage);
}

void SettingsRibbon::connectStatusBar(QMenu* levelMenu) {
    // The status bar's items belong to the same bar manager.
    StatusLink* link = m_statusBar->makerLink();
    link->setImage(m_smallImages->icon(15));
    // The click is reported to the bar manager first, so it counts as a use of the ribbon before
    // the page opens.
    connect(m_statusBar, &StatusBar::makerLinkClicked, this, [this, link] {
        m_barManager->reportClick(link);
        openMakersPage();
    });
    m_barManager->addItem(m_statusBar->levelButton());
    // Every action chosen from the level menu is reported to the bar manager as a click.
    connect(levelMenu, &QMenu::triggered, m_barManager, &BarManager::reportClick);
}

void SettingsRibbon::applyColorScheme(const QString& name) {
    m_ribbon->setColorSchemeName(name);
    // The colours are read back from the ribbon, so the ribbon's lookup of the name decides what
    // the status bar and window get.
    const ColorScheme& scheme = m_ribbon->scheme();
    m_statusBar->setScheme(scheme);
    // The status bar shows the new colours at once, without waiting for the next repaint.
    m_statusBar->repaint();
    // The window's own background and the level menu follow the scheme too.
    QPalette pane = m_window->palette();
    pane.setColor(QPalette::Window, scheme.paneColor);
    m_window->setPalette(pane);
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, scheme.tabFace);
    tips.setColor(QPalette::ToolTipText, scheme.captionText);
    // QToolTip::setPalette() applies to all tooltips of the application, not only the ribbon's.
    QToolTip::setPalette(tips);
}

QString SettingsRibbon::colorSchemeName() const {
    return m_ribbon->colorSchemeName();
}

QColor SettingsRibbon::paneColor() const {
    return m_ribbon->scheme().paneColor;
}

void SettingsRibbon::switchFrame() {
    const bool drawn = !m_ribbon->nonClientDrawing();
    // The status bar takes the same value, so the ribbon and the status bar always switch their
    // frame drawing together.
    m_ribbon->setNonClientDrawing(drawn);
    m_statusBar->setFrameDrawn(drawn);
}

void SettingsRibbon::openMakersPage() {
    // Both the Help button and the status bar's link lead here.
    activeDialogs().openUrl(QString::fromLatin1(kMakerPage));
}
