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

    // The regular expression that the e-mail edit holds its text to.
    static QString emailExpression();

  private:
    void nickEdited();
    void emailEdited();

    QLineEdit* m_nickEdit;
    RibbonMaskEdit* m_emailEdit;
    Settings& m_settings;
};
