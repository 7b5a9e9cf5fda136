// The main window's ribbon and its surroundings: the groups and items of the "Settings" tab, the
// colour schemes and the drawn frame, the player's nick and e-mail address, the focus timer,
// minimising and restoring, the links to the maker's page, and the mixer lines with their volumes.
#include "ui/_frm_main_Unit.h"

#include "shell/Dialogs.h"
#include "shell/Settings.h"
#include "ui/ApplicationEvents.h"
#include "ui/BarManager.h"
#include "ui/Ribbon.h"
#include "ui/RibbonButtons.h"
#include "ui/RibbonEdits.h"
#include "ui/RibbonGroup.h"
#include "ui/RibbonImages.h"
#include "ui/StatusBar.h"

#include <QAction>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <optional>

namespace {

// An e-mail address as the ribbon accepts it: at least two characters before the at sign, the last
// of them a letter or digit, and at least three after it. The at sign is escaped to make it literal.
const QString kEmailExpression = QStringLiteral(
    R"([0-9_a-zA-Z]([0-9_a-zA-Z]*|[0-9_.a-zA-Z]*)[0-9a-zA-Z]+\@[0-9_a-zA-Z]+([0-9_a-zA-Z]*|[0-9_.a-zA-Z]*)[0-9_a-zA-Z]{2,})");

// The values the lists show when the saved line is not among the mixer's lines.
const QString kDefaultWavLine = QStringLiteral("Wave");
const QString kDefaultMidiLine = QStringLiteral("SW Synth");

constexpr int kEditWidth = 100;

} // namespace

QString T_frm_main::EmailExpression() {
    return kEmailExpression;
}

