// PlayerDetails: showing and keeping the player's nick and e-mail address.
#include "ui/PlayerDetails.h"

#include "shell/Settings.h"
#include "ui/RibbonEdits.h"

#include <QLineEdit>

namespace {
// An e-mail address as the ribbon accepts it: at least two characters before the at sign, the last
// of them a letter or digit, and at least three after it. The at sign is escaped to make it literal.
const QString kEmailExpression = QStringLiteral(
    R"([0-9_a-zA-Z]([0-9_a-zA-Z]*|[0-9_.a-zA-Z]*)[0-9a-zA-Z]+\@[0-9_a-zA-Z]+([0-9_a-zA-Z]*|[0-9_.a-zA-Z]*)[0-9_a-zA-Z]{2,})");
} // namespace

PlayerDetails::PlayerDetails(QLineEdit* nickEdit, RibbonMaskEdit* emailEdit, Settings& settings,
                             QObject* parent)
    : QObject(parent), m_nickEdit(nickEdit), m_emailEdit(emailEdit), m_settings(settings) {
    setObjectName(QStringLiteral("PlayerDetails"));
    m_nickEdit->setText(m_settings.nick());
    m_emailEdit->setValue(m_settings.email());
    connect(m_nickEdit, &QLineEdit::textEdited, this, &PlayerDetails::nickEdited);
    connect(m_emailEdit, &RibbonMaskEdit::valueEdited, this, &PlayerDetails::emailEdited);
}

QString PlayerDetails::emailExpression() {
    return kEmailExpression;
}

void PlayerDetails::nickEdited() {
    m_settings.setNick(m_nickEdit->text());
}

void PlayerDetails::emailEdited() {
    m_settings.setEmail(m_emailEdit->value());
}
