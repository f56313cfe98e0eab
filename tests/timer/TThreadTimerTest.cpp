#include "TThreadTimer.h"

#include "FakeTimerClock.h"
#include "TimerLogRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int WaitLimitMs = 20000;

bool waitFor(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, WaitLimitMs);
}

std::int64_t msSince(TimerClock::TimePoint origin, TimerClock::TimePoint t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(t - origin).count();
}

// The schedule on a clock that jumps through pauses: when each tick starts,
// counted from the first, for a given Interval and handler duration.
struct ScheduleCase
{
    const char* name;
    int interval;
    int handlerMs;
    std::vector<std::int64_t> starts;
};

class TimerSchedule : public testing::TestWithParam<ScheduleCase>
{
};

TEST_P(TimerSchedule, TicksStartIntervalApartButNeverCloserThanTenMsAfterATick)
{
    const ScheduleCase& c = GetParam();
    FakeTimerClock clock(FakeTimerClock::Pause::Jump);
    TThreadTimer timer(clock);
    timer.setInterval(c.interval);
    const TimerClock::TimePoint origin = clock.now();
    std::vector<std::int64_t> starts;
    QObject::connect(&timer, &TThreadTimer::OnTimer, [&](TThreadTimer* sender) {
        EXPECT_EQ(sender, &timer);
        starts.push_back(msSince(origin, clock.now()));
        clock.advance(std::chrono::milliseconds(c.handlerMs));
        if (starts.size() == c.starts.size())
            timer.setEnabled(false);
    });

    timer.setEnabled(true);
    ASSERT_TRUE(waitFor([&] { return !timer.Enabled(); }));
    EXPECT_EQ(starts, c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerSchedule,
    testing::Values(ScheduleCase{"Interval1Handler3ms", 1, 3, {0, 13, 26, 39, 52}},
                    ScheduleCase{"Interval100Handler3ms", 100, 3, {0, 100, 200, 300, 400}},
                    ScheduleCase{"HandlerLongerThanInterval", 100, 150, {0, 160, 320, 480}},
                    ScheduleCase{"IntervalZero", 0, 0, {0, 10, 20, 30}},
                    ScheduleCase{"NegativeInterval", -50, 2, {0, 12, 24}},
                    ScheduleCase{"IntervalJustAboveTheFloor", 12, 3, {0, 13, 26}},
                    ScheduleCase{"IntervalWellAboveTheFloor", 40, 25, {0, 40, 80}}),
    [](const testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

TEST(TThreadTimer, NewIntervalTakesEffectAtTheNextPause)
{
    FakeTimerClock clock(FakeTimerClock::Pause::Jump);
    TThreadTimer timer(clock);
    timer.setInterval(100);
    const TimerClock::TimePoint origin = clock.now();
    std::vector<std::int64_t> starts;
    QObject::connect(&timer, &TThreadTimer::OnTimer, [&] {
        starts.push_back(msSince(origin, clock.now()));
        if (starts.size() == 2)
            timer.setInterval(30);
        if (starts.size() == 4)
            timer.setEnabled(false);
    });
    timer.setEnabled(true);
    ASSERT_TRUE(waitFor([&] { return !timer.Enabled(); }));
    EXPECT_EQ(starts, (std::vector<std::int64_t>{0, 100, 130, 160}));
}

// On the real clock the gaps keep their lower bounds (a tick never starts
// earlier than its schedule); the upper bounds only catch a timer that
// stalls, not slowness.
struct RealClockCase
{
    int interval;
    std::int64_t atLeastMs;
    std::int64_t medianBelowMs;
};

class TimerOnRealClock : public testing::TestWithParam<RealClockCase>
{
};

TEST_P(TimerOnRealClock, GapsBetweenTicksWithAThreeMsHandler)
{
    const RealClockCase& c = GetParam();
    TThreadTimer timer;
    timer.setInterval(c.interval);
    timer.setThreadPriority(TThreadPriority::TimeCritical);
    std::vector<std::chrono::steady_clock::time_point> starts;
    QObject::connect(&timer, &TThreadTimer::OnTimer, [&] {
        starts.push_back(std::chrono::steady_clock::now());
        std::this_thread::sleep_for(3ms);
        if (starts.size() == 6)
            timer.setEnabled(false);
    });
    timer.setEnabled(true);
    ASSERT_TRUE(waitFor([&] { return !timer.Enabled(); }));

    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < starts.size(); ++i)
        gaps.push_back(msSince(starts[i - 1], starts[i]));
    for (std::int64_t gap : gaps)
        EXPECT_GE(gap, c.atLeastMs);
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    EXPECT_LT(gaps[gaps.size() / 2], c.medianBelowMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerOnRealClock,
                         testing::Values(RealClockCase{1, 13, 200},
                                         // A tick may start late by its hand-over to the
                                         // GUI thread and pull the next gap a little short.
                                         RealClockCase{100, 50, 400}));

// However a run ends, nothing ticks afterwards, nothing hangs, and the timer
// reads back as stopped (or is gone).
enum class Ending {
    StopFromHandler,
    DestroyFromHandler,
    StopWithTickPending,
    DestroyWithTickPending
};

class TimerEnding : public testing::TestWithParam<Ending>
{
};

TEST_P(TimerEnding, NoTickAfterTheEnd)
{
    const Ending ending = GetParam();
    auto* timer = new TThreadTimer;
    timer->setInterval(1);
    QPointer<TThreadTimer> alive(timer);
    int ticks = 0;
    QObject::connect(timer, &TThreadTimer::OnTimer, [&](TThreadTimer* sender) {
        ++ticks;
        if (ending == Ending::StopFromHandler)
            sender->setEnabled(false);
        else if (ending == Ending::DestroyFromHandler)
            delete sender;
    });
    timer->setEnabled(true);

    switch (ending) {
    case Ending::StopFromHandler:
        ASSERT_TRUE(waitFor([&] { return ticks == 1; }));
        EXPECT_FALSE(timer->Enabled());
        break;
    case Ending::DestroyFromHandler:
        ASSERT_TRUE(waitFor([&] { return ticks == 1; }));
        EXPECT_TRUE(alive.isNull());
        break;
    case Ending::StopWithTickPending:
        // The worker has handed its first tick over and waits for it.
        std::this_thread::sleep_for(30ms);
        timer->setEnabled(false);
        break;
    case Ending::DestroyWithTickPending:
        std::this_thread::sleep_for(30ms);
        delete timer;
        break;
    }
    const int ended = ticks;
    QTest::qWait(50);
    EXPECT_EQ(ticks, ended);
    delete alive.data();
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerEnding,
                         testing::Values(Ending::StopFromHandler, Ending::DestroyFromHandler,
                                         Ending::StopWithTickPending,
                                         Ending::DestroyWithTickPending));

std::size_t threadsOfThisProcess()
{
    return std::size_t(QDir(QStringLiteral("/proc/self/task"))
                           .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                           .size());
}

// A stopped timer costs nothing: its worker thread is gone, not parked.
TEST(TThreadTimer, AStoppedTimerLeavesNoThread)
{
    // A thread started and joined first, so that helper threads a runtime
    // starts with the first thread (ThreadSanitizer's) are counted as idle.
    std::thread([] {}).join();
    const std::size_t idle = threadsOfThisProcess();
    TThreadTimer timer;
    timer.setInterval(1);
    int ticks = 0;
    QObject::connect(&timer, &TThreadTimer::OnTimer, [&] { ++ticks; });
    timer.setEnabled(true);
    ASSERT_TRUE(waitFor([&] { return ticks >= 2; }));
    EXPECT_EQ(threadsOfThisProcess(), idle + 1);
    timer.setEnabled(false);
    EXPECT_EQ(threadsOfThisProcess(), idle);
}

// A start right after a stop, while the old worker still pauses, must not
// leave two workers ticking.
TEST(TThreadTimer, RestartWhileTheOldWorkerPausesLeavesOneWorker)
{
    FakeTimerClock clock(FakeTimerClock::Pause::Hold);
    TThreadTimer timer(clock);
    timer.setInterval(1);
    int ticks = 0;
    QObject::connect(&timer, &TThreadTimer::OnTimer, [&] { ++ticks; });
    for (int run = 1; run <= 20; ++run) {
        timer.setEnabled(true);
        ASSERT_TRUE(waitFor([&] { return ticks == run && clock.pausing() == 1; }));
        timer.setEnabled(false);
    }
    timer.setEnabled(true);
    ASSERT_TRUE(waitFor([&] { return clock.pausing() == 1; }));
    EXPECT_EQ(clock.mostPausing(), 1);
}

// Ticks the GUI thread could not run in time are delayed, never queued: a
// GUI thread busy for twenty intervals finds one tick waiting, not twenty.
TEST(TThreadTimer, TicksTheGuiThreadCouldNotRunCoalesce)
{
    TThreadTimer timer;
    timer.setInterval(1);
    int ticks = 0;
    QObject::connect(&timer, &TThreadTimer::OnTimer, [&] { ++ticks; });
    timer.setEnabled(true);
    std::this_thread::sleep_for(200ms);
    QCoreApplication::processEvents();
    // The next tick is at least 10 ms away; a second one is slack for a
    // preempted test thread, twenty would be a queue.
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, 2);
}

// Every start hands its first tick over at once; starts and stops while the
// GUI thread is busy leave the one tick of the worker that runs.
TEST(TThreadTimer, StartsAndStopsWhileTheGuiThreadIsBusyLeaveOneTick)
{
    FakeTimerClock clock(FakeTimerClock::Pause::Hold);
    TThreadTimer timer(clock);
    timer.setInterval(1);
    int ticks = 0;
    QObject::connect(&timer, &TThreadTimer::OnTimer, [&] { ++ticks; });
    for (int i = 0; i < 1000; ++i) {
        timer.setEnabled(true);
        timer.setEnabled(false);
    }
    timer.setEnabled(true);
    ASSERT_TRUE(waitFor([&] { return ticks >= 1 && clock.pausing() == 1; }));
    QTest::qWait(30);
    EXPECT_EQ(ticks, 1);
}

TEST(TThreadTimer, AThrowingHandlerIsCaughtSaidOnceAndTheTimerGoesOn)
{
    TimerLogRecorder log;
    FakeTimerClock clock(FakeTimerClock::Pause::Jump);
    TThreadTimer timer(clock);
    timer.setInterval(1);
    int ticks = 0;
    QObject::connect(&timer, &TThreadTimer::OnTimer, [&] {
        ++ticks;
        if (ticks == 5)
            timer.setEnabled(false);
        else if (ticks % 2 == 1)
            throw std::runtime_error("port gone");
    });
    timer.setEnabled(true);
    ASSERT_TRUE(waitFor([&] { return !timer.Enabled(); }));
    EXPECT_EQ(ticks, 5);
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("port gone"))) << lines[0].toStdString();
}