void T_frm_main::createRibbonGroups() {
    MainManager = new TBarManager(this);
    connect(MainManager, &TBarManager::ClickItem, this, &T_frm_main::MainManagerClickItem);
    ApplicationEvents = new TApplicationEvents(this);
    connect(ApplicationEvents, &TApplicationEvents::OnMinimize, this, &T_frm_main::act_minimizeExecute);
    connect(ApplicationEvents, &TApplicationEvents::OnRestore, this, &T_frm_main::ApplicationEventsRestore);

    cxSmallImages = new TImageList(QStringLiteral("cxSmallImages"), TImageList::kSmallSize, this);
    cxLargeImages = new TImageList(QStringLiteral("cxLargeImages"), TImageList::kLargeSize, this);

    // The quick-access bar: open, save, restart (drawn as its caption) and close.
    act_open->setIcon(cxSmallImages->Icon(13));
    act_Save_File->setIcon(cxSmallImages->Icon(14));
    act_Refresh->setIcon(cxSmallImages->Icon(12));
    act_finish->setIcon(cxSmallImages->Icon(1));
    if (auto* quickBar = Ribbon->findChild<QWidget*>(QStringLiteral("RibbonBar")))
        for (QToolButton* button :
             quickBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            MainManager->AddItem(button);

    auto largeButton = [this](TRibbonGroup* group, const char* name, const QString& caption,
                              const QString& hint, int largeImage, int smallImage) {
        auto* button = new TRibbonLargeButton(QString::fromLatin1(name), caption, hint);
        if (largeImage >= 0) button->SetLargeImage(cxLargeImages->Icon(largeImage));
        if (smallImage >= 0) button->SetSmallImage(cxSmallImages->Icon(smallImage));
        group->AddLargeButton(button);
        Ribbon->SetKeyTip(button, button->Accelerator());
        MainManager->AddItem(button);
        return button;
    };

    // "Apperance": the six colour schemes, one of them down at a time, and the frame switch.
    MainManagerBar4 = Ribbon->AddGroup(QStringLiteral("MainManagerBar4"), QStringLiteral("Apperance"));
    dxBlue = largeButton(MainManagerBar4, "dxBlue", QStringLiteral("&Blue"), QStringLiteral("Blue"), 2, 2);
    dxBlack =
        largeButton(MainManagerBar4, "dxBlack", QStringLiteral("Bl&ack"), QStringLiteral("Black"), 3, -1);
    dxSilver =
        largeButton(MainManagerBar4, "dxSilver", QStringLiteral("&Silver"), QStringLiteral("Silver"), 4, -1);
    dxCaramel = largeButton(MainManagerBar4, "dxCaramel", QStringLiteral("&Caramel"),
                            QStringLiteral("Caramel"), 5, 5);
    dxLilian =
        largeButton(MainManagerBar4, "dxLilian", QStringLiteral("&Lilian"), QStringLiteral("Lilian"), 6, 6);
    dxXmas = largeButton(MainManagerBar4, "dxXmas", QStringLiteral("&Xmas"), QStringLiteral("Xmas"), 7, 7);
    dxRibon = largeButton(MainManagerBar4, "dxRibon", QStringLiteral("&Ribbon Form"),
                          QStringLiteral("Ribbon Form"), 8, 8);
    auto* schemeButtons = new QButtonGroup(this);
    schemeButtons->setObjectName(QStringLiteral("SchemeButtons1"));
    schemeButtons->setExclusive(true);
    for (TRibbonLargeButton* button : {dxBlue, dxBlack, dxSilver, dxCaramel, dxLilian, dxXmas}) {
        button->setCheckable(true);
        schemeButtons->addButton(button);
    }
    dxBlue->setChecked(true);
    dxRibon->setCheckable(true);
    connect(dxBlue, &QToolButton::clicked, this, &T_frm_main::dxBlueClick);
    connect(dxBlack, &QToolButton::clicked, this, &T_frm_main::dxBlackClick);
    connect(dxSilver, &QToolButton::clicked, this, &T_frm_main::dxSilverClick);
    connect(dxCaramel, &QToolButton::clicked, this, &T_frm_main::dxCaramelClick);
    connect(dxLilian, &QToolButton::clicked, this, &T_frm_main::dxLilianClick);
    connect(dxXmas, &QToolButton::clicked, this, &T_frm_main::dxXmasClick);
    connect(dxRibon, &QToolButton::clicked, this, &T_frm_main::dxRibonClick);

    // "Sound" and "Music": a slider and a list of the mixer's lines each.
    SoundBar = Ribbon->AddGroup(QStringLiteral("SoundBar"), QStringLiteral("Sound"), QStringLiteral("S"));
    cxWavControl = new TRibbonSlider(QStringLiteral("cxWavControl"));
    cxWavControl->setToolTip(QStringLiteral("Sound Effects"));
    cxWavControl->setAccessibleDescription(QStringLiteral("Sound"));
    cxWavControl->setValue(0);
    cb_Sound = new TRibbonComboBox(QStringLiteral("cb_Sound"), /*acceptsTypedText=*/false);
    cb_Sound->setToolTip(QStringLiteral("Sound Device"));
    SoundBar->AddEditColumn({{QStringLiteral("Sound Effects"), cxWavControl}, {QString(), cb_Sound}});
    Ribbon->SetKeyTip(cxWavControl, QStringLiteral("E"));
    Ribbon->SetKeyTip(cb_Sound, QStringLiteral("W"));

    dxMusic = Ribbon->AddGroup(QStringLiteral("dxMusic"), QStringLiteral("Music"), QStringLiteral("M"));
    cxSWSynth = new TRibbonSlider(QStringLiteral("cxSWSynth"));
    cxSWSynth->setToolTip(QStringLiteral("Music"));
    cb_music = new TRibbonComboBox(QStringLiteral("cb_music"), /*acceptsTypedText=*/true);
    cb_music->setToolTip(QStringLiteral("Music Device"));
    dxMusic->AddEditColumn({{QStringLiteral("Music"), cxSWSynth}, {QString(), cb_music}});
    Ribbon->SetKeyTip(cxSWSynth, QStringLiteral("M"));
    Ribbon->SetKeyTip(cb_music, QStringLiteral("D"));

    connect(cxWavControl, &TRibbonSlider::Change, this, &T_frm_main::act_sound_volume_changeExecute);
    connect(cxSWSynth, &TRibbonSlider::Change, this, &T_frm_main::act_music_volume_changeExecute);
    connect(cb_Sound, &TRibbonComboBox::EditValueChanged, this, &T_frm_main::act_sound_device_changeExecute);
    connect(cb_music, &TRibbonComboBox::EditValueChanged, this, &T_frm_main::act_music_device_changeExecute);
    connect(cxWavControl, &TRibbonSlider::Enter, this, &T_frm_main::act_set_focus_formExecute);
    connect(cxSWSynth, &TRibbonSlider::Enter, this, &T_frm_main::act_set_focus_formExecute);
    connect(cb_Sound, &TRibbonComboBox::Enter, this, &T_frm_main::act_set_focus_formExecute);
    connect(cb_music, &TRibbonComboBox::Enter, this, &T_frm_main::act_set_focus_formExecute);
    // A choice from a list's drop-down is a use of the ribbon as well; the keyboard comes back to the
    // playfield 1.2 seconds after it.
    for (TRibbonComboBox* list : {cb_Sound, cb_music})
        connect(list, &QComboBox::activated, this, [this] { act_set_focus_form->trigger(); });

    // "UserBar": the player's nick and e-mail address.
    dxUserBar = Ribbon->AddGroup(QStringLiteral("dxUserBar"), QStringLiteral("UserBar"));
    cxNick = new QLineEdit;
    cxNick->setObjectName(QStringLiteral("cxNick"));
    cxNick->setToolTip(QStringLiteral("Nick  "));
    cxNick->setPlaceholderText(QStringLiteral("Nick"));
    cxNick->setFixedWidth(kEditWidth);
    cxNick->setFocusPolicy(Qt::ClickFocus);
    cxEmail = new TRibbonMaskEdit(QStringLiteral("cxEmail"), kEmailExpression);
    cxEmail->setToolTip(QStringLiteral("Email"));
    cxEmail->setPlaceholderText(QStringLiteral("Email"));
    cxEmail->setFixedWidth(kEditWidth);
    cxEmail->setFocusPolicy(Qt::ClickFocus);
    dxUserBar->AddEditColumn({{QString(), cxNick}, {QString(), cxEmail}});
    connect(cxNick, &QLineEdit::textEdited, this, [this] { cxNickPropertiesEditValueChanged(cxNick); });
    connect(cxEmail, &TRibbonMaskEdit::EditValueChanged, this,
            &T_frm_main::cxEmailPropertiesEditValueChanged);

    // "Help": the maker's page.
    MainManagerBar3 = Ribbon->AddGroup(QStringLiteral("MainManagerBar3"), QStringLiteral("Help"));
    dxHelp = largeButton(MainManagerBar3, "dxHelp", QStringLiteral("&Help"), QStringLiteral("Help"), 6, -1);
    connect(dxHelp, &QToolButton::clicked, this, &T_frm_main::dxHelpClick);

    // The status bar's items belong to the same bar manager.
    auto* link = static_cast<TStatusLink*>(dxStatusBar->dxVelmorant);
    link->SetImage(cxSmallImages->Icon(15));
    connect(dxStatusBar, &TStatusBar::MakerLinkClicked, this, [this] {
        MainManager->ItemClicked(dxStatusBar->dxVelmorant);
        dxVelmorantClick();
    });
    MainManager->AddItem(dxStatusBar->dxLevels);
    connect(PopUpMenu2, &QMenu::triggered, MainManager, &TBarManager::ItemClicked);

    // The commands of this part of the window.
    connect(act_setSoundCombo, &QAction::triggered, this, &T_frm_main::act_setSoundComboExecute);
    connect(act_sound_device_change, &QAction::triggered, this,
            [this] { act_sound_device_changeExecute(cb_Sound); });
    connect(act_music_device_change, &QAction::triggered, this,
            [this] { act_music_device_changeExecute(cb_music); });
    connect(act_sound_volume_change, &QAction::triggered, this,
            [this] { act_sound_volume_changeExecute(cxWavControl); });
    connect(act_music_volume_change, &QAction::triggered, this,
            [this] { act_music_volume_changeExecute(cxSWSynth); });
    connect(act_set_focus_form, &QAction::triggered, this,
            [this] { act_set_focus_formExecute(act_set_focus_form); });
    connect(act_minimize, &QAction::triggered, this, [this] { act_minimizeExecute(act_minimize); });
    connect(timer_form, &QTimer::timeout, this, &T_frm_main::timer_formTimer);

    // As in any ribbon application, clicks on the ribbon's buttons, the playfield or the status bar
    // leave the keyboard focus where it is; the focus timer hands it back to the window. The window
    // still takes the focus from code and with Tab.
    setFocusPolicy(Qt::TabFocus);

    // Every run starts in "Blue" with the frame drawn by the ribbon.
    Ribbon->SetNonClientDrawing(true);
    dxStatusBar->SetFrameDrawn(true);
    ApplyColorScheme(QStringLiteral("Blue"));
}

void T_frm_main::showPlayerDetails() {
    cxNick->setText(m_settings.nick());
    cxEmail->SetValue(m_settings.email());
}

// ---------------------------------------------------------------------------------------------
// Colour schemes and the frame

void T_frm_main::ApplyColorScheme(const QString& name) {
    Ribbon->SetColorSchemeName(name);
    const TColorScheme& scheme = Ribbon->Scheme();
    dxStatusBar->SetScheme(scheme);
    // The status bar shows the new colours at once, without waiting for the next repaint.
    dxStatusBar->repaint();
    // The window's own background and the level menu follow the scheme too.
    QPalette pane = palette();
    pane.setColor(QPalette::Window, scheme.PaneColor);
    setPalette(pane);
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, scheme.TabFace);
    tips.setColor(QPalette::ToolTipText, scheme.CaptionText);
    QToolTip::setPalette(tips);
}

