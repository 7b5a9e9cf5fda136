// The temporary movement file an upload sends, kept in a private folder and written past no link.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

// The folder of ours inside the temporary directory tempDir (which ends in "/"); the user's number
// keeps the folders of several players on one machine apart.
QString temporaryMovementFolder(const QString& tempDir);
// The path of the movement file for a move count: the folder, the move text and ".cwm".
QString temporaryMovementPath(const QString& tempDir, const QString& movesText);

class TemporaryMovementFile {
  public:
    // Makes the folder when it is missing (only the current user may open it), refuses a folder
    // that is a link or belongs to someone else, replaces any file of the name with a new one and
    // writes bytes into it. Throws Exception with the reason.
    TemporaryMovementFile(const QString& tempDir, const QString& movesText, const QByteArray& bytes);
    ~TemporaryMovementFile();

    TemporaryMovementFile(const TemporaryMovementFile&) = delete;
    TemporaryMovementFile& operator=(const TemporaryMovementFile&) = delete;

    const QString& path() const { return m_path; }

    // The file just written, from its first byte, open for reading. It reads the very file this
    // object wrote, even when another submission has replaced the name since. Throws Exception.
    std::unique_ptr<QFile> openForReading() const;

  private:
    QString m_path;
    int m_descriptor = -1;
};
