// A per-address limit on requests within a sliding minute.
#include "server/RateLimiter.h"

bool RateLimiter::allow(const QString& address, qint64 nowMs) {
    if (m_perMinute <= 0) return true;
    // Addresses that have been quiet for a whole window are forgotten now and then, so a stream of
    // visitors cannot make the table grow without end.
    if (nowMs - m_lastSweepMs > kWindowMs) {
        m_lastSweepMs = nowMs;
        for (auto it = m_times.begin(); it != m_times.end();) {
            if (it->isEmpty() || nowMs - it->last() >= kWindowMs)
                it = m_times.erase(it);
            else
                ++it;
        }
    }
    QList<qint64>& times = m_times[address];
    while (!times.isEmpty() && nowMs - times.first() >= kWindowMs)
        times.removeFirst();
    if (times.size() >= m_perMinute) return false;
    times.append(nowMs);
    return true;
}
