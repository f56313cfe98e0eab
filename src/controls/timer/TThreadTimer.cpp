/*
 * A timer whose ticks come from a TTimerThread worker created when enabled and destroyed when
 * disabled; each tick runs runTick, which emits OnTimer and catches anything a handler throws. The
 * clock is either an owned steady clock or one the caller supplies.
 */
#include "TThreadTimer.h"

#include "SteadyTimerClock.h"
#include "TTimerThread.h"
#include "TimerLog.h"

#include <QPointer>
#include <exception>

TThreadTimer::TThreadTimer(QObject* owner)
    : QObject(owner), m_ownClock(std::make_unique<SteadyTimerClock>()), m_clock(*m_ownClock)
{
}

// The caller's clock must outlive this timer.
TThreadTimer::TThreadTimer(TimerClock& clock, QObject* owner) : QObject(owner), m_clock(clock) {}

TThreadTimer::~TThreadTimer()
{
    // Joins the worker before anything it reads goes away.
    m_worker.reset();
}

void TThreadTimer::setEnabled(bool enabled)
{
    if (enabled == Enabled())
        return;
    if (enabled) {
        // A fresh worker for each enable, given the priority as it stands at this moment.
        m_worker = std::make_unique<TTimerThread>(*this, m_clock, m_threadPriority);
        m_worker->start();
    } else {
        // Released before it is destroyed, so a handler that stops the timer
        // from inside a tick sees it stopped at once.
        std::unique_ptr<TTimerThread> worker = std::move(m_worker);
        worker.reset();
    }
}

void TThreadTimer::setInterval(int milliseconds)
{
    // Stored atomically, so it can be set without a lock even while the timer runs.
    m_interval.store(milliseconds, std::memory_order_relaxed);
}

void TThreadTimer::runTick()
{
    // Detects a handler that deleted this timer, so no member is touched after that.
    const QPointer<TThreadTimer> self(this);
    QString failure;
    try {
        emit OnTimer(this);
        return;
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    // Only the first failure is logged; the timer keeps ticking either way.
    if (self && !m_handlerFailureSaid) {
        m_handlerFailureSaid = true;
        qCWarning(lcTimer).noquote() << "A timer tick failed (" << failure
                                     << "); the timer goes on. Later failures are not logged.";
    }
}

void TThreadTimer::notePriorityRefused(const QString& detail)
{
    // exchange returns the old flag, so only the first caller logs, even across threads.
    if (!m_priorityRefusalSaid.exchange(true))
        qCInfo(lcTimer).noquote() << detail;
}
