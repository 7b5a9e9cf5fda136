// The victory dialog: the congratulation, the next level's code and the three winner actions.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QStackedWidget;
class Settings;
class EffectLabel;
class MovementRecording;
class RadioGroup;
class RibbonStrip;

class VictoryDialog : public QDialog {
    Q_OBJECT
  public:
    // The winner actions in the order of the radio group.
    enum WinnerAction { ShareAction = 0, SaveAction = 1, NoAction = 2 };

    // owner is the main window, caption "Victory Dialog"; levelText and movesText are the finished
    // level and its move count as they are sent (at least 3 and 6 digits). The recording is the
    // main window's, held by reference: it must outlive the dialog, which copies what it sends.
    // The first action is preselected until useSettings hands in the settings.
    VictoryDialog(QWidget* owner, const QString& caption, const QString& levelText, const QString& movesText,
                  const QString& nick, const QString& email, const MovementRecording& movements);

    // Preselects the winner action last chosen; a stored value that names no action leaves none
    // chosen. The choice made with O.K. goes back into settings, and a share posts to the address
    // their file names. The settings must outlive the dialog.
    void useSettings(Settings& settings);

    // Paints the ribbon strip and the dialog's accents in the main window's colour scheme (an
    // unknown name gives "Blue").
    void setColorScheme(const QString& name);
    QString colorSchemeName() const;
    // The colour shown around the award picture.
    void setAwardBackground(const QColor& color);
    // The next level's code, or the text shown in its place after the last level. Without a code
    // (a level of a collection) neither the code nor its caption is shown.
    void setNextLevelCode(const QString& code);
    // Whether "Share My Path with Others" may be chosen: the sharing server knows only the game's
    // own levels. When it may not, and it was the action chosen last, no action is chosen.
    void offerSharing(bool offered);
    QString nextLevelCode() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Runs the chosen winner action and remembers the choice in the settings. Errors of the save
    // go to the caller; the share reports its own outcome to the player.
    void runWinnerAction();
    void okPressed();
    void shareMyPath();
    void saveMyPath();

    // The parts of the dialog; their object names are the ones the dialog always had.
    RibbonStrip* m_ribbon;         // "Ribbon"
    QStackedWidget* m_pages;       // "cxpanBase"
    QWidget* m_page;               // "tab_Base"
    EffectLabel* m_congratulation; // "lblCon"
    EffectLabel* m_youHaveWon;     // "lblWon"
    EffectLabel* m_thisLevel;      // "Label1"
    QLabel* m_award;               // "Image"
    QLabel* m_codeCaption;         // "lblpassword"
    QLabel* m_code;                // "lblpass"
    RadioGroup* m_actions;         // "cxRG"
    QPushButton* m_ok;             // "cxOK"

    const MovementRecording& m_movements;
    const QString m_levelText;
    const QString m_movesText;
    const QString m_nick;
    const QString m_email;
    // The settings handed in by useSettings; none until then.
    Settings* m_settings = nullptr;
};

// Tells the player how a submission ended: a numbered failure text in a warning box with its help,
// any other text in an information box; an empty text (a cancelled submission) shows nothing.
void showSubmissionResult(const QString& resultText);
