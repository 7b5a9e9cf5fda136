// The mixer over ALSA's simple-mixer interface: the default card's playback controls as the source
// lines of destination 0.
#pragma once

#include "audio/AudioMixer.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

struct _snd_mixer;
struct _snd_mixer_elem;

// What the line selection needs to know of one simple element.
struct AlsaElementInfo {
    QString name;
    unsigned index = 0;
    bool hasPlaybackVolume = false;
};

namespace alsamixer {
// A level of the mixer interface (0..65535) for a raw value of an element whose volume runs from min
// to max, and back. Values outside the ranges are held at their ends.
int levelFromRaw(long raw, long min, long max);
long rawFromLevel(int level, long min, long max);
// The elements that become source lines, as positions in elements: those with a playback volume, in
// the order ALSA lists them.
std::vector<std::size_t> playbackLines(const std::vector<AlsaElementInfo>& elements);
// A line's full name: the element's name, with ",index" when several elements share it; at most 64
// characters.
QString lineName(const AlsaElementInfo& element);
// The line that stands for the output's master level: "Master", or else the first line; -1 without
// lines.
int masterLine(const QStringList& lineNames);
} // namespace alsamixer

class AlsaMixer final : public AudioMixer {
  public:
    // Opens the playback mixer of an ALSA device; a device that cannot be opened gives a mixer
    // without destinations.
    explicit AlsaMixer(const QString& device = QStringLiteral("default"));
    ~AlsaMixer() override;
    AlsaMixer(const AlsaMixer&) = delete;
    AlsaMixer& operator=(const AlsaMixer&) = delete;

    bool getVolume(int destination, int source, MixerVolume& volume) const override;
    void setVolume(int destination, int source, int left, int right, int mute) override;

  private:
    _snd_mixer_elem* element(int destination, int source) const;

    _snd_mixer* m_handle = nullptr;
    std::vector<_snd_mixer_elem*> m_lines;
    int m_master = -1;
};
