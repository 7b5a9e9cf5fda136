// readRegularFile(): reading a whole file that must be an ordinary file of a bounded size.
#pragma once

#include <QByteArray>
#include <QString>

// Reads every byte of the file at path. Only an ordinary file of at most maxBytes bytes is read:
// a folder, a pipe or a device (also behind a link) and a larger file are refused with an
// Exception naming the file, without waiting for a pipe's writer and without reading more than
// maxBytes + 1 bytes. A file that cannot be opened or read gives an Exception with the system's
// reason.
QByteArray readRegularFile(const QString& path, qint64 maxBytes);
