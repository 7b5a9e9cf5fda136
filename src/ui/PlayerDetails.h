// PlayerDetails: the player's nick and e-mail edits, bound to the settings.
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class RibbonMaskEdit;
class Settings;

// Shows the settings' nick and e-mail address in their edits and writes every change straight back,
// so the edits and the settings always hold the same values.
class PlayerDetails : public QObject {
    Q_OBJECT
  public:
    PlayerDetails(QLineEdit* nickEdit, RibbonMaskEdit* emailEdit, Settings& settings,
                  QObject* parent = nullptr);

    // The regular expression of the addresses the e-mail edit takes. The edit does not run it:
    // EmailAddressValidator checks its structure directly, which stays fast on any length.
    static QString emailExpression();

  private:
    void nickEdited();
    void emailEdited();

    QLineEdit* m_nickEdit;
    RibbonMaskEdit* m_emailEdit;
    Settings& m_settings;
};
