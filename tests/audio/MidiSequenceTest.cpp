// Reading MIDI files: timing with tempo changes, merging tracks, running status, damaged files.
#include "audio/MidiSequence.h"
#include "shell/Exception.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// Each value is narrowed to char, so values from 128 to 255 give their raw byte.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A four-character id, then the body length as a 32-bit big-endian number, then the body.
QByteArray chunk(const char* id, const QByteArray& body) {
    uint32_t n = body.size();
    return QByteArray(id) +
           bytes({int(n >> 24), int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF)}) + body;
}

// Each field is written as a zero high byte and the value, so format and tracks must stay below
// 256. The division keeps both of its bytes.
QByteArray header(int format, int tracks, int division) {
    return chunk("MThd", bytes({0, format, 0, tracks, division >> 8, division & 0xFF}));
}

// An end-of-track meta event at delta 0.
const QByteArray kEnd = bytes({0x00, 0xFF, 0x2F, 0x00});

// Returns the message of the Exception that parseMidi throws, so the tests can compare refusal
// texts.
QString errorOf(const QByteArray& data) {
    try {
        parseMidi(data);
    } catch (const Exception& e) {
        return e.message();
    }
    return "no error";
}

} // namespace

// Tempo set in the first track also times the notes of the second. Delta 0x87 0x40 is 960 ticks,
// two beats at 500000 us, so 1,000,000 us. 480 more ticks at 250000 us a beat add 250,000, and the
// end at tick 1920 adds another 250,000. Tempo and end events do not appear among the events.
TEST(MidiSequence, TempoChangesTimeTheNotesOfEveryTrack) {
    // Conductor: 120 bpm, then 240 bpm from tick 960 (two beats of 480 ticks).
    QByteArray conductor = bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,          // 500000 us a beat
                                  0x87, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}) + // 250000 us
                           kEnd;
    // The third message has no status byte, so it reuses 0x90. A velocity of 0 stays a 0x90 event
    // with data2 0.
    QByteArray notes = bytes({0x00, 0x90, 60, 100,            // tick 0
                              0x87, 0x40, 0x90, 62, 100,      // tick 960
                              0x83, 0x60, 62, 0,              // tick 1440, running status: note off
                              0x83, 0x60, 0xFF, 0x2F, 0x00}); // the track ends at tick 1920
    MidiSequence seq = parseMidi(header(1, 2, 480) + chunk("MTrk", conductor) + chunk("MTrk", notes));
    ASSERT_EQ(seq.events.size(), 3u);
    EXPECT_DOUBLE_EQ(seq.events[0].micros, 0);
    EXPECT_DOUBLE_EQ(seq.events[1].micros, 1'000'000);
    EXPECT_DOUBLE_EQ(seq.events[2].micros, 1'250'000);
    EXPECT_EQ(seq.events[2].status, 0x90);
    EXPECT_EQ(seq.events[2].data1, 62);
    EXPECT_EQ(seq.events[2].data2, 0);
    EXPECT_DOUBLE_EQ(seq.lengthMicros, 1'500'000);
}

