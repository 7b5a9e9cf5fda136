// SendOnceBody: a request body that Qt Network can read through once and never rewind.
#pragma once

#include <QByteArray>
#include <QIODevice>

// Qt Network sends a request again, up to three more times, when the server closes the connection
// without answering; it rewinds the body to do so. A submission must reach the server at most
// once, so this body refuses every rewind once any of it has been read: the resend then fails at
// once with QNetworkReply::ContentReSendError, and nothing more is sent. Reading it through once
// gives the same bytes a QByteArray body would, so the request itself is unchanged.
class SendOnceBody final : public QIODevice {
    Q_OBJECT
  public:
    // Opens the body for reading.
    explicit SendOnceBody(const QByteArray& bytes, QObject* parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    // Moving forward is allowed; moving back once anything has been read is not.
    bool seek(qint64 pos) override;

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

  private:
    const QByteArray m_bytes;
};
