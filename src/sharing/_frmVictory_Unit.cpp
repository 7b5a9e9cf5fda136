// The victory dialog T_frmVictory: the congratulation, the next level's code and the three winner actions.
#include "sharing/_frmVictory_Unit.h"

#include "recordings/MovementRecording.h"
#include "sharing/RadioGroup.h"
#include "sharing/RibbonStrip.h"
#include "sharing/SubmissionProgressDialog.h"
#include "sharing/SubmitEndpoint.h"
#include "shell/Dialogs.h"
#include "shell/Errors.h"
#include "shell/Guarded.h"
#include "shell/LogFormat.h"
#include "shell/ProgramDirectory.h"
#include "shell/Settings.h"
#include "ui/EffectLabel.h"
#include "ui/ColorScheme.h"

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

// Sizes are given in pixels rather than points, so the text keeps to the dialog's fixed pixel
// geometry.
QFont pixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Both extruded captions share font, effect, colours, x and width; only name, text and y differ.
// With lblWon at y 66 and Label1 at 104, the 34-pixel height leaves a 4-pixel gap between them.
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

void showSubmissionResult(const QString& resultText) {
    // A cancelled submission leaves an empty result, so the player sees no box at all.
    if (resultText.isEmpty()) return;
    if (const std::optional<NumberedText> numbered = splitNumberedText(resultText)) {
        // Number 0 gets a warning with O.K. only; any other number adds Help and is passed on as
        // the box's help number.
        const unsigned buttons = numbered->number != 0 ? (mbOK | mbHelp) : mbOK;
        Dialogs().MessageBox(TMsgIcon::Warning, numbered->text, buttons, numbered->number);
        return;
    }
    Dialogs().MessageBox(TMsgIcon::Information, resultText, mbOK);
}

T_frmVictory::T_frmVictory(QWidget* owner, const QString& caption, const QString& levelText,
                           const QString& movesText, const QString& nick, const QString& email,
                           const TMovementRecording& movements)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_movements(movements), m_levelText(levelText), m_movesText(movesText), m_nick(nick), m_email(email) {
    setObjectName(QStringLiteral("_frmVictory"));
    setWindowTitle(caption);
    setModal(true);
    // The layout below uses absolute positions inside this 435 by 362 area, so the size cannot
    // change.
    setFixedSize(435, 362);
    setFont(pixelFont(QStringLiteral("Tahoma"), 11, false));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    Ribbon = new RibbonStrip(this);
    Ribbon->setObjectName(QStringLiteral("Ribbon"));
    Ribbon->setGeometry(0, 0, 435, RibbonStrip::kHeight);

    cxpanBase = new QStackedWidget(this);
    cxpanBase->setObjectName(QStringLiteral("cxpanBase"));
    // The page fills the height the ribbon leaves: 362 minus the ribbon's height, starting right
    // under it.
    cxpanBase->setGeometry(0, RibbonStrip::kHeight, 435, 362 - RibbonStrip::kHeight);
    cxpanBase->setFocusPolicy(Qt::NoFocus);
    tab_Base = new QWidget(cxpanBase);
    tab_Base->setObjectName(QStringLiteral("tab_Base"));
    cxpanBase->addWidget(tab_Base);

    lblCon = new EffectLabel(QStringLiteral(" CONGRATULATION!"), tab_Base);
    lblCon->setObjectName(QStringLiteral("lblCon"));
    lblCon->setFont(pixelFont(QStringLiteral("Courier New"), 43, true));
    lblCon->setEffect(EffectLabel::Style::OutLine, 3, 90, 1);
    lblCon->setShadowColor(QColor(0, 64, 128));
    lblCon->setTextColor(QColor(0, 0, 128));
    lblCon->setBackground(QColor(187, 255, 236));
    lblCon->setGeometry(0, 0, 435, 56);

    lblWon = extrudedCaption(tab_Base, "lblWon", QStringLiteral("YOU HAVE WON"), 66);
    Label1 = extrudedCaption(tab_Base, "Label1", QStringLiteral("THIS LEVEL"), 104);

    Image = new QLabel(tab_Base);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setAccessibleName(QStringLiteral("Award"));
    Image->setFocusPolicy(Qt::NoFocus);
    // Its own background role: it would otherwise take the dialog's button face.
    Image->setBackgroundRole(QPalette::Window);
    Image->setAutoFillBackground(true);
    // The award is optional media: without its file the dialog simply shows no picture.
    const QPixmap award(programDirectory() + QStringLiteral("images/award.png"));
    Image->setPixmap(award);
    // Without the picture, a 160 by 216 box is still kept at (20, 64), so the award background
    // still fills the same area.
    Image->setGeometry(QRect(QPoint(20, 64), award.isNull() ? QSize(160, 216) : award.size()));

    lblpassword = new QLabel(QStringLiteral("Password: "), tab_Base);
    lblpassword->setObjectName(QStringLiteral("lblpassword"));
    lblpassword->setFont(pixelFont(QStringLiteral("Tahoma"), 13, true));
    lblpassword->setGeometry(16, 300, 76, 20);

    // The placeholder stays until a code is set. Mouse selection lets the player copy the code.
    lblpass = new QLabel(QStringLiteral("xxxxxxxxxx"), tab_Base);
    lblpass->setObjectName(QStringLiteral("lblpass"));
    lblpass->setFont(pixelFont(QStringLiteral("Tahoma"), 19, true));
    QPalette navy = lblpass->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblpass->setPalette(navy);
    lblpass->setGeometry(92, 296, 240, 26);
    lblpass->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The item order must match the winner-action indices that runWinnerAction switches on: share
    // 0, save 1, none 2.
    cxRG = new RadioGroup(QStringLiteral("Winner Action:"),
                          {QStringLiteral("Share My Path with Others"),
                           QStringLiteral("Save My Path On Disk"), QStringLiteral("No Action")},
                          tab_Base);
    cxRG->setObjectName(QStringLiteral("cxRG"));
    cxRG->setGeometry(199, 162, 216, 123);

    cxOK = new QPushButton(QStringLiteral("O.K."), tab_Base);
    cxOK->setObjectName(QStringLiteral("cxOK"));
    cxOK->setGeometry(340, 296, 75, 25);
    // As the default button, O.K. takes Enter anywhere in the dialog.
    cxOK->setDefault(true);
    connect(cxOK, &QPushButton::clicked, this, &T_frmVictory::okPressed);

    // The "Blue" scheme and the share preselection hold until the caller hands in its own scheme
    // and settings.
    SetColorScheme(QStringLiteral("Blue"));
    cxRG->setItemIndex(waShare);

    // Centred on the primary screen's available area. Without a screen, the dialog stays where Qt
    // puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void T_frmVictory::useSettings(Settings& settings) {
    m_settings = &settings;
    // The stored choice replaces the constructor's share preselection.
    cxRG->setItemIndex(settings.lastVictory());
}

