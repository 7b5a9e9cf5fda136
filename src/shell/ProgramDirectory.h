// The folder of the running program, where app.ini, the exception logs and the game's media live.
#pragma once

#include <QString>

// The directory of the program file with a trailing "/". Works before any application object
// exists.
QString programDirectory();

// dir with a trailing "/" added when it has none.
QString withTrailingSlash(const QString& dir);
