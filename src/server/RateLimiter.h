// A per-address limit on requests within a sliding minute.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class RateLimiter {
  public:
    // At most perMinute requests from one address in any sixty seconds; 0 lets everything through.
    explicit RateLimiter(int perMinute) : m_perMinute(perMinute) {}

    // Counts a request from address at nowMs (milliseconds of a steady clock) and tells whether it
    // is within the limit. A refused request is not counted, so waiting always helps.
    bool allow(const QString& address, qint64 nowMs);

  private:
    static constexpr qint64 kWindowMs = 60 * 1000;

    int m_perMinute;
    QHash<QString, QList<qint64>> m_times;
    qint64 m_lastSweepMs = 0;
};
