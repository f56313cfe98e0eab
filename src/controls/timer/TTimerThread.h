#pragma once

#include "TThreadPriority.h"

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TThreadTimer;
class TimerClock;

// The worker of one TThreadTimer run. Its thread measures time and hands
// each tick to the thread this object lives on (the GUI thread), waiting
// until the tick has run; then it pauses Interval minus the tick's duration,
// never less than 10 ms. Created suspended; start() starts the thread.
//
// At most one tick is ever waiting to run, so ticks the GUI thread could not
// run in time are delayed, never queued. Destroying the object stops the
// thread and joins it, even while a tick is waiting for the GUI thread; a
// tick still queued then is dropped with the object.
class TTimerThread : public QObject
{
    Q_OBJECT
public:
    TTimerThread(TThreadTimer& timer, TimerClock& clock, TThreadPriority priority);
    ~TTimerThread() override;

    void start();
    // Asks the thread to end after the tick or pause it is in; does not wait.
    void requestStop();

private:
    static constexpr int MinimumPauseMs = 10;

    // The thread body.
    void run();
    // Runs on the GUI thread: one tick of the timer, then lets the thread go.
    // Invoked by name from the thread (see run()).
    Q_INVOKABLE void tick();

    TThreadTimer& m_timer;
    TimerClock& m_clock;
    const TThreadPriority m_priority;
    std::thread m_thread;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Guarded by m_mutex.
    bool m_stopRequested = false;
    bool m_tickWaiting = false; // the thread waits for a tick to run
    bool m_tickPosted = false;  // a call of tick() is queued
    // When the last tick began and ended on the GUI thread.
    std::chrono::steady_clock::time_point m_tickStart;
    std::chrono::steady_clock::time_point m_tickEnd;
};