void T_frmVictory::SetColorScheme(const QString& name) {
    // The ribbon resolves the scheme name first; the group caption then takes that scheme's
    // caption colour.
    Ribbon->setColorSchemeName(name);
    QPalette accent = cxRG->palette();
    accent.setColor(QPalette::WindowText, Ribbon->scheme().captionText);
    cxRG->setPalette(accent);
    // The items keep the ordinary text colour; only the group's caption takes the scheme's.
    for (int i = 0; i < cxRG->count(); ++i)
        cxRG->item(i)->setPalette(palette());
}

QString T_frmVictory::colorSchemeName() const {
    return Ribbon->colorSchemeName();
}

void T_frmVictory::SetAwardBackground(const QColor& color) {
    // This takes effect only because the award label fills its own Window role.
    QPalette background = Image->palette();
    background.setColor(QPalette::Window, color);
    Image->setPalette(background);
}

void T_frmVictory::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The focus is set after the base show, when the button can take it.
    cxOK->setFocus();
}

void T_frmVictory::okPressed() {
    // The winner action runs while the dialog is still up; an error of it is reported like any
    // other error of an event, and the dialog closes all the same.
    guarded(this, [this] { runWinnerAction(); });
    // The dialog is accepted even after a failed action.
    accept();
}

void T_frmVictory::runWinnerAction() {
    const int action = cxRG->itemIndex();
    // The choice is stored before the action runs, so a failing save still remembers it. Any index
    // other than share or save, No Action included, runs nothing.
    if (m_settings != nullptr) m_settings->setLastVictory(action);
    switch (action) {
    case waShare:
        shareMyPath();
        break;
    case waSave:
        saveMyPath();
        break;
    default:
        break;
    }
}

void T_frmVictory::shareMyPath() {
    // Without settings, the endpoint is read from app.ini in the program directory.
    const QString iniFile =
        m_settings != nullptr ? m_settings->iniFile() : programDirectory() + QStringLiteral("app.ini");
    // The recording's bytes are taken at this moment; later changes to the recording are not sent.
    const Submission submission{m_levelText, m_movesText, m_nick, m_email, m_movements.Bytes()};
    std::unique_ptr<SubmissionProgressDialog> progress;
    try {
        // Building the progress dialog starts the worker, so a failure here means nothing was
        // sent.
        progress = std::make_unique<SubmissionProgressDialog>(
            this, QStringLiteral("Sending My Victory Movements To Server"), submission,
            SubmitSettings{submitEndpoint(iniFile)});
    } catch (const std::exception& e) {
        Dialogs().MessageBox(TMsgIcon::Warning,
                             QStringLiteral("The solution could not be sent: ") + errorText(e), mbOK);
        return;
    }
    try {
        progress->exec();
    } catch (const std::exception& e) {
        // Whatever went wrong while the bar was up, the player hears how far the submission got.
        const QString result = progress->resultText();
        // The progress dialog is destroyed before any message box appears, so it never shows under
        // the box.
        progress.reset();
        // An empty result means the worker recorded nothing, so the exception's own text explains
        // the failure.
        if (result.isEmpty())
            Dialogs().MessageBox(TMsgIcon::Warning,
                                 QStringLiteral("The solution could not be sent: ") + errorText(e), mbOK);
        else
            showSubmissionResult(result);
        return;
    }
    // Read before the reset, because the text lives in the dialog being destroyed.
    const QString result = progress->resultText();
    progress.reset();
    showSubmissionResult(result);
}

void T_frmVictory::saveMyPath() {
    const std::optional<QString> path =
        Dialogs().SaveFileName(QStringLiteral("cratewright movements (*.cwm)"), QStringLiteral("cwm"));
    // No path means the player cancelled the file dialog; nothing is written.
    if (!path) return;
    // A failing write throws out to okPressed, which reports it through guarded.
    m_movements.SaveToFile(*path);
}
