// ALSA's simple mixer behind the mixer interface.
#include "audio/AlsaMixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>

namespace {

// ALSA reports a missing card on stderr by itself; a machine without one simply has no mixer.
void quietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// Front, rear and side right count as right; every other channel, centre and LFE included, takes
// the left level in setVolume.
bool isRightChannel(snd_mixer_selem_channel_id_t channel) {
    return channel == SND_MIXER_SCHN_FRONT_RIGHT || channel == SND_MIXER_SCHN_REAR_RIGHT ||
           channel == SND_MIXER_SCHN_SIDE_RIGHT;
}

} // namespace

namespace alsamixer {

int levelFromRaw(long raw, long min, long max) {
    // An empty or inverted range would divide by zero, so it reads as silence.
    if (max <= min) return 0;
    raw = std::clamp(raw, min, max);
    const double share = static_cast<double>(raw - min) / static_cast<double>(max - min);
    // For min 0 and max 100, raw 50 gives share 0.5, and 0.5 * 65535 = 32767.5 rounds to 32768.
    return static_cast<int>(std::lround(share * AudioMixer::kMaxLevel));
}

long rawFromLevel(int level, long min, long max) {
    if (max <= min) return min;
    level = std::clamp(level, 0, AudioMixer::kMaxLevel);
    const double share = static_cast<double>(level) / AudioMixer::kMaxLevel;
    // The inverse of levelFromRaw: level 32768 on 0..100 gives 50.0008, rounded to 50, so a round
    // trip lands on the same raw value.
    return min + std::lround(share * static_cast<double>(max - min));
}

std::vector<std::size_t> playbackLines(const std::vector<AlsaElementInfo>& elements) {
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].hasPlaybackVolume) lines.push_back(i);
    return lines;
}

QString lineName(const AlsaElementInfo& element) {
    QString name = element.name;
    // Index 0 keeps the bare name; "PCM" with index 1 becomes "PCM,1".
    if (element.index != 0) name += QLatin1Char(',') + QString::number(element.index);
    return name.left(AudioMixer::kMaxNameLength);
}

int masterLine(const QStringList& lineNames) {
    if (lineNames.isEmpty()) return -1;
    const auto master = lineNames.indexOf(QStringLiteral("Master"));
    return master >= 0 ? static_cast<int>(master) : 0;
}

} // namespace alsamixer

AlsaMixer::AlsaMixer(const QString& device) {
    // The silent handler covers only the opening calls; the default handler is restored right
    // after them.
    snd_lib_error_set_handler(quietAlsaErrors);
    snd_mixer_t* handle = nullptr;
    bool opened = snd_mixer_open(&handle, 0) == 0;
    if (opened) {
        // The && chain stops at the first failing step, and any failure closes the handle so it is
        // not kept; m_handle then stays null and the mixer has no destination.
        opened = snd_mixer_attach(handle, device.toLocal8Bit().constData()) == 0 &&
                 snd_mixer_selem_register(handle, nullptr, nullptr) == 0 && snd_mixer_load(handle) == 0;
        if (!opened) snd_mixer_close(handle);
    }
    snd_lib_error_set_handler(nullptr);
    if (!opened) return;
    m_handle = handle;

    std::vector<AlsaElementInfo> infos;
    std::vector<snd_mixer_elem_t*> elements;
    // Infos and element pointers are filled in step, so a position returned by playbackLines picks
    // the matching element.
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(m_handle); e != nullptr; e = snd_mixer_elem_next(e)) {
        infos.push_back({QString::fromLocal8Bit(snd_mixer_selem_get_name(e)), snd_mixer_selem_get_index(e),
                         snd_mixer_selem_has_playback_volume(e) != 0});
        elements.push_back(e);
    }
    MixerDestination destination;
    destination.name = QStringLiteral("Playback");
    for (std::size_t i : alsamixer::playbackLines(infos)) {
        // m_lines and the connection names grow together, so source index i addresses the line
        // named connections[i].
        m_lines.push_back(elements[i]);
        destination.connections << alsamixer::lineName(infos[i]);
    }
    m_master = alsamixer::masterLine(destination.connections);
    m_destinations.push_back(std::move(destination));
}

