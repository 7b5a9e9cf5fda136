// A standard MIDI file read into one time-ordered list of channel messages, ready to be played.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// One channel message (note, controller, program, pressure or pitch bend) at its time in the piece.
struct MidiEvent {
    double micros = 0;  // time from the start of the piece in microseconds
    uint8_t status = 0; // message kind in the high nibble, channel in the low nibble
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

// The messages of every track of a MIDI file merged in time order, with tempo changes applied.
struct MidiSequence {
    std::vector<MidiEvent> events;
    double lengthMicros = 0; // the end of the last track, which may lie after its last note
};

// Reads a MIDI file of format 0, 1 or 2. Throws Exception with a text for the player when the data
// is not a standard MIDI file or is damaged; system-exclusive and meta messages other than tempo
// changes are read past and left out.
MidiSequence parseMidi(const QByteArray& data);
