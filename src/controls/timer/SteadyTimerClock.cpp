/*
 * Real clock: steady_clock time, and a wait that ends at the deadline or once stopped is set and
 * the condition variable is notified.
 */
#include "SteadyTimerClock.h"

SteadyTimerClock::TimePoint SteadyTimerClock::now()
{
    return std::chrono::steady_clock::now();
}

void SteadyTimerClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                                 TimePoint deadline, const bool& stopped)
{
    // The predicate absorbs spurious wake-ups; the caller must hold lock, which is released during
    // the wait.
    wake.wait_until(lock, deadline, [&stopped] { return stopped; });
}
