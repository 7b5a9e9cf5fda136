// SubmissionClient: one submission of a finished level's movements, made with Qt Network.
#pragma once

#include "sharing/SubmitProtocol.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class TemporaryMovementFile;

// What a submission sends: the finished level, its move count (both as sent, at least 3 and 6
// digits), the player and the recording's bytes.
struct Submission {
    QString levelText;
    QString movesText;
    QString nick;
    QString email;
    QByteArray movements;
};

// Where a submission goes and how long it waits for the server.
struct SubmitSettings {
    QString endpoint = QString::fromLatin1(kBuiltInSubmitUrl);
    // Each request gives up after this long without sending or receiving anything.
    int timeoutMs = 30000;
};

// Posts the submission form, reads the reply and, when the server accepts, uploads the movements
// to the address the reply names. Everything runs on the thread the client lives on, driven by
// Qt Network's own signals; nothing ever waits. The client keeps copies of everything it sends,
// so the dialogs and the recording may go away while it runs.
class SubmissionClient : public QObject {
    Q_OBJECT
  public:
    // Only the largest part of a reply that is read; the rest is not wanted.
    static constexpr qint64 kMaxReplyBytes = qint64(1) << 20;

    // Copies the submission; the temporary movement file goes into tempDir (ending in "/"). Sends
    // nothing until start().
    SubmissionClient(const Submission& submission, const QString& tempDir, const SubmitSettings& settings,
                     QObject* parent = nullptr);
    // Aborts whatever is still in flight, without a result.
    ~SubmissionClient() override;

    // Sends the form. An address that cannot be used ends the submission before this returns.
    void start();

    // The outcome: empty until the submission has ended, then the server's text, "No Results" or a
    // numbered failure text. While the upload runs it stays empty: the server's thanks count only
    // once the movements have arrived.
    const QString& resultText() const { return m_resultText; }
    bool isFinished() const { return m_finished; }

    // The one who started the submission lets it go: the application keeps it until it has
    // finished on its own, so the server still gets it, and it is freed then.
    void release();

    // Gives up whatever is in flight at once, as when the game quits: the submission ends with
    // the failure "The game was closed before the server answered."
    void abandon();

  signals:
    // The submission has ended with resultText.
    void finished(const QString& resultText);

  private:
    enum class Stage { Ready, Form, Upload, Done };

    void watch(QNetworkReply* reply);
    void readSome();
    void replyFinished();
    // The reason a finished reply failed; empty when it did not.
    QString failureOf(QNetworkReply& reply) const;
    void formAnswered(const QByteArray& reply);
    void upload(const QString& address);
    void finish(const QString& resultText);

    const Submission m_submission;
    const QString m_tempDir;
    const SubmitSettings m_settings;

    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<TemporaryMovementFile> m_movementFile;
    QByteArray m_body;
    bool m_capped = false;
    bool m_abandoned = false;
    bool m_released = false;
    bool m_finished = false;
    Stage m_stage = Stage::Ready;
    // The server's text from the accepting reply, held back until the upload has succeeded.
    QString m_acceptedText;
    QString m_resultText;
};