void T_frm_main::dxBlueClick() {
    ApplyColorScheme(QStringLiteral("Blue"));
}
void T_frm_main::dxBlackClick() {
    ApplyColorScheme(QStringLiteral("Black"));
}
void T_frm_main::dxSilverClick() {
    ApplyColorScheme(QStringLiteral("Silver"));
}
void T_frm_main::dxCaramelClick() {
    ApplyColorScheme(QStringLiteral("Caramel"));
}
void T_frm_main::dxLilianClick() {
    ApplyColorScheme(QStringLiteral("Lilian"));
}
void T_frm_main::dxXmasClick() {
    ApplyColorScheme(QStringLiteral("Xmas2008Blue"));
}

void T_frm_main::dxRibonClick() {
    const bool drawn = !Ribbon->NonClientDrawing();
    Ribbon->SetNonClientDrawing(drawn);
    dxStatusBar->SetFrameDrawn(drawn);
}

// ---------------------------------------------------------------------------------------------
// Player details, focus timer, minimise and restore, links

void T_frm_main::cxNickPropertiesEditValueChanged(QObject*) {
    m_settings.setNick(cxNick->text());
}

void T_frm_main::cxEmailPropertiesEditValueChanged(QObject*) {
    m_settings.setEmail(cxEmail->Value());
}

