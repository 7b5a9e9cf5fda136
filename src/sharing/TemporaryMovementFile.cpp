// The temporary movement file an upload sends, kept in a private folder and written past no link.
#include "sharing/TemporaryMovementFile.h"

#include "shell/Exception.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void fail(const QString& what, const QString& path, int error) {
    throw Exception(QStringLiteral("%1 %2: %3").arg(what, shown(path), qt_error_string(error)));
}

// Closes a descriptor when the scope ends, unless it was handed on.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int release() {
        const int kept = fd;
        fd = -1;
        return kept;
    }
};

// Opens the private folder, making it first when it is missing. Other users can write into the
// temporary directory, so the folder is opened without following a link and then checked: it must
// be a folder, and it must be ours.
int openPrivateFolder(const QString& folder) {
    // Without its final "/": a trailing slash would make the system follow a link in its place.
    QString bare = folder;
    while (bare.size() > 1 && bare.endsWith(u'/'))
        bare.chop(1);
    const QByteArray name = QFile::encodeName(bare);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        fail(QStringLiteral("Cannot create the folder"), folder, errno);

    Descriptor dir;
    dir.fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir.fd < 0) fail(QStringLiteral("Cannot open the folder"), folder, errno);

    struct stat info {};
    if (::fstat(dir.fd, &info) != 0) fail(QStringLiteral("Cannot open the folder"), folder, errno);
    if (info.st_uid != ::geteuid())
        throw Exception(QStringLiteral("The folder %1 belongs to another user.").arg(shown(folder)));
    // A folder of ours that others may look into is closed to them before anything is written.
    if ((info.st_mode & 077) != 0 && ::fchmod(dir.fd, 0700) != 0)
        fail(QStringLiteral("Cannot protect the folder"), folder, errno);
    return dir.release();
}

} // namespace

QString temporaryMovementFolder(const QString& tempDir) {
    return tempDir + QStringLiteral("cratewright-%1/").arg(::geteuid());
}

QString temporaryMovementPath(const QString& tempDir, const QString& movesText) {
    return temporaryMovementFolder(tempDir) + movesText + QStringLiteral(".cwm");
}

TemporaryMovementFile::TemporaryMovementFile(const QString& tempDir, const QString& movesText,
                                             const QByteArray& bytes)
    : m_path(temporaryMovementPath(tempDir, movesText)) {
    const QString fileName = movesText + QStringLiteral(".cwm");
    if (fileName.contains(u'/') || movesText.isEmpty())
        throw Exception(QStringLiteral("The move count %1 cannot name a file.").arg(movesText));

    Descriptor dir;
    dir.fd = openPrivateFolder(temporaryMovementFolder(tempDir));

    // The name is replaced by a new file rather than written through, so whatever stood there
    // before (a file of an earlier submission, or a link) is never followed or reused.
    const QByteArray name = QFile::encodeName(fileName);
    if (::unlinkat(dir.fd, name.constData(), 0) != 0 && errno != ENOENT)
        fail(QStringLiteral("Cannot replace the file"), m_path, errno);

    Descriptor file;
    file.fd = ::openat(dir.fd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file.fd < 0) fail(QStringLiteral("Cannot create the file"), m_path, errno);

    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(file.fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(QStringLiteral("Cannot write the file"), m_path, errno);
        }
        written += n;
    }
    m_descriptor = file.release();
}

TemporaryMovementFile::~TemporaryMovementFile() {
    if (m_descriptor >= 0) ::close(m_descriptor);
}

std::unique_ptr<QFile> TemporaryMovementFile::openForReading() const {
    const int fd = ::fcntl(m_descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) fail(QStringLiteral("Cannot open the file"), m_path, errno);
    // The copy shares the file position with the descriptor that wrote it: rewind it.
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        const int error = errno;
        ::close(fd);
        fail(QStringLiteral("Cannot open the file"), m_path, error);
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Exception(
            QStringLiteral("Cannot open the file %1: %2").arg(shown(m_path), file->errorString()));
    }
    return file;
}
