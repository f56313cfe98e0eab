#pragma once

#include "TimerClock.h"

// The real clock: std::chrono::steady_clock and a condition-variable pause.
class SteadyTimerClock final : public TimerClock
{
public:
    TimePoint now() override;
    void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                   TimePoint deadline, const bool& stopped) override;
};
