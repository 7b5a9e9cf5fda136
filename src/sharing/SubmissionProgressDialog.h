// SubmissionProgressDialog: a sweeping bar and a Cancel button while a submission is sent.
#pragma once

#include "sharing/SubmissionClient.h"

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class SubmissionProgressDialog : public QDialog {
    Q_OBJECT
  public:
    // Shows nothing yet: the creator runs the dialog modally (exec) and destroys it afterwards.
    // Creating the dialog starts the submission to the address and with the time limit settings
    // give; its end closes the dialog.
    SubmissionProgressDialog(QWidget* owner, const QString& caption, const Submission& submission,
                             const SubmitSettings& settings);
    // A submission still under way is let go: it finishes on its own.
    ~SubmissionProgressDialog() override;

    // The submission's result text as the cancel steps found it: empty when it had not ended.
    const QString& resultText() const { return m_resultText; }
    // True until the cancel steps have let the submission go.
    bool isSubmitting() const { return m_client != nullptr; }

    // The cancel steps, run by Cancel, Esc, the close box and the submission's end. Once the
    // submission is let go, and while a first run is still under way, they do nothing.
    void cancel();
    // One tick of the bar: 100, 200, ... 6000, then 100 again.
    void tick();

    // The modal run. A dialog whose cancel steps have already run (the submission ended before the
    // run began) returns at once instead of waiting for an end that has passed.
    int exec() override;

    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QTimer* timer() const { return m_timer; }

    // The value of an environment variable; empty when it is not set.
    static QString readEnvVar(const QString& name);
    // Where the temporary movement file goes, ending in "/": the folder the variable "temp" names,
    // or else the system's temporary folder.
    static QString temporaryDirectory();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    QLabel* m_statusCaption;
    QLabel* m_status;
    QLabel* m_progressCaption;
    QProgressBar* m_bar;
    QPushButton* m_cancelButton;
    QTimer* m_timer;

    // The running submission; none once the cancel steps have let it go.
    SubmissionClient* m_client = nullptr;
    QString m_resultText;
    bool m_cancelling = false;
};