void T_frm_main::act_set_focus_formExecute(QObject*) {
    // Starting a running timer begins its count anew.
    timer_form->stop();
    timer_form->start();
}

void T_frm_main::MainManagerClickItem(QObject*, QObject*) {
    act_set_focus_form->trigger();
}

void T_frm_main::timer_formTimer() {
    timer_form->stop();
    // The window itself takes the keys again, so the arrows move the worker once more.
    QWidget* active = focusWidget();
    if (active != nullptr && active != this) setFocus(Qt::OtherFocusReason);
}

void T_frm_main::act_minimizeExecute(QObject* Sender) {
    if (midi_player.Mode() == TMPModes::mpPlaying) midi_player.Pause();
    const auto* action = qobject_cast<const QAction*>(Sender);
    if (action == nullptr || action->objectName() != QLatin1String("act_minimize")) return;
    const Qt::WindowStates state = windowState() & ~Qt::WindowActive;
    if (state == Qt::WindowNoState)
        showMinimized();
    else if (state & Qt::WindowMinimized)
        showNormal();
}

void T_frm_main::ApplicationEventsRestore(QObject*) {
    // A player without an open piece (its last piece failed to open) has nothing to resume; that is
    // no error for the player to hear about.
    if (midi_player.IsOpen()) midi_player.Resume();
}

