// Fuzz target: the MIDI reader on any bytes. It may refuse a file, never crash or run away.
#include "audio/MidiSequence.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const MidiSequence sequence =
            parseMidi(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        // Events come out in time order; a reader that loses that would play notes out of place.
        double last = 0;
        for (const MidiEvent& event : sequence.events) {
            if (event.micros < last) __builtin_trap();
            last = event.micros;
        }
    } catch (const std::exception&) {
        // A refused file is a correct answer.
    }
    return 0;
}
