// readRegularFile(): the type and size checks and the bounded read.
#include "shell/RegularFile.h"

#include "shell/Exception.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Exception openError(const QString& path, const QString& reason) {
    return Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

QString kindReason(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("It is a folder, not a file.");
    if (S_ISFIFO(mode)) return QStringLiteral("It is a pipe, not a file.");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("It is a device, not a file.");
    return QStringLiteral("It is not an ordinary file.");
}

QString tooLargeReason(qint64 maxBytes) {
    return QStringLiteral("It is larger than %1 MiB.").arg(maxBytes / (1024 * 1024));
}

} // namespace

QByteArray readRegularFile(const QString& path, qint64 maxBytes) {
    // Opening a pipe for reading normally waits until a writer comes, which may be never; without
    // blocking the open returns at once and the type check below refuses the pipe. For an
    // ordinary file the flag changes nothing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw openError(path, QString::fromLocal8Bit(std::strerror(errno)));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw openError(path, file.errorString());
    }
    // The type and size of what was opened, not of what the name meant a moment before.
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw openError(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(info.st_mode)) throw openError(path, kindReason(info.st_mode));
    if (info.st_size > maxBytes) throw openError(path, tooLargeReason(maxBytes));

    // The file may still grow while it is read, so the bound holds for the reading as well.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 count = file.read(chunk, sizeof chunk);
        if (count < 0)
            throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
        if (count == 0) break;
        bytes.append(chunk, static_cast<qsizetype>(count));
        if (bytes.size() > maxBytes) throw openError(path, tooLargeReason(maxBytes));
    }
    return bytes;
}
