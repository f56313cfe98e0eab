#include "TTimerThread.h"

#include "TThreadTimer.h"
#include "ThreadPriorityRequest.h"
#include "TimerClock.h"

#include <QPointer>
#include <algorithm>
#include <chrono>

TTimerThread::TTimerThread(TThreadTimer& timer, TimerClock& clock, TThreadPriority priority)
    : m_timer(timer), m_clock(clock), m_priority(priority)
{
}

TTimerThread::~TTimerThread()
{
    requestStop();
    if (m_thread.joinable())
        m_thread.join();
}

void TTimerThread::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread(&TTimerThread::run, this);
}

void TTimerThread::requestStop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    m_wake.notify_all();
}

void TTimerThread::run()
{
    const ThreadPriorityOutcome priority = requestCurrentThreadPriority(m_priority);
    if (!priority.granted)
        m_timer.notePriorityRefused(priority.detail);

    std::unique_lock lock(m_mutex);
    while (!m_stopRequested) {
        m_tickWaiting = true;
        if (!m_tickPosted) {
            m_tickPosted = true;
            // Posted by name and under the lock: Qt builds the call event,
            // and tick() takes the lock before anything else, so the event
            // is ordered before its use for ThreadSanitizer as well.
            QMetaObject::invokeMethod(this, "tick", Qt::QueuedConnection);
        }
        m_wake.wait(lock, [this] { return !m_tickWaiting || m_stopRequested; });
        if (m_stopRequested)
            break;

        // The pause is Interval minus the tick's duration, at least 10 ms:
        // the next tick starts Interval after this one started, or 10 ms
        // after it ended when it ran past that. Both as the tick itself saw
        // them, so the hand-overs between the threads do not add to the
        // schedule.
        const auto interval = std::chrono::milliseconds(m_timer.Interval());
        const auto minimumPause = std::chrono::milliseconds(MinimumPauseMs);
        m_clock.waitUntil(lock, m_wake,
                          std::max(m_tickStart + interval, m_tickEnd + minimumPause),
                          m_stopRequested);
    }
}

void TTimerThread::tick()
{
    {
        const std::lock_guard lock(m_mutex);
        m_tickPosted = false;
        if (!m_tickWaiting || m_stopRequested)
            return;
    }
    // The handler may stop or even destroy the timer, and with it this
    // object.
    const QPointer<TTimerThread> self(this);
    const TimerClock::TimePoint start = m_clock.now();
    m_timer.runTick();
    if (!self)
        return;
    const TimerClock::TimePoint end = m_clock.now();
    {
        const std::lock_guard lock(m_mutex);
        m_tickStart = start;
        m_tickEnd = end;
        m_tickWaiting = false;
    }
    m_wake.notify_all();
}
