// Disk-driver capture of the sound device and the small signal measurements the audio tests use.
#include "AudioCapture.h"

#include "audio/AudioSystem.h"

#include <QFile>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// Shuts the sound system down before setting the driver variables, then starts it again, so the
// device reopens on SDL's disk driver and writes into device.raw inside this capture's own
// temporary folder.
DiskCapture::DiskCapture() {
    AudioSystem::instance().shutdown();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (m_dir.path() + "/device.raw").toLocal8Bit().constData(), 1);
    AudioSystem::instance().start();
}

// When finish() was never called, the device is closed here. The driver is then set to "dummy"
// without restarting the sound system, so a later start plays nowhere instead of into this folder,
// which the temporary directory removes.
DiskCapture::~DiskCapture() {
    if (!m_finished) finish();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Closes the device before reading the file, so reading always follows the shutdown. Bytes are
// read in pairs as little-endian 16-bit samples; an odd trailing byte is dropped. A file that
// cannot be opened gives an empty vector.
std::vector<int16_t> DiskCapture::finish() {
    m_finished = true;
    AudioSystem::instance().shutdown();
    QFile file(m_dir.path() + "/device.raw");
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<int16_t>(bytes.constData() + 2 * i);
    return samples;
}

namespace {

// Converts seconds to a stereo frame index, clamped to the range 0 to the frame count. For
// example, 0.5 s at 44100 gives frame 22050; a negative time such as firstSound's -1 gives 0.
size_t frameAt(const std::vector<int16_t>& samples, double seconds) {
    auto frame = static_cast<size_t>(std::max(0.0, seconds) * kRate);
    return std::min(frame, samples.size() / 2);
}

// Frame f holds the left sample at 2f and the right at 2f+1. The louder of the two is taken,
// widened to int before abs so that -32768 does not overflow.
int frameLevel(const std::vector<int16_t>& samples, size_t frame) {
    return std::max(std::abs(int(samples[2 * frame])), std::abs(int(samples[2 * frame + 1])));
}

} // namespace

// The range is half-open, from frame(from) up to but not including frame(to). An empty range gives
// 0.
int peak(const std::vector<int16_t>& samples, double from, double to) {
    int top = 0;
    for (size_t f = frameAt(samples, from); f < frameAt(samples, to); ++f)
        top = std::max(top, frameLevel(samples, f));
    return top;
}

double firstSound(const std::vector<int16_t>& samples, int threshold) {
    for (size_t f = 0; f < samples.size() / 2; ++f)
        if (frameLevel(samples, f) > threshold) return double(f) / kRate;
    return -1;
}

// The test `f-- > 0` checks before it decrements, so the loop visits the last frame down to frame
// 0 without the unsigned index wrapping.
double lastSound(const std::vector<int16_t>& samples, int threshold) {
    for (size_t f = samples.size() / 2; f-- > 0;)
        if (frameLevel(samples, f) > threshold) return double(f) / kRate;
    return -1;
}

// run counts consecutive frames at or below the threshold and resets on a louder one; best keeps
// the longest run. With threshold 0 only exactly silent frames count.
double longestQuiet(const std::vector<int16_t>& samples, double from, double to, int threshold) {
    size_t best = 0, run = 0;
    for (size_t f = frameAt(samples, from); f < frameAt(samples, to); ++f) {
        run = frameLevel(samples, f) <= threshold ? run + 1 : 0;
        best = std::max(best, run);
    }
    return double(best) / kRate;
}

// Compares the left samples of neighbouring frames (indices 2f-2 and 2f); zero counts as positive.
// A cycle has two sign changes, so for example 440 crossings over 0.5 s gives 440 / 2 / 0.5 = 440
// Hz. An empty range gives 0.
double crossingFrequency(const std::vector<int16_t>& samples, double from, double to) {
    size_t begin = frameAt(samples, from), end = frameAt(samples, to);
    int crossings = 0;
    for (size_t f = begin + 1; f < end; ++f)
        if ((samples[2 * f - 2] < 0) != (samples[2 * f] < 0)) ++crossings;
    return end > begin ? crossings / 2.0 / (double(end - begin) / kRate) : 0;
}

// The fade lasts rate/100 frames, which is 220 frames at 22050 Hz. Gain rises linearly over the
// first fade frames and falls over the last ones, capped at 1.
QByteArray sineWav(double seconds, double frequency, double amplitude, int rate) {
    const int frames = int(seconds * rate);
    const int fade = rate / 100;
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        double gain = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
        auto value =
            int16_t(std::lround(32767 * amplitude * gain * std::sin(2 * M_PI * frequency * i / rate)));
        char bytes[2];
        qToLittleEndian(value, bytes);
        data.append(bytes, 2);
    }
    // Writes a 44-byte PCM header. The RIFF size is 36 plus the data size; the fmt chunk is 16
    // bytes: format 1, one channel, rate, byte rate rate*2, block align 2, and 16 bits.
    QByteArray wav;
    auto u32 = [&](uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    u32(36 + data.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(data.size());
    return wav + data;
}

// Builds a single-track file at 480 ticks a beat with no tempo event. Each note starts at delta 0
// and stops after `length` ticks, so the notes follow one another. For example, 0.5 beats gives
// 240 ticks.
QByteArray simpleMidi(const std::vector<int>& notes, double beats) {
    const int ppq = 480;
    const int length = int(beats * ppq);
    QByteArray track;
    // Writes a variable-length quantity: 7 bits a byte, with the high bit set on every byte but
    // the last. For example, 480 becomes 0x83 0x60.
    auto varLen = [&](uint32_t v) {
        QByteArray out(1, char(v & 0x7F));
        while (v >>= 7)
            out.prepend(char(0x80 | (v & 0x7F)));
        track.append(out);
    };
    varLen(0);
    track.append("\xC0\x00", 2); // acoustic grand piano
    for (int note : notes) {
        varLen(0);
        track.append(char(0x90));
        track.append(char(note));
        track.append(char(100));
        varLen(length);
        track.append(char(0x80));
        track.append(char(note));
        track.append(char(0));
    }
    varLen(0);
    track.append("\xFF\x2F\x00", 3);
    // The header chunk has length 6, format 0 and one track; the division follows big-endian.
    QByteArray file("MThd\x00\x00\x00\x06\x00\x00\x00\x01", 12);
    file.append(char(ppq >> 8));
    file.append(char(ppq & 0xFF));
    file.append("MTrk");
    char size[4];
    qToBigEndian(uint32_t(track.size()), size);
    file.append(size, 4);
    return file + track;
}

// The path is returned even when the file could not be opened.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// Blocks the calling thread for the whole wait.
void pauseFor(int milliseconds) {
    QThread::msleep(milliseconds);
}
