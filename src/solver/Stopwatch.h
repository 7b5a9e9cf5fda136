// The solver's clock: the time on the clock, or the processor time of the searching thread.
#pragma once

#include <chrono>

#include <time.h>

namespace solve {

// Seconds since the solve began, by the clock or by the processor time of this thread.
class Stopwatch {
  public:
    explicit Stopwatch(bool processorTime) : m_processorTime(processorTime), m_start(now()) {}

    double elapsed() const { return now() - m_start; }

  private:
    double now() const {
        if (!m_processorTime)
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + 1e-9 * static_cast<double>(time.tv_nsec);
    }

    bool m_processorTime;
    double m_start;
};

} // namespace solve