AlsaMixer::~AlsaMixer() {
    if (m_handle != nullptr) snd_mixer_close(m_handle);
}

snd_mixer_elem_t* AlsaMixer::element(int destination, int source) const {
    if (destination != 0 || m_handle == nullptr) return nullptr;
    // Source -1 maps to the master line, which exists only when there is at least one line.
    if (source == -1) return m_master >= 0 ? m_lines[static_cast<std::size_t>(m_master)] : nullptr;
    if (source < 0 || source >= static_cast<int>(m_lines.size())) return nullptr;
    return m_lines[static_cast<std::size_t>(source)];
}

bool AlsaMixer::getVolume(int destination, int source, MixerVolume& volume) const {
    // Resetting first means every early return reports a disabled volume and a disabled mute.
    volume = MixerVolume{};
    if (this->destination(destination) == nullptr) return false;
    // Another program may have moved the controls since the last look.
    snd_mixer_handle_events(m_handle);
    snd_mixer_elem_t* e = element(destination, source);
    // An existing destination with no such line still answers true and keeps the disabled
    // defaults.
    if (e == nullptr) return true;

    long min = 0;
    long max = 0;
    if (snd_mixer_selem_has_playback_volume(e) && snd_mixer_selem_is_active(e) &&
        snd_mixer_selem_get_playback_volume_range(e, &min, &max) == 0 && max > min) {
        const bool mono = snd_mixer_selem_is_playback_mono(e) != 0;
        long left = 0;
        long right = 0;
        snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &left);
        // Mono elements, and those without a front-right channel, report the left level on both
        // sides.
        if (!mono && snd_mixer_selem_has_playback_channel(e, SND_MIXER_SCHN_FRONT_RIGHT))
            snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, &right);
        else
            right = left;
        volume.left = alsamixer::levelFromRaw(left, min, max);
        volume.right = alsamixer::levelFromRaw(right, min, max);
        volume.stereo = !mono;
        volume.volumeDisabled = false;
    }
    if (snd_mixer_selem_has_playback_switch(e)) {
        int on = 1;
        // Mute follows the front-left switch only; on starts at 1, so a failed read counts as
        // unmuted.
        snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on);
        volume.mute = on == 0;
        volume.muteDisabled = false;
    }
    return true;
}

void AlsaMixer::setVolume(int destination, int source, int left, int right, int mute) {
    snd_mixer_elem_t* e = element(destination, source);
    if (e == nullptr) return;
    long min = 0;
    long max = 0;
    // A left of -1 skips the volume entirely, as does a range that cannot be read or is empty.
    if (left != -1 && snd_mixer_selem_has_playback_volume(e) &&
        snd_mixer_selem_get_playback_volume_range(e, &min, &max) == 0 && max > min) {
        if (right == -1) right = left;
        const long rawLeft = alsamixer::rawFromLevel(left, min, max);
        const long rawRight = alsamixer::rawFromLevel(right, min, max);
        if (snd_mixer_selem_is_playback_mono(e)) {
            // A mono element takes the left level on all its channels; the right level is not
            // used.
            snd_mixer_selem_set_playback_volume_all(e, rawLeft);
        } else {
            for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
                const auto channel = static_cast<snd_mixer_selem_channel_id_t>(c);
                if (snd_mixer_selem_has_playback_channel(e, channel))
                    snd_mixer_selem_set_playback_volume(e, channel,
                                                        isRightChannel(channel) ? rawRight : rawLeft);
            }
        }
    }
    // A switch value of 0 means muted, so any nonzero mute turns every switch off.
    if (mute != -1 && snd_mixer_selem_has_playback_switch(e))
        snd_mixer_selem_set_playback_switch_all(e, mute ? 0 : 1);
}