// Time-critical is asked for every run; a refusal is said once and never
// stops the timer. A system that grants it says nothing.
TEST(TThreadTimer, ARefusedPriorityIsSaidAtMostOnce)
{
    TimerLogRecorder log;
    TThreadTimer timer;
    timer.setInterval(1);
    timer.setThreadPriority(TThreadPriority::TimeCritical);
    int ticks = 0;
    QObject::connect(&timer, &TThreadTimer::OnTimer, [&] { ++ticks; });
    for (int run = 1; run <= 5; ++run) {
        timer.setEnabled(true);
        ASSERT_TRUE(waitFor([&] { return ticks >= run; }));
        timer.setEnabled(false);
    }
    EXPECT_LE(log.lines().size(), 1);
    for (const QString& line : log.lines())
        EXPECT_TRUE(line.contains(QStringLiteral("Time-critical priority refused")))
            << line.toStdString();
}

// Many quick runs at the window's settings; some are let tick, most are
// stopped at once. Under ThreadSanitizer this is the race check.
TEST(TThreadTimer, TenThousandStartsAndStops)
{
    TThreadTimer timer;
    timer.setInterval(1);
    timer.setThreadPriority(TThreadPriority::TimeCritical);
    int ticks = 0;
    QObject::connect(&timer, &TThreadTimer::OnTimer, [&] { ++ticks; });
    int letTick = 0;
    for (int i = 0; i < 10000; ++i) {
        timer.setEnabled(true);
        ASSERT_TRUE(timer.Enabled());
        if (i % 100 == 0) {
            ++letTick;
            const int before = ticks;
            ASSERT_TRUE(waitFor([&] { return ticks > before; }));
        } else if (i % 7 == 0) {
            QCoreApplication::processEvents();
        }
        timer.setEnabled(false);
        ASSERT_FALSE(timer.Enabled());
    }
    const int ended = ticks;
    QTest::qWait(30);
    EXPECT_EQ(ticks, ended);
    EXPECT_GE(ticks, letTick);
}

} // namespace
