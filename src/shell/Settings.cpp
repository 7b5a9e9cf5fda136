// Settings: the file app.ini, its loading and its saving.
#include "shell/Settings.h"

#include "shell/Dialogs.h"
#include "shell/Exception.h"
#include "shell/IniText.h"
#include "shell/IntegerText.h"
#include "shell/ProgramDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

const QString kSection = QStringLiteral("general");
const QString kLastVictory = QStringLiteral("last_victory");
const QString kCollectionSection = QStringLiteral("collection");
const QString kCollectionFile = QStringLiteral("file");
const QString kCollectionLevel = QStringLiteral("level");
const QString kMidiDevice = QStringLiteral("MidiDevice");
const QString kWavDevice = QStringLiteral("WavDevice");
const QString kNick = QStringLiteral("Nick");
const QString kEmail = QStringLiteral("Email");

const QString kDefaultMidiDevice = QStringLiteral("SW Synth");
const QString kDefaultWavDevice = QStringLiteral("Wave");
const QString kDefaultNick = QStringLiteral("velmorant");
const QString kDefaultEmail = QStringLiteral("player@velmorant.example");

// Reads the file. False when it cannot be read; reason then says why.
bool loadIni(const QString& path, IniText& ini, QString& reason) {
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
    ini = IniText::fromBytes(bytes);
    return true;
}

void printLine(const QString& line) {
    std::fprintf(stderr, "Cratewright: %s\n", line.simplified().toLocal8Bit().constData());
}

} // namespace

Settings::Settings(const QString& directory)
    : m_directory(withTrailingSlash(directory)), m_iniFile(m_directory + QStringLiteral("app.ini")) {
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
    // Settings that cannot be saved are lost when the game ends, so the player is told in a message
    // box (main() destroys the settings while the application and its dialogs still exist), and
    // the text goes to stderr as well for when no window can be shown.
    QString text;
    try {
        save();
        return;
    } catch (const std::exception& e) {
        try {
            text = errorText(e);
        } catch (...) {
        }
    } catch (...) {
    }
    if (text.isEmpty()) {
        std::fputs("Cratewright: the settings could not be saved\n", stderr);
        return;
    }
    try {
        printLine(text);
        activeDialogs().messageBox(MessageIcon::Error, text, OkButton);
    } catch (...) {
        std::fputs("Cratewright: the settings could not be saved\n", stderr);
    }
}

void Settings::load() {
    IniText ini;
    QString reason;
    if (!loadIni(m_iniFile, ini, reason)) {
        // An unreadable file reads like one without keys; saving it later refuses to overwrite it.
        printLine(QStringLiteral("Cannot read the settings file %1: %2")
                      .arg(QDir::toNativeSeparators(m_iniFile), reason));
    }

    const auto lastVictory = ini.value(kSection, kLastVictory);
    m_lastVictory = lastVictory ? readInteger(*lastVictory).value_or(0) : 0;
    m_midiLine = ini.value(kSection, kMidiDevice).value_or(kDefaultMidiDevice);
    m_wavLine = ini.value(kSection, kWavDevice).value_or(kDefaultWavDevice);
    m_nick = ini.value(kSection, kNick).value_or(kDefaultNick);
    m_email = ini.value(kSection, kEmail).value_or(kDefaultEmail);
    const auto collectionFile = ini.value(kCollectionSection, kCollectionFile);
    const auto collectionLevel = ini.value(kCollectionSection, kCollectionLevel);
    m_collectionUsed = collectionFile.has_value() || collectionLevel.has_value();
    m_collectionFile = collectionFile.value_or(QString());
    m_collectionLevel = collectionLevel ? readInteger(*collectionLevel).value_or(1) : 1;
}

void Settings::setCollection(const QString& file, int level) {
    m_collectionUsed = true;
    m_collectionFile = file;
    m_collectionLevel = level;
}

void Settings::save() {
    write(QStringLiteral("Cannot write the settings file %1: %2"));
}

void Settings::write(const QString& failure) {
    const QString shownPath = QDir::toNativeSeparators(m_iniFile);

    // Everything else the file holds is kept line by line, in its own encoding: load it, set the
    // five keys, save.
    IniText ini;
    const QFileInfo existing(m_iniFile);
    if (existing.exists() && !existing.isDir()) {
        QString reason;
        if (!loadIni(m_iniFile, ini, reason))
            throw Exception(QStringLiteral("Cannot read the settings file %1: %2").arg(shownPath, reason));
    }

    ini.setValue(kSection, kLastVictory, QString::number(m_lastVictory));
    ini.setValue(kSection, kMidiDevice, m_midiLine);
    ini.setValue(kSection, kWavDevice, m_wavLine);
    ini.setValue(kSection, kNick, m_nick);
    ini.setValue(kSection, kEmail, m_email);
    if (m_collectionUsed) {
        ini.setValue(kCollectionSection, kCollectionFile, m_collectionFile);
        ini.setValue(kCollectionSection, kCollectionLevel, QString::number(m_collectionLevel));
    }
    const QByteArray text = ini.toBytes();

    // The new contents go to a temporary file beside app.ini that then replaces it in one step, so
    // a crash or a full disk never leaves a half-written settings file.
    QSaveFile file(m_iniFile);
    if (!file.open(QIODevice::WriteOnly)) throw Exception(failure.arg(shownPath, file.errorString()));
    if (file.write(text) != text.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Exception(failure.arg(shownPath, reason));
    }
    if (!file.commit()) throw Exception(failure.arg(shownPath, file.errorString()));
}
