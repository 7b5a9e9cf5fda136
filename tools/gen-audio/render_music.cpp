// Renders MIDI pieces through the game's own music player into WAV files, for listening and for
// measuring loudness with sox. Runs faster than real time on SDL's disk driver.
//
//     render_music OUT_DIR piece.mid...
#include "audio/AudioSystem.h"
#include "audio/MusicPlayer.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>

namespace {

// Wraps raw 16-bit stereo samples at 44.1 kHz into a WAV file.
bool writeWav(const QString& raw, const QString& wav) {
    QFile in(raw);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QByteArray data = in.readAll();
    QByteArray head("RIFF");
    auto u32 = [&](uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        head.append(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        head.append(b, 2);
    };
    u32(36 + data.size());
    head.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    head.append("data");
    u32(data.size());
    QFile out(wav);
    return out.open(QIODevice::WriteOnly) && out.write(head + data) == head.size() + data.size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_music OUT_DIR piece.mid...\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1); // as fast as the synthesiser can go
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const QString piece = QString::fromLocal8Bit(argv[i]);
        const QString raw = outDir + "/" + QFileInfo(piece).completeBaseName() + ".raw";
        setenv("SDL_DISKAUDIOFILE", raw.toLocal8Bit().constData(), 1);
        AudioSystem::instance().start();
        {
            MusicPlayer player;
            player.fileName = musicFilePath(piece);
            try {
                player.open();
            } catch (const MusicDeviceError& e) {
                std::fprintf(stderr, "%s: %s\n", argv[i], e.what());
                ++failures;
                AudioSystem::instance().shutdown();
                continue;
            }
            player.play();
            while (player.mode() == PlayerMode::Playing)
                QThread::msleep(5);
            QThread::msleep(50);
        }
        AudioSystem::instance().shutdown();
        const QString wav = outDir + "/" + QFileInfo(piece).completeBaseName() + ".wav";
        if (!writeWav(raw, wav)) ++failures;
        QFile::remove(raw);
        std::printf("%s\n", wav.toLocal8Bit().constData());
    }
    return failures == 0 ? 0 : 1;
}
