// The progress dialog T_frmSendPath: a sweeping bar and a Cancel button while the worker submits.
#include "sharing/_frm_SendPath_Unit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}

} // namespace

T_frmSendPath::T_frmSendPath(QWidget* owner, const QString& caption, const QString& levelText,
                             const QString& movesText, const QString& nick, const QString& email,
                             const TMovementRecording& movements, const TSubmitSettings& settings)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("_frmSendPath"));
    setWindowTitle(QStringLiteral("_frmSendPath"));
    setModal(true);
    setFixedSize(396, 84);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    Label1 = label(this, "Label1", QStringLiteral("Status: "), 8, 8);
    Label2 = label(this, "Label2", QStringLiteral("Delivering path..."), 63, 8);
    Label3 = label(this, "Label3", QStringLiteral("Progress:"), 8, 31);

    cxPB = new QProgressBar(this);
    cxPB->setObjectName(QStringLiteral("cxPB"));
    cxPB->setGeometry(60, 27, 330, 17);
    cxPB->setRange(0, 6000);
    cxPB->setTextVisible(false);

    btnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(315, 54, 75, 25);
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &T_frmSendPath::btnCancelClick);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, &T_frmSendPath::TimerTimer);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    setWindowTitle(caption);
    cxPB->setValue(0);
    QCoreApplication::processEvents();
    Timer->start();

    // The end notification is bound inside the worker's constructor, before its thread starts.
    FWorker = new TSendPath(levelText, movesText, nick, email, TemporaryDirectory(), movements, settings,
                            [this] { btnCancelClick(); });
}

T_frmSendPath::~T_frmSendPath() {
    // A dialog that goes away with its worker still bound lets it go, so the worker never calls
    // back into a dialog that no longer exists.
    if (FWorker != nullptr) FWorker->SetOnTerminate({});
}

void T_frmSendPath::TimerTimer() {
    if (cxPB->value() >= cxPB->maximum()) cxPB->setValue(0);
    cxPB->setValue(cxPB->value() + Timer->interval());
}

void T_frmSendPath::btnCancelClick() {
    if (FWorker == nullptr || FCancelling) return;
    FCancelling = true;
    Timer->stop();
    cxPB->setValue(cxPB->maximum());
    // Lets the full bar be painted. A second cancel or the worker's end arriving meanwhile finds
    // this run under way and does nothing; the worker stays alive while it is bound.
    QCoreApplication::processEvents();
    FResultText = FWorker->ResultText();
    // Unbinding lets a worker that has ended free itself; one still running goes on to the end of
    // its submission alone, so the server still receives it, and frees itself then.
    FWorker->SetOnTerminate({});
    FWorker = nullptr;
    FCancelling = false;
    done(QDialog::Rejected);
}

int T_frmSendPath::exec() {
    if (FWorker == nullptr) return result();
    return QDialog::exec();
}

void T_frmSendPath::closeEvent(QCloseEvent* event) {
    FormClose(event);
}

void T_frmSendPath::FormClose(QCloseEvent* event) {
    btnCancelClick();
    // The dialog is not freed on closing: its creator destroys it after the modal run, once.
    event->accept();
}

void T_frmSendPath::reject() {
    // Esc: the Cancel button's steps.
    btnCancelClick();
}

QString T_frmSendPath::ReadEnvVar(const QString& name) {
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString T_frmSendPath::TemporaryDirectory() {
    const QString temp = ReadEnvVar(QStringLiteral("temp"));
    // Without the variable the file goes to the system's temporary folder, never to the root.
    QString dir = temp.isEmpty() ? QDir::tempPath() : QDir(temp).absolutePath();
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir;
}
