// The music synthesiser kept for the whole run, and the sequencer that feeds it one piece at a time.
#pragma once

#include "audio/MidiSequence.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

// Plays one MIDI piece at a time through a FluidSynth synthesiser whose sound bank is loaded once, so
// opening a piece costs no more than reading its file. The sound device's thread calls render(); the
// GUI thread calls everything else. A mutex guards the sequencer's state and is held only for short
// steps: the synthesiser's work happens outside it, so the GUI thread never waits for a render.
//
// The piece is "owned" by the player that opened it: only one music device is open at a time, as
// with the system's MIDI sequencer, which is not shared.
class MusicEngine {
  public:
    enum class State { Closed, Stopped, Playing, Paused };

    explicit MusicEngine(int sampleRate);
    ~MusicEngine();
    MusicEngine(const MusicEngine&) = delete;
    MusicEngine& operator=(const MusicEngine&) = delete;

    // Loads the sound bank on first use; true when the synthesiser can make sound.
    bool ensureSynth();

    const void* owner() const;
    // Takes the device for `owner` with a new piece, stopped at its beginning and not looping.
    void open(const void* owner, MidiSequence sequence);
    void close();

    // Starts from the current position; a piece that has ended starts again from the beginning.
    void play();
    // Holds the position; Play goes on from it.
    void stop();
    void pause();
    // Goes on after a pause; returns false (and changes nothing) when the piece was not paused.
    bool resume();

    // A looping piece that reaches its end while playing starts again from its beginning instead of
    // stopping. A piece that lasts no time at all never loops, so it cannot keep render() spinning.
    void setLooping(bool looping);
    bool isLooping() const;

    State state() const;
    int64_t positionMs() const;
    int64_t lengthMs() const;
    // How many of the piece's events have not yet been handed to the synthesiser.
    size_t eventsLeft() const;

    // The most events one render() hands to the synthesiser; the rest wait for the next call.
    static constexpr size_t kMostEventsPerRender = 256;

    // Writes `frames` stereo frames of 16-bit samples; leaves the buffer as it is (silence) when no
    // piece is sounding.
    void render(int16_t* out, int frames);

  private:
    void rewindLocked();
    static void send(_fluid_synth_t* synth, const MidiEvent& event);

    const int m_sampleRate;
    mutable std::mutex m_mutex;
    _fluid_hashtable_t* m_settings = nullptr;
    _fluid_synth_t* m_synth = nullptr;
    bool m_synthTried = false;

    const void* m_owner = nullptr;
    State m_state = State::Closed;
    bool m_looping = false;
    MidiSequence m_sequence;
    std::vector<int64_t> m_eventSamples; // each event's time, in samples from the start
    int64_t m_lengthSamples = 0;
    int64_t m_position = 0;
    size_t m_nextEvent = 0;
    int64_t m_ringOut = 0;       // samples still rendered after the end, so the last notes fade naturally
    bool m_resetPending = false; // the synthesiser is reset before the next rendered sample
    // The events one render() sends, copied out of the piece so that they are sent without the
    // mutex (the GUI thread may replace the piece meanwhile). Only the device's thread touches it.
    std::array<MidiEvent, kMostEventsPerRender> m_batch{};
};
