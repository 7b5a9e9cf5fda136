// The scripted mixer: lines held in memory with the same rules as a real mixer.
#include "audio/MixerScripted.h"

#include <algorithm>

// FDestinations and FLines are appended together, so index i names the same destination in both;
// line() and the base class's Destination() rely on that match.
void TScriptedMixer::AddDestination(const QString& name, const TScriptedLine& master,
                                    const std::vector<TScriptedLine>& sources) {
    TMixerDestination destination;
    destination.Name = name;
    for (const auto& source : sources)
        destination.Connections << source.Name.left(kMaxNameLength);
    FDestinations.push_back(std::move(destination));
    FLines.push_back({master, sources});
}

// Source -1 picks the master line; any other source outside the list, or a destination outside
// FLines, gives nullptr.
const TScriptedLine* TScriptedMixer::line(int destination, int source) const {
    if (destination < 0 || destination >= static_cast<int>(FLines.size())) return nullptr;
    const Lines& lines = FLines[static_cast<size_t>(destination)];
    if (source == -1) return &lines.Master;
    if (source < 0 || source >= static_cast<int>(lines.Sources.size())) return nullptr;
    return &lines.Sources[static_cast<size_t>(source)];
}

TScriptedLine* TScriptedMixer::Line(int destination, int source) {
    return const_cast<TScriptedLine*>(line(destination, source));
}

// Every call is counted, failing ones too. The volume is reset first, so an unknown source, or the
// volume part of a line without HasVolume, reports the defaults; false comes only for an unknown
// destination.
bool TScriptedMixer::GetVolume(int destination, int source, TMixerVolume& volume) const {
    ++Queries;
    volume = TMixerVolume{};
    if (Destination(destination) == nullptr) return false;
    const TScriptedLine* l = line(destination, source);
    if (l == nullptr) return true;
    if (l->HasVolume) {
        volume.Left = l->Left;
        volume.Right = l->Right;
        volume.Stereo = l->Stereo;
        volume.VolumeDisabled = false;
    }
    volume.Mute = l->Mute;
    volume.MuteDisabled = false;
    return true;
}

// The call is recorded before any check, so calls on missing lines appear in Sets too. Each -1
// leaves its value alone; a right of -1 copies left, and a mono line takes left for both sides, so
// left -5 stores 0 on both.
void TScriptedMixer::SetVolume(int destination, int source, int left, int right, int mute) {
    Sets.push_back({destination, source, left, right, mute});
    TScriptedLine* l = Line(destination, source);
    if (l == nullptr) return;
    if (left != -1 && l->HasVolume) {
        if (right == -1) right = left;
        l->Left = std::clamp(left, 0, kMaxLevel);
        l->Right = l->Stereo ? std::clamp(right, 0, kMaxLevel) : l->Left;
    }
    if (mute != -1) l->Mute = mute != 0;
}
