// Test helpers for sound: the sound device redirected into a file, the samples read back, test WAVs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

// Reopens the game's sound device on SDL's disk driver, writing into a file of its own temporary
// folder; finish() closes the device and returns what was played, as interleaved stereo samples.
class DiskCapture {
  public:
    DiskCapture();
    ~DiskCapture();

    std::vector<int16_t> finish();
    QString dir() const { return m_dir.path(); }

  private:
    QTemporaryDir m_dir;
    bool m_finished = false;
};

// Sample frames per second on the device.
constexpr int kRate = 44100;

// The largest absolute sample value between two times (seconds from the start of the capture).
int peak(const std::vector<int16_t>& samples, double from, double to);
// Times (in seconds) of the first and last frame louder than `threshold`; -1 when there is none.
double firstSound(const std::vector<int16_t>& samples, int threshold = 300);
double lastSound(const std::vector<int16_t>& samples, int threshold = 300);
// The longest run of frames no louder than `threshold`, in seconds, between two times.
double longestQuiet(const std::vector<int16_t>& samples, double from, double to, int threshold = 300);
// The dominant frequency between two times, counted from the left channel's zero crossings.
double crossingFrequency(const std::vector<int16_t>& samples, double from, double to);

// A 16-bit mono WAV image of a sine tone with short fades at both ends.
QByteArray sineWav(double seconds, double frequency, double amplitude = 0.5, int rate = 22050);
// A standard MIDI file with one track playing the given notes one after the other, each `beats`
// long at 120 beats per minute (500 ms a beat), on the acoustic grand piano.
QByteArray simpleMidi(const std::vector<int>& notes, double beats = 1.0);

// Writes bytes to a file; returns its path.
QString writeFile(const QString& path, const QByteArray& bytes);
// Waits while letting time pass for the sound device (the GUI thread does nothing meanwhile).
void pauseFor(int milliseconds);
