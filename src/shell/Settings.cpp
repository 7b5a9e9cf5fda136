// Settings: the file app.ini, its loading and its saving.
#include "shell/Settings.h"

#include "shell/Exception.h"
#include "shell/IntegerText.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <string>

// The settings file is plain single-byte text: SimpleIni keeps its bytes as they are and we decode
// them ourselves, so none of its wide-character converters is needed. The packaged header keeps
// its template bodies behind SI_IMPLEMENTATION; this is the one file that uses them.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace {

const char* const kSection = "general";
const char* const kLastVictory = "last_victory";
const char* const kMidiDevice = "MidiDevice";
const char* const kWavDevice = "WavDevice";
const char* const kNick = "Nick";
const char* const kEmail = "Email";

const QString kDefaultMidiDevice = QStringLiteral("SW Synth");
const QString kDefaultWavDevice = QStringLiteral("Wave");
const QString kDefaultNick = QStringLiteral("velmorant");
const QString kDefaultEmail = QStringLiteral("player@velmorant.example");

// An INI file keeps one value per line, so a line break inside a value would end the value early
// and let the rest read as lines of their own. Breaks become blanks instead.
std::string iniValue(const QString& value) {
    QString oneLine = value;
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
    return oneLine.toLocal8Bit().toStdString();
}

void configure(CSimpleIniA& ini) {
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetQuotes(false);
    ini.SetSpaces(false);
}

// Reads the file into ini. False when it cannot be read; reason then says why.
bool loadIni(const QString& path, CSimpleIniA& ini, QString& reason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return false;
    }
    if (ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) < 0) {
        reason = QStringLiteral("out of memory");
        return false;
    }
    return true;
}

QString textOr(const CSimpleIniA& ini, const char* key, const QString& fallback) {
    const char* value = ini.GetValue(kSection, key, nullptr);
    return value != nullptr ? QString::fromLocal8Bit(value) : fallback;
}

void printLine(const QString& line) {
    std::fprintf(stderr, "Cratewright: %s\n", line.simplified().toLocal8Bit().constData());
}

} // namespace

Settings::Settings(const QString& programDir)
    : m_programDir(withTrailingSlash(programDir)), m_iniFile(m_programDir + QStringLiteral("app.ini")) {
    const QFileInfo ini(m_iniFile);
    if (ini.exists() && !ini.isDir()) {
        load();
    } else {
        // A first run writes the file at once, with the text values still empty.
        m_lastVictory = 0;
        write(QStringLiteral("Cannot create the settings file %1: %2"));
    }
}

Settings::~Settings() {
    try {
        save();
    } catch (const std::exception& e) {
        try {
            printLine(errorText(e));
        } catch (...) {
            std::fputs("Cratewright: the settings could not be saved\n", stderr);
        }
    } catch (...) {
        std::fputs("Cratewright: the settings could not be saved\n", stderr);
    }
}

void Settings::load() {
    CSimpleIniA ini;
    configure(ini);
    QString reason;
    if (!loadIni(m_iniFile, ini, reason)) {
        // An unreadable file reads like one without keys; saving it later refuses to overwrite it.
        printLine(QStringLiteral("Cannot read the settings file %1: %2")
                      .arg(QDir::toNativeSeparators(m_iniFile), reason));
    }

    const char* lastVictory = ini.GetValue(kSection, kLastVictory, nullptr);
    m_lastVictory = lastVictory != nullptr ? readInteger(QString::fromLocal8Bit(lastVictory)).value_or(0) : 0;
    m_midiLine = textOr(ini, kMidiDevice, kDefaultMidiDevice);
    m_wavLine = textOr(ini, kWavDevice, kDefaultWavDevice);
    m_nick = textOr(ini, kNick, kDefaultNick);
    m_email = textOr(ini, kEmail, kDefaultEmail);
}

void Settings::save() {
    write(QStringLiteral("Cannot write the settings file %1: %2"));
}

void Settings::write(const QString& failure) {
    const QString shownPath = QDir::toNativeSeparators(m_iniFile);

    // The keys and sections the file already holds are kept: load it, set the five keys, save.
    CSimpleIniA ini;
    configure(ini);
    const QFileInfo existing(m_iniFile);
    if (existing.exists() && !existing.isDir()) {
        QString reason;
        if (!loadIni(m_iniFile, ini, reason))
            throw Exception(QStringLiteral("Cannot read the settings file %1: %2").arg(shownPath, reason));
    }

    ini.SetValue(kSection, kLastVictory, std::to_string(m_lastVictory).c_str());
    ini.SetValue(kSection, kMidiDevice, iniValue(m_midiLine).c_str());
    ini.SetValue(kSection, kWavDevice, iniValue(m_wavLine).c_str());
    ini.SetValue(kSection, kNick, iniValue(m_nick).c_str());
    ini.SetValue(kSection, kEmail, iniValue(m_email).c_str());

    std::string text;
    if (ini.Save(text) < 0) throw Exception(failure.arg(shownPath, QStringLiteral("out of memory")));

    // The new contents go to a temporary file beside app.ini that then replaces it in one step, so
    // a crash or a full disk never leaves a half-written settings file.
    QSaveFile file(m_iniFile);
    if (!file.open(QIODevice::WriteOnly)) throw Exception(failure.arg(shownPath, file.errorString()));
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Exception(failure.arg(shownPath, reason));
    }
    if (!file.commit()) throw Exception(failure.arg(shownPath, file.errorString()));
}
