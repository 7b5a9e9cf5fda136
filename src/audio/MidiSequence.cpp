// Reading standard MIDI files into a merged, timed list of channel messages.
#include "audio/MidiSequence.h"

#include "shell/Exception.h"

#include <algorithm>

namespace {

const QString kNotMidi = QStringLiteral("The file is not a standard MIDI file");
const QString kDamaged = QStringLiteral("The MIDI file is damaged");

// A message or tempo change found in a track, before the tracks are merged.
struct RawEvent {
    int64_t tick;
    int order;    // position in the file, so that equal ticks keep the order they were written in
    bool isTempo; // a tempo change carries its microseconds per quarter note in `tempo`
    uint32_t tempo;
    uint8_t status, data1, data2;
};

class Reader {
  public:
    Reader(const QByteArray& data, qsizetype begin, qsizetype end) : m_data(data), m_pos(begin), m_end(end) {}

    bool atEnd() const { return m_pos >= m_end; }
    qsizetype pos() const { return m_pos; }

    uint8_t byte() {
        if (m_pos >= m_end) throw Exception(kDamaged);
        return static_cast<uint8_t>(m_data[m_pos++]);
    }
    uint32_t be(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | byte();
        return value;
    }
    // A variable-length quantity: at most four bytes of seven bits each.
    uint32_t varLen() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = byte();
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) return value;
        }
        throw Exception(kDamaged);
    }
    void skip(qint64 count) {
        if (count < 0 || count > m_end - m_pos) throw Exception(kDamaged);
        m_pos += count;
    }

  private:
    const QByteArray& m_data;
    qsizetype m_pos;
    qsizetype m_end;
};

// Reads one track chunk; returns the tick of its end.
int64_t readTrack(Reader& in, std::vector<RawEvent>& out, int& order) {
    int64_t tick = 0;
    uint8_t running = 0;
    while (!in.atEnd()) {
        tick += in.varLen();
        uint8_t status = in.byte();
        uint8_t first = 0;
        bool haveFirst = false;
        if (status < 0x80) {
            // Running status: the byte read is the first data byte of a repeated message kind.
            if (running == 0) throw Exception(kDamaged);
            first = status;
            haveFirst = true;
            status = running;
        }
        if (status == 0xFF) {
            uint8_t type = in.byte();
            uint32_t length = in.varLen();
            if (type == 0x2F) {
                in.skip(length);
                return tick;
            }
            if (type == 0x51 && length == 3) {
                uint32_t tempo = in.be(3);
                if (tempo == 0) throw Exception(kDamaged);
                out.push_back({tick, order++, true, tempo, 0, 0, 0});
            } else {
                in.skip(length);
            }
            running = 0;
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            in.skip(in.varLen());
            running = 0;
            continue;
        }
        if (status >= 0xF0) throw Exception(kDamaged);
        running = status;
        uint8_t d1 = haveFirst ? first : in.byte();
        uint8_t d2 = 0;
        uint8_t kind = status & 0xF0;
        if (kind != 0xC0 && kind != 0xD0) d2 = in.byte();
        if (d1 >= 0x80 || d2 >= 0x80) throw Exception(kDamaged);
        out.push_back({tick, order++, false, 0, status, d1, d2});
    }
    return tick; // a track without its end marker ends with its data
}

} // namespace

MidiSequence parseMidi(const QByteArray& data) {
    Reader file(data, 0, data.size());
    if (data.size() < 14 || !data.startsWith("MThd")) throw Exception(kNotMidi);
    file.skip(4);
    uint32_t headerLength = file.be(4);
    if (headerLength < 6) throw Exception(kNotMidi);
    uint32_t format = file.be(2);
    uint32_t trackCount = file.be(2);
    uint32_t division = file.be(2);
    file.skip(headerLength - 6);
    if (format > 2 || trackCount == 0 || division == 0) throw Exception(kDamaged);

    // Time base: ticks per quarter note (tempo dependent) or SMPTE frames (fixed ticks per second).
    bool smpte = division & 0x8000;
    double microsPerTickSmpte = 0;
    if (smpte) {
        int fps = -static_cast<int8_t>(division >> 8);
        int ticksPerFrame = division & 0xFF;
        if (fps <= 0 || ticksPerFrame == 0) throw Exception(kDamaged);
        double framesPerSecond = fps == 29 ? 29.97 : fps;
        microsPerTickSmpte = 1e6 / (framesPerSecond * ticksPerFrame);
    }

    std::vector<RawEvent> raw;
    int order = 0;
    int64_t endTick = 0;
    uint32_t tracksRead = 0;
    while (!file.atEnd() && tracksRead < trackCount) {
        if (data.size() - file.pos() < 8) throw Exception(kDamaged);
        QByteArray id = data.mid(file.pos(), 4);
        file.skip(4);
        uint32_t length = file.be(4);
        if (length > data.size() - file.pos()) throw Exception(kDamaged);
        if (id == "MTrk") {
            Reader track(data, file.pos(), file.pos() + length);
            endTick = std::max(endTick, readTrack(track, raw, order));
            ++tracksRead;
        }
        file.skip(length); // chunks of other kinds are read past
    }
    if (tracksRead == 0) throw Exception(kDamaged);

    std::stable_sort(raw.begin(), raw.end(), [](const RawEvent& a, const RawEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    MidiSequence sequence;
    sequence.events.reserve(raw.size());
    double tempo = 500000; // 120 beats per minute until the file says otherwise
    int64_t baseTick = 0;
    double baseMicros = 0;
    auto microsAt = [&](int64_t tick) {
        if (smpte) return static_cast<double>(tick) * microsPerTickSmpte;
        return baseMicros + static_cast<double>(tick - baseTick) * tempo / division;
    };
    for (const RawEvent& e : raw) {
        if (e.isTempo) {
            baseMicros = microsAt(e.tick);
            baseTick = e.tick;
            tempo = e.tempo;
            continue;
        }
        sequence.events.push_back({microsAt(e.tick), e.status, e.data1, e.data2});
    }
    sequence.lengthMicros = microsAt(endTick);
    if (!sequence.events.empty())
        sequence.lengthMicros = std::max(sequence.lengthMicros, sequence.events.back().micros);
    return sequence;
}