void T_frm_main::dxHelpClick() {
    Dialogs().OpenUrl(QString::fromLatin1(kMakerPage));
}

void T_frm_main::dxVelmorantClick() {
    Dialogs().OpenUrl(QString::fromLatin1(kMakerPage));
}

// ---------------------------------------------------------------------------------------------
// Mixer lines and volumes

void T_frm_main::act_setSoundComboExecute() {
    if (!FMixer) return;
    FDevicesUpdating = true;
    cb_Sound->ClearItems();
    cb_music->ClearItems();
    std::optional<QString> musicChoice;
    std::optional<QString> effectsChoice;
    // Without a destination 0 (or without any mixer device) both lists stay empty.
    if (const TMixerDestination* destination = FMixer->Destination(0)) {
        for (const QString& name : destination->Connections) {
            if (name == m_settings.midiLine()) musicChoice = name;
            if (name == m_settings.wavLine()) effectsChoice = name;
            cb_Sound->AddItem(name);
            cb_music->AddItem(name);
        }
    }
    cb_music->SetValue(musicChoice.value_or(kDefaultMidiLine));
    cb_Sound->SetValue(effectsChoice.value_or(kDefaultWavLine));
    FDevicesUpdating = false;
    act_sound_device_changeExecute(cb_Sound);
    act_music_device_changeExecute(cb_music);
}

void T_frm_main::lineChanged(QObject* Sender, TRibbonComboBox* list, TRibbonSlider* slider,
                             bool stopWhenAbsent, void (Settings::*remember)(const QString&)) {
    if (FDevicesUpdating) return;
    if (TRibbonComboBox::FromSource(Sender) != list) return;
    const int index = list->IndexOf(list->Value());
    if (index == -1 && stopWhenAbsent) return;
    TMixerVolume volume;
    if (FMixer) FMixer->GetVolume(0, index, volume);
    const bool enabled = !volume.VolumeDisabled;
    // The player's choice greys the editor only; a line found by the refill without a volume control
    // leaves the whole item disabled for the rest of the run.
    if (Sender == list->Editor())
        list->SetEditorEnabled(enabled);
    else
        list->setEnabled(enabled);
    // Setting the slider raises its change, which writes the level back to both channels of the line.
    if (enabled) slider->SetValue(volume.Left);
    (m_settings.*remember)(list->Value());
}

void T_frm_main::act_sound_device_changeExecute(QObject* Sender) {
    lineChanged(Sender, cb_Sound, cxWavControl, /*stopWhenAbsent=*/true, &Settings::setWavLine);
}

void T_frm_main::act_music_device_changeExecute(QObject* Sender) {
    lineChanged(Sender, cb_music, cxSWSynth, /*stopWhenAbsent=*/false, &Settings::setMidiLine);
}

void T_frm_main::volumeChanged(QObject* Sender, TRibbonComboBox* list) {
    if (FDevicesUpdating) return;
    auto* slider = qobject_cast<TRibbonSlider*>(Sender);
    if (slider == nullptr) return;
    const int index = list->IndexOf(list->Value());
    const int level = slider->value();
    // The index -1 sets the output's master level.
    if (FMixer) FMixer->SetVolume(0, index, level, level, 0);
}

void T_frm_main::act_sound_volume_changeExecute(QObject* Sender) {
    volumeChanged(Sender, cb_Sound);
}

void T_frm_main::act_music_volume_changeExecute(QObject* Sender) {
    volumeChanged(Sender, cb_music);
}
