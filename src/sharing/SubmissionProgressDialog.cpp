// SubmissionProgressDialog: a sweeping bar and a Cancel button while a submission is sent.
#include "sharing/SubmissionProgressDialog.h"

#include "shell/Guarded.h"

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

SubmissionProgressDialog::SubmissionProgressDialog(QWidget* owner, const QString& caption,
                                                   const Submission& submission,
                                                   const SubmitSettings& settings)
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

    m_statusCaption = label(this, "Label1", QStringLiteral("Status: "), 8, 8);
    m_status = label(this, "Label2", QStringLiteral("Delivering path..."), 63, 8);
    m_progressCaption = label(this, "Label3", QStringLiteral("Progress:"), 8, 31);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("cxPB"));
    m_bar->setGeometry(60, 27, 330, 17);
    m_bar->setRange(0, 6000);
    m_bar->setTextVisible(false);

    m_cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                     QStringLiteral("&Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_cancelButton->setGeometry(315, 54, 75, 25);
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { guarded(this, [this] { cancel(); }); });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] { guarded(m_timer, [this] { tick(); }); });

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    setWindowTitle(caption);
    m_bar->setValue(0);
    QCoreApplication::processEvents();
    m_timer->start();

    // The end is bound before the submission starts, so no end can slip past it.
    m_client = new SubmissionClient(submission, temporaryDirectory(), settings, this);
    connect(m_client, &SubmissionClient::finished, this, [this] { guarded(this, [this] { cancel(); }); });
    m_client->start();
}

SubmissionProgressDialog::~SubmissionProgressDialog() {
    // A dialog that goes away with its submission still bound lets it go, so the submission still
    // reaches the server and never calls back into a dialog that no longer exists.
    if (m_client != nullptr) {
        m_client->disconnect(this);
        m_client->release();
    }
}

void SubmissionProgressDialog::tick() {
    if (m_bar->value() >= m_bar->maximum()) m_bar->setValue(0);
    m_bar->setValue(m_bar->value() + m_timer->interval());
}

void SubmissionProgressDialog::cancel() {
    if (m_client == nullptr || m_cancelling) return;
    m_cancelling = true;
    m_timer->stop();
    m_bar->setValue(m_bar->maximum());
    // Lets the full bar be painted. A second cancel or the submission's end arriving meanwhile
    // finds this run under way and does nothing; the submission stays bound until below.
    QCoreApplication::processEvents();
    m_resultText = m_client->resultText();
    // A submission that has ended is freed; one still running goes on to its end alone, so the
    // server still receives it, and is freed then. Its result is no longer anyone's concern.
    m_client->disconnect(this);
    m_client->release();
    m_client = nullptr;
    m_cancelling = false;
    done(QDialog::Rejected);
}

int SubmissionProgressDialog::exec() {
    if (m_client == nullptr) return result();
    return QDialog::exec();
}

void SubmissionProgressDialog::closeEvent(QCloseEvent* event) {
    guarded(this, [this] { cancel(); });
    // The dialog is not freed on closing: its creator destroys it after the modal run, once.
    event->accept();
}

void SubmissionProgressDialog::reject() {
    // Esc: the Cancel button's steps.
    guarded(this, [this] { cancel(); });
}

QString SubmissionProgressDialog::readEnvVar(const QString& name) {
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString SubmissionProgressDialog::temporaryDirectory() {
    const QString temp = readEnvVar(QStringLiteral("temp"));
    // Without the variable the file goes to the system's temporary folder, never to the root.
    QString dir = temp.isEmpty() ? QDir::tempPath() : QDir(temp).absolutePath();
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir;
}
