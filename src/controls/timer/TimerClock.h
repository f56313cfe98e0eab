#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// The worker's sense of time: a monotonic clock and a pause that a stop
// request cuts short. Tests give the timer a clock of their own so its
// schedule can be checked without waiting on real time.
class TimerClock
{
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~TimerClock() = default;

    // Called from the worker thread and from the thread that runs the ticks.
    virtual TimePoint now() = 0;
    // Blocks until `deadline`, or until `wake` is notified while `stopped`
    // is true. `lock` holds the mutex that guards `stopped`.
    virtual void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                           TimePoint deadline, const bool& stopped) = 0;
};
