// The sound card's mixer: its destinations with their source lines, and the volume of each line.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// One destination of a mixer (an output) with the source lines that feed it, in the mixer's order.
struct MixerDestination {
    QString name;
    QStringList connections; // the full names of the source lines
};

// What a volume query reports about one line. A line without a usable volume control keeps the
// levels at -1 and volumeDisabled true.
struct MixerVolume {
    int left = -1;
    int right = -1;
    bool mute = false;
    bool stereo = false;
    bool volumeDisabled = true;
    bool muteDisabled = true;
    bool muteIsSelect = false;
};

// A mixer device. A line is addressed by (destination index, source index); the source index -1
// addresses the destination's own controls, the output's master level. Levels run from 0 to 65535.
class AudioMixer {
  public:
    static constexpr int kMaxLevel = 65535;
    static constexpr int kMaxNameLength = 64;

    virtual ~AudioMixer();

    int destinationCount() const { return static_cast<int>(m_destinations.size()); }
    // Destination i, or nullptr when there is no destination i.
    const MixerDestination* destination(int i) const;

    // Reads the volume of a line into volume; the result tells whether the destination exists. When
    // the line has no usable volume control the levels are -1 and VolumeDisabled is true.
    virtual bool getVolume(int destination, int source, MixerVolume& volume) const = 0;
    // Sets the volume of a line, both channels of a stereo line, and its mute switch. A left level of
    // -1 leaves the volume unchanged, a right level of -1 takes the left level, a mute of -1 leaves
    // the switch unchanged (0 unmutes, 1 mutes). A line or control that does not exist is left alone.
    virtual void setVolume(int destination, int source, int left, int right, int mute) = 0;

  protected:
    std::vector<MixerDestination> m_destinations;
};

// Makes the mixer the main window uses: the system's first mixer device, or what a test installed.
std::unique_ptr<AudioMixer> createAudioMixer();

// Tests install a factory to hand the window a mixer of their own; an empty one brings back the
// system's mixer.
using MixerFactory = std::function<std::unique_ptr<AudioMixer>()>;
void setMixerFactory(MixerFactory factory);
