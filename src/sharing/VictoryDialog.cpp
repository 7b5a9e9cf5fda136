// The victory dialog VictoryDialog: the congratulation, the next level's code and the three winner actions.
#include "sharing/VictoryDialog.h"

#include "recordings/MovementRecording.h"
#include "sharing/RadioGroup.h"
#include "sharing/RibbonStrip.h"
#include "sharing/SubmissionProgressDialog.h"
#include "sharing/SubmitEndpoint.h"
#include "shell/AppPaths.h"
#include "shell/Dialogs.h"
#include "shell/Exception.h"
#include "shell/ExceptionHandler.h"
#include "shell/Guarded.h"
#include "shell/LogFormat.h"
#include "shell/ProgramDirectory.h"
#include "shell/Settings.h"
#include "ui/ColorScheme.h"
#include "ui/EffectLabel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>

#include <memory>
#include <numbers>

namespace {

// Sizes are set in pixels, in keeping with the fixed pixel geometry of every widget in the dialog.
QFont pixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Both big captions share every setting except their name, text and height on the page. The x
// position of 199 puts them to the right of the award picture, which starts at x 20.
EffectLabel* extrudedCaption(QWidget* parent, const char* name, const QString& caption, int y) {
    auto* label = new EffectLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(pixelFont(QStringLiteral("Tahoma"), 24, true));
    label->setEffect(EffectLabel::Style::Lowered, 2, 45, std::numbers::sqrt2);
    label->setShadowColor(QColor(254, 223, 205));
    label->setTextColor(QColor(234, 0, 0));
    label->setGeometry(199, y, 226, 34);
    return label;
}

} // namespace

// An empty text means the submission had not ended, so the player is told nothing. A text that
// splitNumberedText accepts shows as a warning, with Help added only when its number is not zero.
// Any other text, such as the server's thanks or "No Results", shows as information.
void showSubmissionResult(const QString& resultText) {
    if (resultText.isEmpty()) return;
    if (const std::optional<NumberedText> numbered = splitNumberedText(resultText)) {
        const unsigned buttons = numbered->number != 0 ? (OkButton | HelpButton) : OkButton;
        activeDialogs().messageBox(MessageIcon::Warning, numbered->text, buttons, numbered->number);
        return;
    }
    activeDialogs().messageBox(MessageIcon::Information, resultText, OkButton);
}

