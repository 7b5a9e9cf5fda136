// The sharing server's settings and how its command line sets them.
#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

struct ServerSettings {
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 8080;   // 0 takes any free port
    QString dataDirectory; // holds map/NN.map; ends with "/"
    QString database = QStringLiteral("cratewright-server.sqlite");
    int ticketLifetimeSeconds = 300;
    int submissionsPerMinute = 20; // per address; 0 for no limit
};

// The usage text of cratewright-server.
extern const char* const kServerUsage;

// Reads the command line's arguments (without the program name). defaultDataDirectory is the
// folder "data/" beside the program. Throws Exception for anything it cannot read; the text says what.
ServerSettings parseServerArguments(const QStringList& arguments, const QString& defaultDataDirectory);

// "127.0.0.1:8080", with brackets round an IPv6 address.
QString hostAndPort(const QHostAddress& address, quint16 port);
