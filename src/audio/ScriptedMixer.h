// A mixer whose lines and levels are written down in advance; it records every volume it is given.
#pragma once

#include "audio/AudioMixer.h"

#include <vector>

// One line of a scripted mixer.
struct ScriptedLine {
    QString name;
    bool hasVolume = true; // false: the line has no usable volume control
    bool stereo = true;
    int left = 0;
    int right = 0;
    bool mute = false;
};

// One call of SetVolume, as it was made.
struct ScriptedVolumeSet {
    int destination;
    int source;
    int left;
    int right;
    int mute;
};

class ScriptedMixer final : public AudioMixer {
  public:
    // Adds a destination with its own (master) line and its source lines, in order.
    void addDestination(const QString& name, const ScriptedLine& master,
                        const std::vector<ScriptedLine>& sources);
    // The line at (destination, source), source -1 being the master; nullptr when there is none.
    ScriptedLine* line(int destination, int source);

    bool getVolume(int destination, int source, MixerVolume& volume) const override;
    void setVolume(int destination, int source, int left, int right, int mute) override;

    std::vector<ScriptedVolumeSet> sets; // every SetVolume, in order
    mutable int queries = 0;             // how many volume queries were made

  private:
    const ScriptedLine* line(int destination, int source) const;

    struct Lines {
        ScriptedLine master;
        std::vector<ScriptedLine> sources;
    };
    std::vector<Lines> m_lines;
};