// Builds a fixed 435 by 362 layout: the ribbon along the top and one page beneath it holding
// everything else. The Blue scheme and the share action are set as defaults that setColorScheme,
// useSettings and offerSharing may replace later.
VictoryDialog::VictoryDialog(QWidget* owner, const QString& caption, const QString& levelText,
                             const QString& movesText, const QString& nick, const QString& email,
                             const MovementRecording& movements)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_movements(movements), m_levelText(levelText), m_movesText(movesText), m_nick(nick), m_email(email) {
    setObjectName(QStringLiteral("_frmVictory"));
    setWindowTitle(caption);
    setModal(true);
    setFixedSize(435, 362);
    setFont(pixelFont(QStringLiteral("Tahoma"), 11, false));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    m_ribbon = new RibbonStrip(this);
    m_ribbon->setObjectName(QStringLiteral("Ribbon"));
    m_ribbon->setGeometry(0, 0, 435, RibbonStrip::kHeight);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("cxpanBase"));
    // The page takes exactly the height the ribbon leaves.
    m_pages->setGeometry(0, RibbonStrip::kHeight, 435, 362 - RibbonStrip::kHeight);
    m_pages->setFocusPolicy(Qt::NoFocus);
    m_page = new QWidget(m_pages);
    m_page->setObjectName(QStringLiteral("tab_Base"));
    m_pages->addWidget(m_page);

    m_congratulation = new EffectLabel(QStringLiteral(" CONGRATULATION!"), m_page);
    m_congratulation->setObjectName(QStringLiteral("lblCon"));
    m_congratulation->setFont(pixelFont(QStringLiteral("Courier New"), 43, true));
    m_congratulation->setEffect(EffectLabel::Style::OutLine, 3, 90, 1);
    m_congratulation->setShadowColor(QColor(0, 64, 128));
    m_congratulation->setTextColor(QColor(0, 0, 128));
    m_congratulation->setBackground(QColor(187, 255, 236));
    m_congratulation->setGeometry(0, 0, 435, 56);

    m_youHaveWon = extrudedCaption(m_page, "lblWon", QStringLiteral("YOU HAVE WON"), 66);
    m_thisLevel = extrudedCaption(m_page, "Label1", QStringLiteral("THIS LEVEL"), 104);

    m_award = new QLabel(m_page);
    m_award->setObjectName(QStringLiteral("Image"));
    m_award->setAccessibleName(QStringLiteral("Award"));
    m_award->setFocusPolicy(Qt::NoFocus);
    // Its own background role: it would otherwise take the dialog's button face.
    m_award->setBackgroundRole(QPalette::Window);
    m_award->setAutoFillBackground(true);
    // The award is optional media: without its file the dialog simply shows no picture.
    const QPixmap award(appPaths().dataDirectory + QStringLiteral("images/award.png"));
    m_award->setPixmap(award);
    // With the picture, the label takes the picture's own size. Without it, a 160 by 216 box keeps
    // the layout, and the colour from setAwardBackground still fills that box.
    m_award->setGeometry(QRect(QPoint(20, 64), award.isNull() ? QSize(160, 216) : award.size()));

    m_codeCaption = new QLabel(QStringLiteral("Password: "), m_page);
    m_codeCaption->setObjectName(QStringLiteral("lblpassword"));
    m_codeCaption->setFont(pixelFont(QStringLiteral("Tahoma"), 13, true));
    m_codeCaption->setGeometry(16, 300, 76, 20);

    // A placeholder until setNextLevelCode.
    m_code = new QLabel(QStringLiteral("xxxxxxxxxx"), m_page);
    m_code->setObjectName(QStringLiteral("lblpass"));
    m_code->setFont(pixelFont(QStringLiteral("Tahoma"), 19, true));
    QPalette navy = m_code->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_code->setPalette(navy);
    m_code->setGeometry(92, 296, 240, 26);
    // Lets the player select the code to copy it.
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_actions = new RadioGroup(QStringLiteral("Winner Action:"),
                               {QStringLiteral("Share My Path with Others"),
                                QStringLiteral("Save My Path On Disk"), QStringLiteral("No Action")},
                               m_page);
    m_actions->setObjectName(QStringLiteral("cxRG"));
    m_actions->setGeometry(199, 162, 216, 123);

    m_ok = new QPushButton(QStringLiteral("O.K."), m_page);
    m_ok->setObjectName(QStringLiteral("cxOK"));
    m_ok->setGeometry(340, 296, 75, 25);
    // As the default button, Enter runs okPressed.
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &VictoryDialog::okPressed);

    setColorScheme(QStringLiteral("Blue"));
    m_actions->setItemIndex(ShareAction);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Keeps only a pointer, so the settings must outlive the dialog. runWinnerAction writes the chosen
// action back through it, and shareMyPath takes the settings file's name from it.
void VictoryDialog::useSettings(Settings& settings) {
    m_settings = &settings;
    m_actions->setItemIndex(settings.lastVictory());
}

void VictoryDialog::setColorScheme(const QString& name) {
    m_ribbon->setColorSchemeName(name);
    QPalette accent = m_actions->palette();
    // The group's caption takes the scheme's caption colour.
    accent.setColor(QPalette::WindowText, m_ribbon->scheme().captionText);
    m_actions->setPalette(accent);
    // The items keep the ordinary text colour; only the group's caption takes the scheme's.
    for (int i = 0; i < m_actions->count(); ++i)
        m_actions->item(i)->setPalette(palette());
}

QString VictoryDialog::colorSchemeName() const {
    return m_ribbon->colorSchemeName();
}

