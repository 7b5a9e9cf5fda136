// FluidSynth driven sample by sample from our own sequencer, so that pause and resume are exact.
#include "audio/MusicEngine.h"

#include <fluidsynth.h>

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// General MIDI sound banks in the order we prefer them; the first is the one the game ships with.
const char* const kSoundBanks[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

// The synthesiser's overall gain: loud enough next to the effects, with headroom for full chords.
constexpr double kGain = 1.0;
// A year: longer than any piece, short enough that positions in samples stay far from overflowing.
constexpr double kLongestPieceMicros = 365.0 * 24 * 3600 * 1e6;
// How long the last notes and the reverb may ring after a piece ends.
constexpr double kRingOutSeconds = 3.0;

void quietLog(int, const char*, void*) {}

} // namespace

MusicEngine::MusicEngine(int sampleRate) : m_sampleRate(sampleRate) {}

MusicEngine::~MusicEngine() {
    if (m_synth) delete_fluid_synth(m_synth);
    if (m_settings) delete_fluid_settings(m_settings);
}

bool MusicEngine::ensureSynth() {
    if (m_synthTried) return m_synth != nullptr;
    m_synthTried = true;
    // FluidSynth's chatter about the bank is not for the player; real errors still reach stderr.
    fluid_set_log_function(FLUID_INFO, quietLog, nullptr);
    fluid_set_log_function(FLUID_DBG, quietLog, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setnum(settings, "synth.sample-rate", m_sampleRate);
    fluid_settings_setnum(settings, "synth.gain", kGain);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    bool loaded = false;
    if (synth) {
        for (const char* bank : kSoundBanks) {
            if (QFileInfo::exists(QString::fromUtf8(bank)) &&
                fluid_synth_sfload(synth, bank, 1) != FLUID_FAILED) {
                loaded = true;
                break;
            }
        }
    }
    if (!loaded) {
        // Without a sound bank the pieces still run their course, silently.
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_settings = settings;
    m_synth = synth;
    return true;
}

const void* MusicEngine::owner() const {
    std::lock_guard lock(m_mutex);
    return m_owner;
}

void MusicEngine::open(const void* owner, MidiSequence sequence) {
    // A damaged file can place events centuries away; capping the times keeps the sample counts
    // inside 64 bits. Such a piece simply never reaches its end.
    auto toSamples = [this](double micros) {
        return std::llround(std::min(micros, kLongestPieceMicros) * m_sampleRate / 1e6);
    };
    std::vector<int64_t> samples;
    samples.reserve(sequence.events.size());
    for (const MidiEvent& e : sequence.events)
        samples.push_back(toSamples(e.micros));
    int64_t length = toSamples(sequence.lengthMicros);

    std::lock_guard lock(m_mutex);
    m_owner = owner;
    m_sequence = std::move(sequence);
    m_eventSamples = std::move(samples);
    m_lengthSamples = length;
    m_state = State::Stopped;
    m_looping = false;
    rewindLocked();
}

void MusicEngine::close() {
    std::lock_guard lock(m_mutex);
    m_owner = nullptr;
    m_state = State::Closed;
    m_sequence = {};
    m_eventSamples.clear();
    m_lengthSamples = 0;
    m_looping = false;
    rewindLocked();
}

void MusicEngine::rewindLocked() {
    m_position = 0;
    m_nextEvent = 0;
    m_ringOut = 0;
    // Each piece starts from General MIDI defaults, with no note of the previous one still sounding.
    // The reset is done by the device's thread before it renders again: FluidSynth queues calls from
    // other threads, and a burst of resets with no rendering in between would overflow its queue.
    m_resetPending = true;
}

void MusicEngine::play() {
    std::lock_guard lock(m_mutex);
    if (m_state == State::Closed) return;
    if (m_position >= m_lengthSamples && m_nextEvent >= m_eventSamples.size()) rewindLocked();
    m_ringOut = 0;
    m_state = State::Playing;
}

void MusicEngine::stop() {
    std::lock_guard lock(m_mutex);
    if (m_state == State::Playing || m_state == State::Paused) m_state = State::Stopped;
}

void MusicEngine::pause() {
    std::lock_guard lock(m_mutex);
    if (m_state == State::Playing) m_state = State::Paused;
}

bool MusicEngine::resume() {
    std::lock_guard lock(m_mutex);
    if (m_state != State::Paused && m_state != State::Playing) return false;
    m_state = State::Playing;
    return true;
}

void MusicEngine::setLooping(bool looping) {
    std::lock_guard lock(m_mutex);
    m_looping = looping;
}

bool MusicEngine::isLooping() const {
    std::lock_guard lock(m_mutex);
    return m_looping;
}

MusicEngine::State MusicEngine::state() const {
    std::lock_guard lock(m_mutex);
    return m_state;
}

int64_t MusicEngine::positionMs() const {
    std::lock_guard lock(m_mutex);
    return m_position * 1000 / m_sampleRate;
}

int64_t MusicEngine::lengthMs() const {
    std::lock_guard lock(m_mutex);
    return m_lengthSamples * 1000 / m_sampleRate;
}

void MusicEngine::send(_fluid_synth_t* synth, const MidiEvent& e) {
    int channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, e.data1);
        break;
    case 0x90:
        if (e.data2 == 0)
            fluid_synth_noteoff(synth, channel, e.data1);
        else
            fluid_synth_noteon(synth, channel, e.data1, e.data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, e.data1, e.data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, e.data1, e.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, e.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, e.data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(synth, channel, e.data1 | (e.data2 << 7));
        break;
    default:
        break;
    }
}

size_t MusicEngine::eventsLeft() const {
    std::lock_guard lock(m_mutex);
    return m_eventSamples.size() - m_nextEvent;
}

// The device's thread must never keep the window waiting. The mutex guards only the sequencer's
// state: each stretch of the buffer is planned under it (which events are due, how many samples
// follow, where the piece stands afterwards), and the synthesiser's work, which may be long, is done
// after it is released. A piece that makes many events due at once sends at most
// kMostEventsPerRender of them in one call and carries the rest to the next, so neither the window
// nor SDL's audio lock waits for a burst of any size.
void MusicEngine::render(int16_t* out, int frames) {
    int done = 0;
    size_t budget = kMostEventsPerRender;
    while (done < frames) {
        bool wrapped = false;
        bool reset = false;
        _fluid_synth_t* synth = nullptr;
        size_t count = 0;
        int64_t span = frames - done;
        {
            std::lock_guard lock(m_mutex);
            synth = m_synth;
            reset = m_resetPending;
            m_resetPending = false;
            if (m_state == State::Playing) {
                while (budget > 0 && m_nextEvent < m_eventSamples.size() &&
                       m_eventSamples[m_nextEvent] <= m_position) {
                    m_batch[count++] = m_sequence.events[m_nextEvent++];
                    --budget;
                }
                if (m_nextEvent >= m_eventSamples.size() && m_position >= m_lengthSamples && m_looping &&
                    m_lengthSamples > 0) {
                    // A looping piece starts again at once. The rewind asks for a reset, which the
                    // next pass of this loop does before it sends the first events again, so the
                    // piece restarts from the same General MIDI defaults as when it was opened.
                    rewindLocked();
                    wrapped = true;
                    span = 0;
                } else if (m_nextEvent >= m_eventSamples.size() && m_position >= m_lengthSamples) {
                    // The piece has ended: it is stopped at its end and is not repeated.
                    m_state = State::Stopped;
                    m_ringOut = static_cast<int64_t>(kRingOutSeconds * m_sampleRate);
                    span = std::min(span, m_ringOut);
                    m_ringOut -= span;
                } else {
                    // Events left over when the budget is spent wait for the next call; the rest of
                    // this buffer sounds without them.
                    const bool more = budget > 0 && m_nextEvent < m_eventSamples.size();
                    const int64_t until = more ? m_eventSamples[m_nextEvent] : m_lengthSamples;
                    if (budget > 0) span = std::clamp<int64_t>(until - m_position, 1, span);
                    m_position += span;
                }
            } else if (m_ringOut > 0) {
                span = std::min(span, m_ringOut);
                m_ringOut -= span;
            } else {
                span = 0; // paused, stopped or closed: the device keeps its silence
            }
        }

        if (synth) {
            if (reset) fluid_synth_system_reset(synth);
            for (size_t i = 0; i < count; ++i)
                send(synth, m_batch[i]);
            if (span > 0)
                fluid_synth_write_s16(synth, static_cast<int>(span), out, done * 2, 2, out, done * 2 + 1, 2);
        }
        if (wrapped) continue;
        if (span == 0) return;
        done += static_cast<int>(span);
    }
}
