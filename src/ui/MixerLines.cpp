// MixerLines: filling the lists of mixer lines and following the lists and sliders.
#include "ui/MixerLines.h"

#include "audio/AudioMixer.h"
#include "shell/Guarded.h"
#include "shell/Settings.h"
#include "ui/RibbonEdits.h"

#include <optional>

namespace {
// The values the lists show when the saved line is not among the mixer's lines.
const QString kDefaultWavLine = QStringLiteral("Wave");
const QString kDefaultMidiLine = QStringLiteral("SW Synth");
} // namespace

MixerLines::MixerLines(RibbonSlider* effectsSlider, RibbonComboBox* effectsList, RibbonSlider* musicSlider,
                       RibbonComboBox* musicList, std::unique_ptr<AudioMixer> mixer, Settings& settings,
                       QObject* parent)
    : QObject(parent), m_effectsSlider(effectsSlider), m_effectsList(effectsList), m_musicSlider(musicSlider),
      m_musicList(musicList), m_mixer(std::move(mixer)), m_settings(settings) {
    setObjectName(QStringLiteral("MixerLines"));
    // The sound card's mixer may fail at any time; such an error goes to the exception handler.
    connect(m_effectsSlider, &RibbonSlider::changed, this,
            [this](QObject* sender) { guarded(this, [&] { effectsVolumeChanged(sender); }); });
    connect(m_musicSlider, &RibbonSlider::changed, this,
            [this](QObject* sender) { guarded(this, [&] { musicVolumeChanged(sender); }); });
    connect(m_effectsList, &RibbonComboBox::valueEdited, this,
            [this](QObject* sender) { guarded(this, [&] { effectsLineChanged(sender); }); });
    connect(m_musicList, &RibbonComboBox::valueEdited, this,
            [this](QObject* sender) { guarded(this, [&] { musicLineChanged(sender); }); });
}

MixerLines::~MixerLines() = default;

void MixerLines::fillLists() {
    if (!m_mixer) return;
    m_devicesUpdating = true;
    m_effectsList->clearEntries();
    m_musicList->clearEntries();
    std::optional<QString> musicChoice;
    std::optional<QString> effectsChoice;
    // Without a destination 0 (or without any mixer device) both lists stay empty.
    if (const MixerDestination* destination = m_mixer->destination(0)) {
        for (const QString& name : destination->connections) {
            if (name == m_settings.midiLine()) musicChoice = name;
            if (name == m_settings.wavLine()) effectsChoice = name;
            m_effectsList->addEntry(name);
            m_musicList->addEntry(name);
        }
    }
    m_musicList->setValue(musicChoice.value_or(kDefaultMidiLine));
    m_effectsList->setValue(effectsChoice.value_or(kDefaultWavLine));
    m_devicesUpdating = false;
    effectsLineChanged(m_effectsList);
    musicLineChanged(m_musicList);
}

void MixerLines::lineChanged(QObject* sender, RibbonComboBox* list, RibbonSlider* slider, bool stopWhenAbsent,
                             void (Settings::*remember)(const QString&)) {
    if (m_devicesUpdating) return;
    if (RibbonComboBox::fromSource(sender) != list) return;
    const int index = list->entryIndex(list->value());
    if (index == -1 && stopWhenAbsent) return;
    MixerVolume volume;
    if (m_mixer) m_mixer->getVolume(0, index, volume);
    const bool enabled = !volume.volumeDisabled;
    // The player's choice greys the editor only; a line found by the refill without a volume control
    // leaves the whole item disabled for the rest of the run.
    if (sender == list->editor())
        list->setEditorEnabled(enabled);
    else
        list->setEnabled(enabled);
    // The slider only shows the line's level: writing it back would set both channels to the left
    // one and clear the line's mute, so nothing reaches the mixer until the player moves the slider.
    if (enabled) slider->setValueFromCode(volume.left);
    (m_settings.*remember)(list->value());
}

void MixerLines::effectsLineChanged(QObject* sender) {
    lineChanged(sender, m_effectsList, m_effectsSlider, /*stopWhenAbsent=*/true, &Settings::setWavLine);
}

void MixerLines::musicLineChanged(QObject* sender) {
    lineChanged(sender, m_musicList, m_musicSlider, /*stopWhenAbsent=*/false, &Settings::setMidiLine);
}

void MixerLines::volumeChanged(QObject* sender, RibbonComboBox* list) {
    if (m_devicesUpdating) return;
    auto* slider = qobject_cast<RibbonSlider*>(sender);
    if (slider == nullptr) return;
    const int index = list->entryIndex(list->value());
    const int level = slider->value();
    // The index -1 sets the output's master level.
    if (m_mixer) m_mixer->setVolume(0, index, level, level, 0);
}

void MixerLines::effectsVolumeChanged(QObject* sender) {
    volumeChanged(sender, m_effectsList);
}

void MixerLines::musicVolumeChanged(QObject* sender) {
    volumeChanged(sender, m_musicList);
}
