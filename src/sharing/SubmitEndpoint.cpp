// Where the submission form is posted: the built-in address, or the one app.ini names.
#include "sharing/SubmitEndpoint.h"

#include "sharing/SubmitProtocol.h"

#include <QFile>

// Read exactly as the settings object reads the same file: single-byte text, no conversions.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

QString submitEndpoint(const QString& iniFile) {
    const QString builtIn = QString::fromLatin1(kBuiltInSubmitUrl);
    QFile file(iniFile);
    if (!file.open(QIODevice::ReadOnly)) return builtIn;
    const QByteArray bytes = file.readAll();

    CSimpleIniA ini;
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    if (ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) < 0) return builtIn;

    const char* value = ini.GetValue("general", "SubmitUrl", nullptr);
    const QString address = value != nullptr ? QString::fromLocal8Bit(value).trimmed() : QString();
    return address.isEmpty() ? builtIn : address;
}
