// The scripted mixer: lines held in memory with the same rules as a real mixer.
#include "audio/ScriptedMixer.h"

#include <algorithm>
#include <utility>

// m_destinations and m_lines grow together, so index i names the same destination in both; each
// connection is a source name cut to kMaxNameLength.
void ScriptedMixer::addDestination(const QString& name, const ScriptedLine& master,
                                   const std::vector<ScriptedLine>& sources) {
    MixerDestination destination;
    destination.name = name;
    for (const auto& source : sources)
        destination.connections << source.name.left(kMaxNameLength);
    m_destinations.push_back(std::move(destination));
    m_lines.push_back({master, sources});
}

const ScriptedLine* ScriptedMixer::line(int destination, int source) const {
    if (destination < 0 || destination >= static_cast<int>(m_lines.size())) return nullptr;
    const Lines& lines = m_lines[static_cast<size_t>(destination)];
    if (source == -1) return &lines.master;
    if (source < 0 || source >= static_cast<int>(lines.sources.size())) return nullptr;
    return &lines.sources[static_cast<size_t>(source)];
}

ScriptedLine* ScriptedMixer::line(int destination, int source) {
    // std::as_const sends the call to the const overload; without it this function would call
    // itself.
    return const_cast<ScriptedLine*>(std::as_const(*this).line(destination, source));
}

// Every call is counted, even one that fails. An unknown destination gives false; an unknown
// source gives true with default values, as does the volume part of a line whose hasVolume is
// false.
bool ScriptedMixer::getVolume(int destination, int source, MixerVolume& volume) const {
    ++queries;
    volume = MixerVolume{};
    if (this->destination(destination) == nullptr) return false;
    const ScriptedLine* l = line(destination, source);
    if (l == nullptr) return true;
    if (l->hasVolume) {
        volume.left = l->left;
        volume.right = l->right;
        volume.stereo = l->stereo;
        volume.volumeDisabled = false;
    }
    volume.mute = l->mute;
    volume.muteDisabled = false;
    return true;
}

// Calls are recorded even when the line does not exist. A left of 300 with right -1 on a stereo
// line becomes clamp(300, 0, kMaxLevel) on both sides; mute -1 keeps the mute, any nonzero value
// sets it.
void ScriptedMixer::setVolume(int destination, int source, int left, int right, int mute) {
    sets.push_back({destination, source, left, right, mute});
    ScriptedLine* l = line(destination, source);
    if (l == nullptr) return;
    if (left != -1 && l->hasVolume) {
        if (right == -1) right = left;
        l->left = std::clamp(left, 0, kMaxLevel);
        l->right = l->stereo ? std::clamp(right, 0, kMaxLevel) : l->left;
    }
    if (mute != -1) l->mute = mute != 0;
}
