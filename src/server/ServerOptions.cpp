// The sharing server's command line: --listen, --data, --database and the limits.
#include "server/ServerOptions.h"

#include "shell/Exception.h"
#include "shell/ProgramDirectory.h"

#include <QDir>

const char* const kServerUsage =
    "usage: cratewright-server [--listen ADDR:PORT] [--data DIR] [--database FILE|postgresql://...]\n"
    "                          [--ticket-lifetime SECONDS] [--rate-limit N]\n"
    "Takes the game's solution submissions, checks them with the game's rules, stores them and\n"
    "shows the best ones as web pages.\n"
    "  --listen ADDR:PORT   where to listen; 127.0.0.1:8080 when not given, port 0 for any free port\n"
    "  --data DIR           the game's data folder with map/NN.map; by default the program's\n"
    "                       own folder when the maps lie there, else the installed game's\n"
    "  --database DATABASE  a SQLite file (cratewright-server.sqlite in the current folder by default)\n"
    "                       or postgresql://user[:password]@host[:port]/database[?host=/socket/dir]\n"
    "  --ticket-lifetime S  seconds an upload address stays usable after its submission (300)\n"
    "  --rate-limit N       submissions one address may make in a minute (20; 0 for no limit)\n";

namespace {

int positiveNumber(const QString& option, const QString& text, int minimum) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum)
        throw Exception(QStringLiteral("%1 needs a whole number from %2 on, not \"%3\".")
                            .arg(option)
                            .arg(minimum)
                            .arg(text));
    return value;
}

} // namespace

ServerSettings parseServerArguments(const QStringList& arguments, const QString& defaultDataDirectory) {
    ServerSettings settings;
    settings.dataDirectory = defaultDataDirectory;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        const auto value = [&]() -> QString {
            if (i + 1 >= arguments.size()) throw Exception(QStringLiteral("%1 needs a value.").arg(option));
            return arguments[++i];
        };
        if (option == QLatin1String("--listen")) {
            const QString text = value();
            const qsizetype colon = text.lastIndexOf(u':');
            QString host = colon < 0 ? QString() : text.left(colon);
            if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
            bool ok = false;
            const uint port = colon < 0 ? 0 : text.mid(colon + 1).toUInt(&ok);
            const QHostAddress address(host);
            if (!ok || port > 65535 || address.isNull())
                throw Exception(
                    QStringLiteral("--listen needs an address and a port such as 127.0.0.1:8080, not \"%1\".")
                        .arg(text));
            settings.address = address;
            settings.port = static_cast<quint16>(port);
        } else if (option == QLatin1String("--data")) {
            settings.dataDirectory = withTrailingSlash(QDir(value()).absolutePath());
        } else if (option == QLatin1String("--database")) {
            settings.database = value();
            if (settings.database.isEmpty())
                throw Exception(QStringLiteral("--database needs a file or an address."));
        } else if (option == QLatin1String("--ticket-lifetime")) {
            settings.ticketLifetimeSeconds = positiveNumber(option, value(), 1);
        } else if (option == QLatin1String("--rate-limit")) {
            settings.submissionsPerMinute = positiveNumber(option, value(), 0);
        } else {
            throw Exception(QStringLiteral("Unknown option \"%1\".").arg(option));
        }
    }
    return settings;
}

QString hostAndPort(const QHostAddress& address, quint16 port) {
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    return QStringLiteral("%1:%2").arg(host).arg(port);
}
