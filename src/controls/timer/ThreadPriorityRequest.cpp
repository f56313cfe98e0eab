/*
 * Maps each TThreadPriority to a scheduling request for the calling thread: Idle to SCHED_IDLE,
 * Time-critical to the lowest SCHED_FIFO priority, and the graded levels to nice values set on
 * this thread alone through its thread id. When a nice value is refused, niceAtBest moves the
 * thread to the lowest nice value RLIMIT_NICE permits without going below the wanted one. The
 * outcome's text then names the refusal and the nice value in force.
 */
#include "ThreadPriorityRequest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int currentNice()
{
    // getpriority may return -1 as a real value, so errno is cleared first and checked after; a
    // failed read counts as nice 0.
    errno = 0;
    const int n = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return errno == 0 ? n : 0;
}

bool setNice(int nice)
{
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) == 0;
}

// The lowest nice value this thread may take: 20 - RLIMIT_NICE, or its
// current value when the limit allows no lower.
int lowestAllowedNice()
{
    const int now = currentNice();
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return now;
    // RLIMIT_NICE 25 gives 20 - 25 = -5; the limit is capped at 40, so the result is never below
    // -20.
    const int lowest = 20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40));
    return std::min(lowest, now);
}

ThreadPriorityOutcome refused(const char* name, int error, int runsAtNice)
{
    return {false, QStringLiteral("%1 priority refused (%2); the timer thread runs at nice %3")
                       .arg(QLatin1StringView(name), QString::fromLocal8Bit(std::strerror(error)))
                       .arg(runsAtNice)};
}

// A nice value for the thread; when the wanted one is refused, the lowest
// allowed that is not below the wanted.
ThreadPriorityOutcome niceAtBest(const char* name, int wanted, int refusal = 0)
{
    if (refusal == 0) {
        if (setNice(wanted))
            return {};
        refusal = errno;
    }
    // Wanting -10 with RLIMIT_NICE 25 and nice 0 now gives max(-10, -5) = -5.
    const int fallback = std::max(wanted, lowestAllowedNice());
    if (fallback != currentNice())
        setNice(fallback);
    // Read again after the attempt, so the text gives the nice value that actually holds.
    return refused(name, refusal, currentNice());
}

} // namespace

ThreadPriorityOutcome requestCurrentThreadPriority(TThreadPriority priority)
{
    switch (priority) {
    case TThreadPriority::Idle: {
        sched_param param{};
        const int refusal = pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
        return refusal == 0 ? ThreadPriorityOutcome{} : refused("Idle", refusal, currentNice());
    }
    case TThreadPriority::Lowest:
        return niceAtBest("Lowest", 10);
    case TThreadPriority::Lower:
        return niceAtBest("Lower", 5);
    case TThreadPriority::Normal:
        return {};
    case TThreadPriority::Higher:
        return niceAtBest("Higher", -5);
    case TThreadPriority::Highest:
        return niceAtBest("Highest", -10);
    case TThreadPriority::TimeCritical: {
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO);
        const int refusal = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        return refusal == 0 ? ThreadPriorityOutcome{} : niceAtBest("Time-critical", -20, refusal);
    }
    }
    return {};
}
