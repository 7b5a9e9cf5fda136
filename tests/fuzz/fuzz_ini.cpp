// Fuzz target: any bytes as app.ini must load, save and load again to the same settings, and a second
// run must leave the file as the first run left it.
#include "shell/Exception.h"
#include "shell/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Values {
    int lastVictory;
    QString midi, wav, nick, email;
    bool operator==(const Values&) const = default;
};

Values valuesOf(const Settings& settings) {
    return {settings.lastVictory(), settings.midiLine(), settings.wavLine(), settings.nick(),
            settings.email()};
}

QByteArray fileBytes(const QString& programDir) {
    QFile file(programDir + QStringLiteral("app.ini"));
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    if (!dir.isValid()) std::abort();
    const QString programDir = dir.path() + u'/';

    {
        QFile file(programDir + QStringLiteral("app.ini"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        if (file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size))
            std::abort();
    }

    try {
        Values saved;
        {
            Settings settings(programDir);
            settings.save();
            saved = valuesOf(settings);
        }
        const QByteArray firstRun = fileBytes(programDir);
        {
            // What was written must read back as the same settings, whatever else the file holds.
            Settings again(programDir);
            if (!(valuesOf(again) == saved)) {
                std::fprintf(stderr, "settings changed between a save and the next load\n");
                std::abort();
            }
        }
        // Saving settings that did not change must not change the file any further.
        if (fileBytes(programDir) != firstRun) {
            std::fprintf(stderr, "a second run changed the file again\n");
            std::abort();
        }
    } catch (const Exception& e) {
        // The folder is ours and writable: failing to read or save the file is a fault too.
        std::fprintf(stderr, "unexpected error: %s\n", e.what());
        std::abort();
    }
    return 0;
}
