// A mixer whose lines and levels are written down in advance; it records every volume it is given.
#pragma once

#include "audio/Mixer.h"

#include <vector>

// One line of a scripted mixer.
struct TScriptedLine {
    QString Name;
    bool HasVolume = true; // false: the line has no usable volume control
    bool Stereo = true;
    int Left = 0;
    int Right = 0;
    bool Mute = false;
};

// One call of SetVolume, as it was made.
struct TScriptedVolumeSet {
    int Destination;
    int Source;
    int Left;
    int Right;
    int Mute;
};

class TScriptedMixer final : public TAudioMixer {
  public:
    // Adds a destination with its own (master) line and its source lines, in order.
    void AddDestination(const QString& name, const TScriptedLine& master,
                        const std::vector<TScriptedLine>& sources);
    // The line at (destination, source), source -1 being the master; nullptr when there is none.
    TScriptedLine* Line(int destination, int source);

    bool GetVolume(int destination, int source, TMixerVolume& volume) const override;
    void SetVolume(int destination, int source, int left, int right, int mute) override;

    std::vector<TScriptedVolumeSet> Sets; // every SetVolume, in order
    mutable int Queries = 0;              // how many volume queries were made

  private:
    const TScriptedLine* line(int destination, int source) const;

    struct Lines {
        TScriptedLine Master;
        std::vector<TScriptedLine> Sources;
    };
    std::vector<Lines> FLines;
};
