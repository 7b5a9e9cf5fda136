// MixerLines: the "Sound" and "Music" lists of mixer lines with their volume sliders.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class RibbonComboBox;
class RibbonSlider;
class AudioMixer;
class Settings;

// Fills the two lists with the lines of the mixer's first output and keeps each slider on the volume
// of the line its list chooses: choosing a line (or the refill at start-up) shows its level and
// writes nothing to the mixer; only the player's move of a slider sets a level. The chosen
// lines go into the settings' WavDevice (effects) and MidiDevice (music).
class MixerLines : public QObject {
    Q_OBJECT
  public:
    // mixer may be null: the lists then stay empty and the sliders act on nothing.
    MixerLines(RibbonSlider* effectsSlider, RibbonComboBox* effectsList, RibbonSlider* musicSlider,
               RibbonComboBox* musicList, std::unique_ptr<AudioMixer> mixer, Settings& settings,
               QObject* parent = nullptr);
    ~MixerLines() override;

    // Refills both lists from the mixer, chooses the saved lines (or the defaults) and shows their levels.
    void fillLists();
    // True only while fillLists() is at work; changes raised meanwhile are ignored.
    bool devicesUpdating() const { return m_devicesUpdating; }

    // The list's or the slider's change handlers; sender is the list, its editor or the slider.
    void effectsLineChanged(QObject* sender);
    void musicLineChanged(QObject* sender);
    void effectsVolumeChanged(QObject* sender);
    void musicVolumeChanged(QObject* sender);

  private:
    void lineChanged(QObject* sender, RibbonComboBox* list, RibbonSlider* slider, bool stopWhenAbsent,
                     void (Settings::*remember)(const QString&));
    void volumeChanged(QObject* sender, RibbonComboBox* list);

    RibbonSlider* m_effectsSlider;
    RibbonComboBox* m_effectsList;
    RibbonSlider* m_musicSlider;
    RibbonComboBox* m_musicList;
    std::unique_ptr<AudioMixer> m_mixer;
    Settings& m_settings;
    bool m_devicesUpdating = false;
};
