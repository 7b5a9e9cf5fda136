// Where the submission form is posted: the built-in address, or the one app.ini names.
#include "sharing/SubmitEndpoint.h"

#include "sharing/SubmitProtocol.h"

#include "shell/IniText.h"

#include <QFile>

// Read exactly as the settings object reads the same file, in whichever encoding it was saved.
QString submitEndpoint(const QString& iniFile) {
    const QString builtIn = QString::fromLatin1(kBuiltInSubmitUrl);
    QFile file(iniFile);
    if (!file.open(QIODevice::ReadOnly)) return builtIn;
    const IniText ini = IniText::fromBytes(file.readAll());
    const QString address =
        ini.value(QStringLiteral("general"), QStringLiteral("SubmitUrl")).value_or(QString()).trimmed();
    return address.isEmpty() ? builtIn : address;
}
