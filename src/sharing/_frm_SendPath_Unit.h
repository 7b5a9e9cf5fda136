// The progress dialog T_frmSendPath: a sweeping bar and a Cancel button while the worker submits.
#pragma once

#include "sharing/_thread_SendPath_Unit.h"

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TMovementRecording;

class T_frmSendPath : public QDialog {
    Q_OBJECT
  public:
    // Shows nothing yet: the creator runs the dialog modally (exec) and destroys it afterwards.
    // Creating the dialog starts the worker, which posts to the address and waits as long as
    // settings say. Throws Exception when the worker cannot start.
    T_frmSendPath(QWidget* owner, const QString& caption, const QString& levelText, const QString& movesText,
                  const QString& nick, const QString& email, const TMovementRecording& movements,
                  const TSubmitSettings& settings);
    ~T_frmSendPath() override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QProgressBar* cxPB;
    QPushButton* btnCancel;
    QTimer* Timer;

    // The running worker; none once the cancel steps have let it go.
    TSendPath* FWorker = nullptr;
    // The worker's result text as the cancel steps found it.
    QString FResultText;

    // The cancel steps, run by Cancel, Esc, the close box and the worker's end. Once the worker is
    // let go, and while a first run is still under way, they do nothing.
    void btnCancelClick();
    // One tick of the bar: 100, 200, ... 6000, then 100 again.
    void TimerTimer();

    // The modal run. A dialog whose cancel steps have already run (the worker ended before the
    // run began) returns at once instead of waiting for an end that has passed.
    int exec() override;

    // The value of an environment variable; empty when it is not set.
    static QString ReadEnvVar(const QString& name);
    // Where the temporary movement file goes, ending in "/": the folder the variable "temp" names,
    // or else the system's temporary folder.
    static QString TemporaryDirectory();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void FormClose(QCloseEvent* event);

    bool FCancelling = false;
};
