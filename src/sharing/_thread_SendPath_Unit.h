// The submission worker TSendPath: posts the form, reads the reply and uploads the movements.
#pragma once

#include "sharing/SubmitProtocol.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>

class TMovementRecording;

// Where a submission goes and how long it waits for the server.
struct TSubmitSettings {
    QString Endpoint = QString::fromLatin1(kBuiltInSubmitUrl);
    // Each request gives up after this long without sending or receiving anything.
    int TimeoutMs = 30000;
};

// One submission of a finished level's movements. The worker keeps copies of everything it sends,
// taken when it is made, and touches nothing of the window's: the dialogs and the recording may go
// away while it runs. It frees itself on the GUI thread once its thread has ended and nobody is
// bound to its end any more.
class TSendPath : public QThread {
    Q_OBJECT
  public:
    // Copies the texts and the recording's bytes, binds onTerminate (may be empty) and starts the
    // thread. onTerminate runs on the GUI thread after the submission has ended; since it is bound
    // before the thread starts, no end can slip past it. Throws Exception when the thread cannot
    // start.
    TSendPath(const QString& levelText, const QString& movesText, const QString& nick, const QString& email,
              const QString& tempDir, const TMovementRecording& movements, const TSubmitSettings& settings,
              std::function<void()> onTerminate);
    ~TSendPath() override;

    // The outcome so far: empty, the server's text, "No Results" or a numbered failure text. Safe
    // to call while the thread writes it.
    QString ResultText() const;

    // Binds the end notification anew; an empty function unbinds it. GUI thread only. A worker
    // whose thread has ended frees itself as soon as nothing is bound.
    void SetOnTerminate(std::function<void()> onTerminate);

    // The workers that exist (running, or ended and not yet freed). GUI thread only.
    static int LiveCount();
    // Makes every running worker give up its request at once and waits up to msecs for their
    // threads to end; ended workers nobody is bound to are freed. Runs when the game quits, so
    // that no worker is left talking to the network while the program tears itself down.
    static void ShutdownAll(int msecs);

  protected:
    // The thread body: the whole submission.
    void run() override;

  private:
    void Execute();
    void UploadRecording(const QString& address);
    void SetResultText(const QString& text);
    void threadEnded();

    const QString FLevelText;
    const QString FMovesText;
    const QString FNick;
    const QString FEmail;
    const QString FTempDir;
    const QByteArray FMovements;
    const TSubmitSettings FSettings;

    mutable std::mutex FResultLock;
    QString FResultText; // guarded by FResultLock

    std::atomic<bool> FAbandon{false};

    // GUI thread only.
    std::function<void()> FOnTerminate;
    bool FThreadEnded = false;
};
