// The settings object, its file app.ini, and the exception handler with its log.
#include "shell/globals_unit.h"

#include "shell/Dialogs.h"
#include "shell/Errors.h"
#include "shell/IntegerText.h"
#include "shell/LogFormat.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QObject>
#include <QSaveFile>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// The settings file is plain single-byte text: SimpleIni keeps its bytes as they are and we decode
// them ourselves, so none of its wide-character converters is needed. The packaged header keeps
// its template bodies behind SI_IMPLEMENTATION; this is the one file that uses them.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

TGlobals* Globals = nullptr;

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

QString withTrailingSlash(const QString& dir) {
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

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

// The message-box part of the handler: a numbered error text is shown to the player.
void showNumberedError(std::exception& E) {
    const std::optional<NumberedText> numbered = splitNumberedText(errorText(E));
    if (!numbered) return;

    int helpContext = numbered->number;
    if (auto* own = dynamic_cast<Exception*>(&E)) {
        if (own->HelpContext() == 0) own->SetHelpContext(numbered->number);
        helpContext = own->HelpContext();
    }
    const unsigned buttons = helpContext != 0 ? (mbOK | mbHelp) : mbOK;
    Dialogs().MessageBox(TMsgIcon::Warning, numbered->text, buttons, helpContext);
}

} // namespace

QString programDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && exe.has_parent_path())
        return withTrailingSlash(QFile::decodeName(exe.parent_path().c_str()));
    // Without /proc the program can only assume it was started from its own folder.
    return withTrailingSlash(QDir::currentPath());
}

void ownerChain(const TSender& sender, QStringList& classNames, QStringList& componentNames) {
    if (sender.IsNone()) {
        classNames << QStringLiteral("N/A");
        componentNames << QStringLiteral("N/A");
        return;
    }
    if (!sender.IsComponent()) {
        classNames << QStringLiteral("Not Component");
        componentNames << QStringLiteral("Not Component");
        return;
    }
    try {
        const QObject* application = QCoreApplication::instance();
        for (const QObject* member = sender.Object(); member != nullptr;) {
            classNames << QString::fromLatin1(member->metaObject()->className());
            componentNames << member->objectName();
            if (member == application) break;
            // Windows and other top-level objects belong to the application object.
            member = member->parent() != nullptr ? member->parent() : application;
        }
    } catch (...) {
        // The entry is still written, from what the lists hold so far.
        classNames << QStringLiteral("N/A");
        componentNames << QStringLiteral("N/A");
    }
}

TGlobals::TGlobals(const QString& programDir) {
    FProgramDir = withTrailingSlash(programDir);
    FIniFile = FProgramDir + QStringLiteral("app.ini");

    const QFileInfo ini(FIniFile);
    if (ini.exists() && !ini.isDir()) {
        LoadSettings();
    } else {
        // A first run writes the file at once, with the text values still empty.
        FLastVictory = 0;
        WriteSettings(QStringLiteral("Cannot create the settings file %1: %2"));
    }

    // The date is taken once: a run that goes on past midnight keeps the log of the day it started.
    FExceptLogFile = exceptLogFileName(FProgramDir, QDate::currentDate());
}

TGlobals::~TGlobals() {
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        try {
            printLine(errorText(e));
        } catch (...) {
            std::fputs("Cratewright: the settings could not be saved\n", stderr);
        }
    } catch (...) {
        std::fputs("Cratewright: the settings could not be saved\n", stderr);
    }
    if (Globals == this) Globals = nullptr;
}

void TGlobals::LoadSettings() {
    CSimpleIniA ini;
    configure(ini);
    QString reason;
    if (!loadIni(FIniFile, ini, reason)) {
        // An unreadable file reads like one without keys; saving it later refuses to overwrite it.
        printLine(QStringLiteral("Cannot read the settings file %1: %2")
                      .arg(QDir::toNativeSeparators(FIniFile), reason));
    }

    const char* lastVictory = ini.GetValue(kSection, kLastVictory, nullptr);
    FLastVictory = lastVictory != nullptr ? readInteger(QString::fromLocal8Bit(lastVictory)).value_or(0) : 0;
    FMidiDevice = textOr(ini, kMidiDevice, kDefaultMidiDevice);
    FWavDevice = textOr(ini, kWavDevice, kDefaultWavDevice);
    FNick = textOr(ini, kNick, kDefaultNick);
    FEmail = textOr(ini, kEmail, kDefaultEmail);
}

void TGlobals::SaveSettings() {
    WriteSettings(QStringLiteral("Cannot write the settings file %1: %2"));
}

void TGlobals::WriteSettings(const QString& failure) {
    const QString shownPath = QDir::toNativeSeparators(FIniFile);

    // The keys and sections the file already holds are kept: load it, set the five keys, save.
    CSimpleIniA ini;
    configure(ini);
    const QFileInfo existing(FIniFile);
    if (existing.exists() && !existing.isDir()) {
        QString reason;
        if (!loadIni(FIniFile, ini, reason))
            throw Exception(QStringLiteral("Cannot read the settings file %1: %2").arg(shownPath, reason));
    }

    ini.SetValue(kSection, kLastVictory, std::to_string(FLastVictory).c_str());
    ini.SetValue(kSection, kMidiDevice, iniValue(FMidiDevice).c_str());
    ini.SetValue(kSection, kWavDevice, iniValue(FWavDevice).c_str());
    ini.SetValue(kSection, kNick, iniValue(FNick).c_str());
    ini.SetValue(kSection, kEmail, iniValue(FEmail).c_str());

    std::string text;
    if (ini.Save(text) < 0) throw Exception(failure.arg(shownPath, QStringLiteral("out of memory")));

    // The new contents go to a temporary file beside app.ini that then replaces it in one step, so
    // a crash or a full disk never leaves a half-written settings file.
    QSaveFile file(FIniFile);
    if (!file.open(QIODevice::WriteOnly)) throw Exception(failure.arg(shownPath, file.errorString()));
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Exception(failure.arg(shownPath, reason));
    }
    if (!file.commit()) throw Exception(failure.arg(shownPath, file.errorString()));
}

void TGlobals::AppException(const TSender& Sender, std::exception& E, const QDateTime& now) {
    showNumberedError(E);
    LogException(Sender, E, now);
}

void TGlobals::LogException(const TSender& Sender, std::exception& E, const QDateTime& now) {
    // The handler is the last stop for errors: a log it cannot write must not raise a new one.
    try {
        QStringList classNames;
        QStringList componentNames;
        ownerChain(Sender, classNames, componentNames);

        const QLocale locale = QLocale::system();
        const QFileInfo info(FExceptLogFile);
        QByteArray bytes;
        if (!info.exists()) {
            QDir().mkpath(info.absolutePath());
            bytes += logHeader(now, locale).toLocal8Bit();
        }
        bytes += logEntry(now, locale, classNames, componentNames, errorText(E)).toLocal8Bit();

        QFile file(FExceptLogFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            printLine(QStringLiteral("Cannot open the exception log %1: %2")
                          .arg(QDir::toNativeSeparators(FExceptLogFile), file.errorString()));
            return;
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            printLine(QStringLiteral("Cannot write the exception log %1: %2")
                          .arg(QDir::toNativeSeparators(FExceptLogFile), file.errorString()));
        }
        file.close();
    } catch (...) {
        std::fputs("Cratewright: an error could not be written to the exception log\n", stderr);
    }
}

void ReportException(const TSender& Sender, std::exception& E) {
    if (Globals != nullptr)
        Globals->AppException(Sender, E);
    else
        showNumberedError(E);
}
