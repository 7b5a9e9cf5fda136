// The game's exception type.
#include "shell/Exception.h"

#include <utility>

// m_utf8 is built from m_message after the move, which works only because m_message is declared
// before it.
Exception::Exception(QString message, int helpContext)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_helpContext(helpContext) {}

QString errorText(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->message();
    // Other exceptions' what() bytes are read as local 8-bit text.
    return QString::fromLocal8Bit(e.what());
}
