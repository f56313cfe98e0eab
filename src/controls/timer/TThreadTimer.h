#pragma once

#include "TThreadPriority.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class SteadyTimerClock;
class TTimerThread;
class TimerClock;

// A timer whose ticks are measured on a worker thread (TTimerThread) and run
// on the thread the timer lives on (the GUI thread), one at a time: the
// first tick at once, then every Interval ms from the start of one tick to
// the start of the next, but never less than 10 ms after a tick ends.
//
// Enabled starts and stops the worker; stopping joins it, so there is never
// more than one worker and none at all while the timer is off. A handler
// that throws is caught on the GUI thread and the timer goes on; a refused
// thread priority is said once in the log and the worker runs at the best
// priority the system allows.
class TThreadTimer : public QObject
{
    Q_OBJECT
public:
    explicit TThreadTimer(QObject* owner = nullptr);
    // Tests pass a clock of their own; it must outlive the timer.
    explicit TThreadTimer(TimerClock& clock, QObject* owner = nullptr);
    ~TThreadTimer() override;

    bool Enabled() const { return m_worker != nullptr; }
    void setEnabled(bool enabled);

    // Wanted time from the start of one tick to the start of the next; a new
    // value takes effect at the worker's next pause.
    int Interval() const { return m_interval.load(std::memory_order_relaxed); }
    void setInterval(int milliseconds);

    // For workers started later.
    TThreadPriority ThreadPriority() const { return m_threadPriority; }
    void setThreadPriority(TThreadPriority priority) { m_threadPriority = priority; }

signals:
    // Once per tick, on the timer's thread.
    void OnTimer(TThreadTimer* sender);

private:
    friend class TTimerThread;

    // GUI thread: raises OnTimer, catching whatever the handler throws.
    void runTick();
    // Worker thread: logs the first refusal only.
    void notePriorityRefused(const QString& detail);

    std::unique_ptr<SteadyTimerClock> m_ownClock;
    TimerClock& m_clock;
    std::atomic<int> m_interval{0};
    TThreadPriority m_threadPriority = TThreadPriority::Normal;
    std::unique_ptr<TTimerThread> m_worker;
    std::atomic<bool> m_priorityRefusalSaid{false};
    bool m_handlerFailureSaid = false;
};