void VictoryDialog::setAwardBackground(const QColor& color) {
    QPalette background = m_award->palette();
    background.setColor(QPalette::Window, color);
    m_award->setPalette(background);
}

// An empty code hides both the code and its caption, so no blank "Password:" is shown.
void VictoryDialog::setNextLevelCode(const QString& code) {
    m_code->setText(code);
    m_code->setVisible(!code.isEmpty());
    m_codeCaption->setVisible(!code.isEmpty());
}

// Moves the choice only when share is the action chosen at the moment of the call. A choice made
// afterwards, for example by useSettings, is not checked here.
void VictoryDialog::offerSharing(bool offered) {
    m_actions->item(ShareAction)->setEnabled(offered);
    if (!offered && m_actions->itemIndex() == ShareAction) m_actions->setItemIndex(NoAction);
}

QString VictoryDialog::nextLevelCode() const {
    return m_code->text();
}

// The base class runs first; then focus goes to O.K. each time the dialog appears.
void VictoryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_ok->setFocus();
}

void VictoryDialog::okPressed() {
    // The winner action runs while the dialog is still up; an error of it is reported like any
    // other error of an event, and the dialog closes all the same.
    guarded(this, [this] { runWinnerAction(); });
    accept();
}

// The choice is stored before it runs, so it is remembered even when the action fails or the
// player cancels the save box.
void VictoryDialog::runWinnerAction() {
    const int action = m_actions->itemIndex();
    if (m_settings != nullptr) m_settings->setLastVictory(action);
    switch (action) {
    case ShareAction:
        shareMyPath();
        break;
    case SaveAction:
        saveMyPath();
        break;
    default:
        break;
    }
}

// The settings file is read again on every share, so a changed SubmitUrl takes effect on the next
// share.
void VictoryDialog::shareMyPath() {
    const QString iniFile = m_settings != nullptr ? m_settings->iniFile()
                                                  : appPaths().settingsDirectory + QStringLiteral("app.ini");
    // The recording's bytes are taken at this moment.
    const Submission submission{m_levelText, m_movesText, m_nick, m_email, m_movements.bytes()};
    std::unique_ptr<SubmissionProgressDialog> progress;
    try {
        progress = std::make_unique<SubmissionProgressDialog>(
            this, QStringLiteral("Sending My Victory Movements To Server"), submission,
            SubmitSettings{submitEndpoint(iniFile)});
    } catch (const std::exception& e) {
        activeDialogs().messageBox(MessageIcon::Warning,
                                   QStringLiteral("The solution could not be sent: ") + errorText(e),
                                   OkButton);
        return;
    }
    try {
        progress->exec();
    } catch (const std::exception& e) {
        // Whatever went wrong while the bar was up, the player hears how far the submission got.
        const QString result = progress->resultText();
        // The dialog is destroyed before any message box opens. Its destructor lets a still
        // running submission go on alone, and the box never appears over the progress bar.
        progress.reset();
        if (result.isEmpty())
            activeDialogs().messageBox(MessageIcon::Warning,
                                       QStringLiteral("The solution could not be sent: ") + errorText(e),
                                       OkButton);
        else
            showSubmissionResult(result);
        return;
    }
    // When the player cancelled before the end, this text is empty and showSubmissionResult shows
    // nothing.
    const QString result = progress->resultText();
    progress.reset();
    showSubmissionResult(result);
}

void VictoryDialog::saveMyPath() {
    const std::optional<QString> path =
        activeDialogs().saveFileName(QStringLiteral("cratewright movements (*.cwm)"), QStringLiteral("cwm"));
    // Cancelling the save box ends the action with nothing written and no message.
    if (!path) return;
    try {
        m_movements.saveToFile(*path);
    } catch (std::exception& e) {
        // The player must not believe the path is on disk: the box names the file and why.
        reportException(this, e);
        activeDialogs().messageBox(MessageIcon::Error, errorText(e), OkButton);
    }
}
