// The game's exception type.
#include "shell/Errors.h"

#include <utility>

// FUtf8 is built from FMessage after the move, which works only because FMessage is declared
// before it.
Exception::Exception(QString message, int helpContext)
    : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()), FHelpContext(helpContext) {}

QString errorText(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
    // Other exceptions' what() bytes are read as local 8-bit text.
    return QString::fromLocal8Bit(e.what());
}
