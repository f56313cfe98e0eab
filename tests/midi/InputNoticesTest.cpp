/*
 * Tests InputNotices, which takes counts of data and overflow notices and gives them back as
 * (kind, count) pairs in order. The tests flatten what comes out to one letter per notice and
 * compare it with what went in: in a single thread, with fewer places than changes of kind, and
 * with one thread adding while another takes.
 */
#include "InputNotices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using Kind = InputNotices::Kind;

// Everything taken so far, one letter per notice: d (data), o (overflow).
std::string takeAll(InputNotices& notices)
{
    std::string seen;
    Kind kind;
    int count = 0;
    // take gives false once nothing is left; each pair adds `count` letters of its kind.
    while (notices.take(kind, count))
        seen.append(std::size_t(count), kind == Kind::Data ? 'd' : 'o');
    return seen;
}

TEST(InputNotices, RunsComeOutInTheOrderTheyWentIn)
{
    InputNotices notices(8);
    const struct
    {
        Kind kind;
        int count;
    } adds[] = {{Kind::Data, 2}, {Kind::Data, 1}, {Kind::Overflow, 1}, {Kind::Data, 1},
                {Kind::Overflow, 3}, {Kind::Overflow, 0}, {Kind::Data, 2}};
    for (const auto& a : adds)
        notices.add(a.kind, a.count);
    // Data 2 and 1 give ddd, then o, d and ooo; the overflow of 0 adds no letter, and the last
    // Data 2 gives dd.
    EXPECT_EQ(takeAll(notices), "dddodooodd");
    EXPECT_EQ(takeAll(notices), "") << "taken once";

    // The latest run goes on growing after it was taken.
    notices.add(Kind::Data, 1);
    EXPECT_EQ(takeAll(notices), "d");
    notices.add(Kind::Data, 1);
    notices.add(Kind::Overflow, 1);
    EXPECT_EQ(takeAll(notices), "do");
}

TEST(InputNotices, MoreChangesThanPlacesKeepEveryNotice)
{
    InputNotices notices(2);
    for (int i = 0; i < 5; ++i) {
        notices.add(Kind::Data, 1);
        notices.add(Kind::Overflow, 2);
    }
    const std::string seen = takeAll(notices);
    // Room for two runs: only the first d and oo are checked in place, and for the rest only the
    // totals, 5 and 10.
    EXPECT_EQ(seen.substr(0, 3), "doo") << "the runs that found a place, in order";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 'd'), 5);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 'o'), 10);
}

// One thread adds while another takes, as the MIDI stack and the GUI thread
// do: what comes out is what went in, in order.
TEST(InputNotices, AnAddingAndATakingThreadAgreeOnTheOrder)
{
    constexpr int Adds = 20000;
    InputNotices notices(Adds + 1);
    std::string sent;
    sent.reserve(Adds * 2);
    unsigned pattern = 12345;
    std::vector<std::pair<Kind, int>> plan;
    for (int i = 0; i < Adds; ++i) {
        // A fixed linear congruential sequence makes the plan the same in each run: about a third
        // overflows, with counts of 1 or 2.
        pattern = pattern * 1103515245u + 12345u;
        const Kind kind = (pattern >> 16) % 3 == 0 ? Kind::Overflow : Kind::Data;
        const int count = 1 + int((pattern >> 20) % 2);
        plan.emplace_back(kind, count);
        sent.append(std::size_t(count), kind == Kind::Data ? 'd' : 'o');
    }

    std::atomic<bool> done{false};
    std::thread stack([&] {
        for (const auto& [kind, count] : plan)
            notices.add(kind, count);
        done.store(true, std::memory_order_release);
    });
    std::string seen;
    while (!done.load(std::memory_order_acquire))
        seen += takeAll(notices);
    stack.join();
    seen += takeAll(notices);
    EXPECT_EQ(seen, sent);
}

} // namespace
