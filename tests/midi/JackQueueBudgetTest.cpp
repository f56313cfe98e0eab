/*
 * Tests JackQueueBudget, which estimates from frame times and the period how many bytes still wait
 * in a queue of fixed capacity, and takes a write only when it surely fits. Table cases give a
 * capacity and writes with their frame times and expected answers. Other tests check pending,
 * drained, clear, and reserveQuick, which goes without a fresh frame time.
 */
#include "backends/rtmidi/JackQueueBudget.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

// Frames per cycle, passed to every call.
constexpr std::uint32_t Period = 64;

// One write in a table of writes: at which frame time, how many bytes, and
// whether the budget takes it.
struct Write
{
    std::uint32_t frame;
    std::size_t size;
    bool fits;
};

struct BudgetCase
{
    const char* name;
    std::size_t capacity;
    std::vector<Write> writes;
};

void PrintTo(const BudgetCase& c, std::ostream* os)
{
    *os << c.name;
}

class JackQueueBudgetTest : public ::testing::TestWithParam<BudgetCase>
{
};

// A write made at frame f counts until f + 3 periods: in ALaterWriteDoesNotFreeAnEarlierOne, 20 at
// 0 and 10 at 2 * Period fill 30; at 3 * Period the first is out and 20 fit, at 4 * Period the 10
// and 20 still count, and at 6 * Period both are out. In AcrossTheFrameTimeWrap, 0xFFFFFFC0 is one
// period before the 32-bit wrap, so three periods later is 2 * Period.
TEST_P(JackQueueBudgetTest, TakesAWriteOnlyWhenItSurelyFits)
{
    JackQueueBudget budget(GetParam().capacity);
    int n = 0;
    for (const Write& w : GetParam().writes) {
        EXPECT_EQ(budget.reserve(w.frame, Period, w.size), w.fits) << "write " << n;
        ++n;
    }
}

// Each message costs its size and 4 bytes; capacity 30 holds three of 6.
INSTANTIATE_TEST_SUITE_P(
    Writes, JackQueueBudgetTest,
    ::testing::Values(
        BudgetCase{
            "FullWithinOneCycle", 30, {{0, 6, true}, {0, 6, true}, {0, 6, true}, {0, 6, false}}},
        BudgetCase{"AStalledServerEmptiesNothing",
                   30,
                   {{0, 6, true}, {0, 6, true}, {0, 6, true}, {0, 1, false}, {0, 1, false}}},
        BudgetCase{"OutAfterThreeCycles",
                   30,
                   {{0, 6, true},
                    {0, 6, true},
                    {0, 6, true},
                    {2 * Period, 6, false},
                    {3 * Period, 6, true},
                    {3 * Period, 6, true},
                    {3 * Period, 6, true}}},
        BudgetCase{"ALaterWriteDoesNotFreeAnEarlierOne",
                   30,
                   {{0, 16, true},
                    {2 * Period, 6, true},
                    {3 * Period, 16, true},
                    {4 * Period, 16, false},
                    {6 * Period, 16, true}}},
        BudgetCase{"TooLongForAnEmptyQueue", 30, {{0, 27, false}, {0, 26, true}}},
        BudgetCase{"AcrossTheFrameTimeWrap",
                   30,
                   {{0xFFFFFFC0u, 16, true}, {0xFFFFFFC0u, 16, false}, {2 * Period, 16, true}}}),
    [](const ::testing::TestParamInfo<BudgetCase>& info) { return info.param.name; });

TEST(JackQueueBudgetDrainTest, DrainedOnceTheLastWriteIsOut)
{
    JackQueueBudget budget;
    EXPECT_TRUE(budget.drained(0, Period)) << "nothing written";
    ASSERT_TRUE(budget.reserve(10 * Period, Period, 3));
    ASSERT_TRUE(budget.reserve(11 * Period, Period, 3));
    // Two writes of 3 + 4 = 7 bytes; at 13 * Period the one from 10 * Period is out, at 14 *
    // Period the other.
    EXPECT_EQ(budget.pending(11 * Period, Period), 14u);
    EXPECT_FALSE(budget.drained(13 * Period, Period));
    EXPECT_EQ(budget.pending(13 * Period, Period), 7u);
    EXPECT_TRUE(budget.drained(14 * Period, Period));
    ASSERT_TRUE(budget.reserve(20 * Period, Period, 3));
    budget.clear();
    // clear forgets the write at 20 * Period at once.
    EXPECT_TRUE(budget.drained(20 * Period, Period));
}

TEST(JackQueueBudgetDrainTest, SteadyTrafficNeverFillsIt)
{
    // A full console refresh (161 messages) in every cycle: what left the
    // ring three cycles ago stops counting, whatever comes after it.
    JackQueueBudget budget;
    for (std::uint32_t cycle = 0; cycle < 1000; ++cycle) {
        for (int n = 0; n < 161; ++n) {
            // The quick path first; on refusal a write with the frame time must still succeed.
            ASSERT_TRUE(budget.reserveQuick(3) || budget.reserve(cycle * Period, Period, 3))
                << "cycle " << cycle << ", message " << n;
        }
        // 161 writes of 7 per cycle; at most four cycles' worth may count at once.
        ASSERT_LE(budget.pending(cycle * Period, Period), 4u * 161 * 7);
    }
}

TEST(JackQueueBudgetDrainTest, QuickWritesAreBoundedByTheNextReading)
{
    JackQueueBudget budget;
    ASSERT_TRUE(budget.reserve(0, Period, 3));
    int quick = 0;
    while (budget.reserveQuick(3))
        ++quick;
    EXPECT_EQ(quick, JackQueueBudget::QuickRun - 1) << "the frame time is read now and then";
    // Read at 3 periods: the first write is out, the quick ones count from
    // this reading on.
    EXPECT_EQ(budget.pending(3 * Period, Period), std::size_t(quick) * 7);
    // Dated to the reading at 3 * Period, the quick writes still count at 5 * Period and are out
    // at 6 * Period.
    EXPECT_EQ(budget.pending(5 * Period, Period), std::size_t(quick) * 7);
    EXPECT_TRUE(budget.drained(6 * Period, Period));
}

TEST(JackQueueBudgetDrainTest, AQuickWriteNeverTakesTheLastRoom)
{
    JackQueueBudget budget(30);
    ASSERT_TRUE(budget.reserve(0, Period, 6));
    ASSERT_TRUE(budget.reserveQuick(6));
    ASSERT_TRUE(budget.reserveQuick(6));
    // 10 + 10 + 10 bytes have filled the capacity of 30.
    EXPECT_FALSE(budget.reserveQuick(6)) << "full: the frame time decides";
    EXPECT_FALSE(budget.reserve(0, Period, 6));
    EXPECT_TRUE(budget.reserve(3 * Period, Period, 6)) << "out of the ring meanwhile";
}

} // namespace