// The unknown XTRA chunk, the system-exclusive message and the text event are all skipped. Events
// sort by time, then by track order: both program changes at tick 0 come before both notes at tick
// 240. With no tempo event, 240 ticks is 250,000 us.
TEST(MidiSequence, TracksMergeInTimeAndFileOrder) {
    QByteArray first =
        bytes({0x00, 0xC0, 5, 0x81, 0x70, 0x90, 60, 90}) + kEnd; // program, then a note at tick 240
    QByteArray second = bytes({0x00, 0xC1, 7,    0x81, 0x70, 0x91, 64,
                               90,   0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, // system exclusive: read past
                               0x00, 0xFF, 0x01, 0x02, 'h',  'i'}) +     // a text: read past
                        kEnd;
    QByteArray junk = chunk("XTRA", bytes({1, 2, 3})); // a chunk of an unknown kind
    MidiSequence seq = parseMidi(header(1, 2, 480) + junk + chunk("MTrk", first) + chunk("MTrk", second));
    ASSERT_EQ(seq.events.size(), 4u);
    EXPECT_EQ(seq.events[0].status, 0xC0);
    EXPECT_EQ(seq.events[1].status, 0xC1);
    EXPECT_EQ(seq.events[2].status, 0x90);
    EXPECT_EQ(seq.events[3].status, 0x91);
    EXPECT_DOUBLE_EQ(seq.events[3].micros, 250'000);
}

// A division high byte of 0xE7 is -25 as a signed byte, giving 25 frames a second at 40 ticks a
// frame. The delta 0x83 0x74 is 500 ticks, so 500,000 us, and the tempo event has no effect.
TEST(MidiSequence, SmpteTimeBase) {
    // 25 frames a second, 40 ticks a frame: 1000 ticks a second whatever the tempo.
    QByteArray track = bytes({0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x83, 0x74, 0x90, 60, 90}) + kEnd;
    MidiSequence seq = parseMidi(header(0, 1, (0xE7 << 8) | 40) + chunk("MTrk", track));
    ASSERT_EQ(seq.events.size(), 1u);
    EXPECT_DOUBLE_EQ(seq.events[0].micros, 500'000);
}

// A wrong or short header is "not MIDI"; any fault after a valid header is "damaged". These cases
// include a delta time longer than four bytes and a data byte with its high bit set.
TEST(MidiSequence, DamagedFilesAreRefused) {
    const QByteArray track = chunk("MTrk", bytes({0x00, 0x90, 60, 90}) + kEnd);
    const QString notMidi = "The file is not a standard MIDI file";
    const QString damaged = "The MIDI file is damaged";
    struct Case {
        const char* name;
        QByteArray data;
        QString error;
    };
    const Case cases[] = {
        {"empty", QByteArray(), notMidi},
        {"a WAV file", QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16), notMidi},
        {"header too short", chunk("MThd", bytes({0, 0, 0, 1})) + track, notMidi},
        {"no tracks announced", header(0, 0, 480) + track, damaged},
        {"no track in the file", header(0, 1, 480), damaged},
        {"unknown format", header(3, 1, 480) + track, damaged},
        {"track longer than the file", header(0, 1, 480) + track.left(track.size() - 2), damaged},
        {"message cut off", header(0, 1, 480) + chunk("MTrk", bytes({0x00, 0x90, 60})), damaged},
        {"running status without a status", header(0, 1, 480) + chunk("MTrk", bytes({0x00, 60, 90})),
         damaged},
        {"data byte out of range", header(0, 1, 480) + chunk("MTrk", bytes({0x00, 0x90, 60, 0x90})), damaged},
        {"delta time of five bytes", header(0, 1, 480) + chunk("MTrk", bytes({0x81, 0x81, 0x81, 0x81, 0x01})),
         damaged},
        {"tempo of zero", header(0, 1, 480) + chunk("MTrk", bytes({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})),
         damaged},
        {"system message in a track", header(0, 1, 480) + chunk("MTrk", bytes({0x00, 0xF8})), damaged},
        {"SMPTE time with no ticks a frame", header(0, 1, 0xE700) + track, damaged},
    };
    // Each case is labelled by its name, so a failure shows which file was refused wrongly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.data), c.error);
    }
}

// With no end-of-track event, the length runs to the last event: the note-off at tick 480 (0x83
// 0x60), which is 500,000 us.
TEST(MidiSequence, TrackWithoutEndMarkerEndsWithItsData) {
    QByteArray track = bytes({0x00, 0x90, 60, 90, 0x83, 0x60, 0x80, 60, 0}); // off at tick 480
    MidiSequence seq = parseMidi(header(0, 1, 480) + chunk("MTrk", track));
    ASSERT_EQ(seq.events.size(), 2u);
    EXPECT_DOUBLE_EQ(seq.lengthMicros, 500'000);
}
