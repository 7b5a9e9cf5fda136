// The style sheet and the replay player's script that the sharing server serves as they are.
#pragma once

#include <QByteArray>

QByteArray styleSheet();
QByteArray playerScript();
