// Where the submission form is posted: the built-in address, or the one app.ini names.
#pragma once

#include <QString>

// The address of the submission form: the value of the key "SubmitUrl" in the section "general"
// of the settings file iniFile when it is there and not blank, otherwise kBuiltInSubmitUrl. The
// game never writes that key; a player who runs a server of their own puts it there. A file that
// cannot be read counts as one without the key.
QString submitEndpoint(const QString& iniFile);
