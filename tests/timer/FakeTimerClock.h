#pragma once

#include "TimerClock.h"

#include <algorithm>
#include <atomic>

// A clock the test drives. With Jump, a pause moves time straight to its
// end, so a schedule is checked tick by tick without waiting; a handler
// moves time on by what it pretends to take. With Hold, a pause lasts until
// the timer stops, so a worker stays put after its first tick.
//
// It also counts the workers pausing at the same moment.
class FakeTimerClock final : public TimerClock
{
public:
    enum class Pause { Jump, Hold };

    explicit FakeTimerClock(Pause pause) : m_pause(pause) {}

    TimePoint now() override { return TimePoint(Duration(m_now.load())); }
    void advance(Duration d) { m_now.fetch_add(d.count()); }

    void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                   TimePoint deadline, const bool& stopped) override
    {
        const int pausing = m_pausing.fetch_add(1) + 1;
        int most = m_mostPausing.load();
        while (pausing > most && !m_mostPausing.compare_exchange_weak(most, pausing)) {
        }
        m_pauseCount.fetch_add(1);
        if (m_pause == Pause::Jump) {
            const Duration::rep end = deadline.time_since_epoch().count();
            Duration::rep was = m_now.load();
            while (end > was && !m_now.compare_exchange_weak(was, end)) {
            }
        } else {
            wake.wait(lock, [&stopped] { return stopped; });
        }
        m_pausing.fetch_sub(1);
    }

    int pausing() const { return m_pausing.load(); }
    int mostPausing() const { return m_mostPausing.load(); }
    int pauseCount() const { return m_pauseCount.load(); }

private:
    const Pause m_pause;
    std::atomic<Duration::rep> m_now{0};
    std::atomic<int> m_pausing{0};
    std::atomic<int> m_mostPausing{0};
    std::atomic<int> m_pauseCount{0};
};
