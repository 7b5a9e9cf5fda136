// SendOnceBody: a request body that Qt Network can read through once and never rewind.
#include "sharing/SendOnceBody.h"

#include <cstring>

SendOnceBody::SendOnceBody(const QByteArray& bytes, QObject* parent) : QIODevice(parent), m_bytes(bytes) {
    // Unbuffered, so that the position is exactly what Qt Network has taken from the body.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool SendOnceBody::seek(qint64 pos) {
    if (pos < this->pos() || pos > m_bytes.size()) return false;
    return QIODevice::seek(pos);
}

qint64 SendOnceBody::readData(char* data, qint64 maxSize) {
    const qint64 count = qMin(maxSize, m_bytes.size() - pos());
    if (count <= 0) return 0;
    std::memcpy(data, m_bytes.constData() + pos(), static_cast<size_t>(count));
    return count;
}

qint64 SendOnceBody::writeData(const char*, qint64) {
    return -1;
}
