/*
 * Ticks an OscillatorBank by hand over sixteen strip records. It checks when each running
 * oscillator fires, what control change it sends, and how its counter and wave phase behave as
 * intervals change and strips switch on and off. Bench owns the records and the bank, numbers
 * ticks from 1, and records each message with its tick and strip. OscillatorBank::waveValue is
 * checked on its own for the triangle shape.
 */
#include "OscillatorBank.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Sent
{
    int tick;
    int strip;
    ShortMessage message;
    // The defaulted equality lets EXPECT_EQ compare whole vectors of sends, and PrintTo shows
    // failing bytes in hex.
    friend bool operator==(const Sent&, const Sent&) = default;
};

void PrintTo(const Sent& s, std::ostream* os)
{
    *os << "{tick " << s.tick << ", strip " << s.strip << ", " << std::hex << int(s.message.status)
        << ' ' << int(s.message.data1) << ' ' << int(s.message.data2) << std::dec << '}';
}

// A bank over sixteen default records, ticked by the test.
struct Bench
{
    // Value-initialized, so every field starts at 0 except the channels set in the constructor.
    StripArray strips{};
    OscillatorBank bank;
    int ticks = 0;
    std::vector<Sent> sent;

    Bench()
    {
        for (int s = 0; s < StripCount; ++s)
            strips[std::size_t(s)].MidiChannel = s;
    }
    void run(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Incremented before the tick, so the first tick is numbered 1 and lines up with the
            // intervals it should fire on.
            ++ticks;
            // The callback stamps each message with the tick that produced it and the strip it
            // came from.
            bank.tick(strips, [this](int strip, const ShortMessage& m) {
                sent.push_back({ticks, strip, m});
            });
        }
    }
    std::vector<int> firedTicks() const
    {
        std::vector<int> t;
        for (const Sent& s : sent)
            t.push_back(s.tick);
        return t;
    }
};

// Fires when the counter reaches or passes a positive interval; an interval
// of 0 or less never fires and does not count.
struct FiringCase
{
    const char* name;
    std::int32_t interval;
    int ticks;
    std::vector<int> fired;
    // The strip's counter after the last tick.
    std::int32_t countAfter;
};

class OscillatorFiring : public testing::TestWithParam<FiringCase>
{
};

TEST_P(OscillatorFiring, FiresEveryIntervalTicks)
{
    const FiringCase& c = GetParam();
    Bench b;
    b.strips[3].OscInterval = c.interval;
    b.bank.setOn(3, true);
    b.run(c.ticks);
    EXPECT_EQ(b.firedTicks(), c.fired);
    EXPECT_EQ(b.bank.OscillatorCount(3), c.countAfter);
}

// Interval 50 over 160 ticks fires at 50, 100 and 150 and leaves the counter at 160 − 150 = 10.
// Interval 500 over 1000 ticks fires on the last tick, so its counter ends at 0.
INSTANTIATE_TEST_SUITE_P(Cases, OscillatorFiring,
                         testing::Values(FiringCase{"Fifty", 50, 160, {50, 100, 150}, 10},
                                         FiringCase{"One", 1, 4, {1, 2, 3, 4}, 0},
                                         FiringCase{"FiveHundred", 500, 1000, {500, 1000}, 0},
                                         FiringCase{"Zero", 0, 600, {}, 0},
                                         FiringCase{"Negative", -7, 20, {}, 0}),
                         [](const testing::TestParamInfo<FiringCase>& info) {
                             return std::string(info.param.name);
                         });

// An interval changed while the strip runs: the counter goes on from where
// it stood.
struct ChangeCase
{
    const char* name;
    std::int32_t before;
    int ticksBefore;
    std::int32_t after;
    std::vector<int> firedAfter;
};

class OscillatorIntervalChange : public testing::TestWithParam<ChangeCase>
{
};

TEST_P(OscillatorIntervalChange, CounterCarriesOver)
{
    const ChangeCase& c = GetParam();
    Bench b;
    b.strips[9].OscInterval = c.before;
    b.bank.setOn(9, true);
    // 30 ticks at interval 50 leave the counter at 30, with nothing sent.
    b.run(c.ticksBefore);
    b.sent.clear();
    b.strips[9].OscInterval = c.after;
    // These 60 ticks are numbered 31 through 90.
    b.run(60);
    EXPECT_EQ(b.firedTicks(), c.firedAfter);
}

// After 30 ticks the counter stands at 30. With 20, it reaches 31 ≥ 20 on tick 31 and then fires
// every 20. With 31, it reaches 31 exactly on tick 31. With 40, it counts on to 40 at tick 40.
INSTANTIATE_TEST_SUITE_P(Cases, OscillatorIntervalChange,
                         testing::Values(
                             // Below the running counter: fires on the very next tick.
                             ChangeCase{"LoweredBelowTheCounter", 50, 30, 20, {31, 51, 71}},
                             ChangeCase{"LoweredToTheCounter", 50, 30, 31, {31, 62}},
                             ChangeCase{"Raised", 50, 30, 40, {40, 80}},
                             // Zero holds the counter; a later interval finds it where it was.
                             ChangeCase{"SetToZero", 50, 30, 0, {}}),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(OscillatorBank, ZeroHoldsTheCounterUntilAnIntervalReturns)
{
    Bench b;
    b.strips[0].OscInterval = 50;
    b.bank.setOn(0, true);
    b.run(30);
    b.strips[0].OscInterval = 0;
    // During the 100 ticks at interval 0, the counter stays at 30.
    b.run(100);
    EXPECT_EQ(b.bank.OscillatorCount(0), 30);
    b.strips[0].OscInterval = 10;
    // The next tick takes the counter to 31, past 10, so it fires at once, on tick 131.
    b.run(1);
    EXPECT_EQ(b.firedTicks(), std::vector<int>{131});
}

TEST(OscillatorBank, SendsInStripOrderOnEachStripsChannelWhateverMuteAndSolo)
{
    Bench b;
    // The strips are switched on out of order, yet the messages still come out in strip order.
    for (int s : {12, 2, 7, 15}) {
        StripSettings& r = b.strips[std::size_t(s)];
        r.OscInterval = 2;
        r.OscController = s + 1;
        r.OscMin = 40;
        r.OscMax = 40;
        b.bank.setOn(s, true);
    }
    b.strips[7].Muted = 1;
    b.strips[12].Soloed = 1;
    b.strips[15].MidiChannel = 9;
    b.strips[4].OscInterval = 1; // off: never sends
    b.run(2);
    // Each status is 0xB0 plus the strip's channel, so strip 15 on channel 9 sends 0xB9; data1 is
    // the controller, s + 1.
    const std::vector<Sent> expected{{2, 2, {0xB2, 3, 40}},
                                     {2, 7, {0xB7, 8, 40}},
                                     {2, 12, {0xBC, 13, 40}},
                                     {2, 15, {0xB9, 16, 40}}};
    EXPECT_EQ(b.sent, expected);
}

TEST(OscillatorBank, EveryByteIsAWellFormedControlChange)
{
    Bench b;
    StripSettings& r = b.strips[5];
    r.OscInterval = 1;
    // Controller 300 and the range -40..900 all lie outside 0..127; channel 15 gives status 0xBF.
    r.OscController = 300;
    r.OscMin = -40;
    r.OscMax = 900;
    r.MidiChannel = 15;
    b.bank.setOn(5, true);
    b.run(32);
    ASSERT_EQ(b.sent.size(), 32u);
    for (const Sent& s : b.sent) {
        EXPECT_EQ(s.message.status, 0xBF);
        EXPECT_EQ(s.message.data1, 127);
        EXPECT_LE(s.message.data2, 127);
    }
}

// The wave: phase p = k mod 32 of the k-th message since the switch on.
struct WaveCase
{
    const char* name;
    std::int32_t min;
    std::int32_t max;
    std::vector<std::pair<int, int>> phaseValue;
};

class OscillatorWave : public testing::TestWithParam<WaveCase>
{
};

TEST_P(OscillatorWave, TriangleOverThirtyTwoMessages)
{
    const WaveCase& c = GetParam();
    // waveValue is called directly, so phases are checked without running ticks.
    for (const auto& [phase, value] : c.phaseValue)
        EXPECT_EQ(OscillatorBank::waveValue(c.min, c.max, phase), value) << "phase " << phase;
}

// Phase 0 gives min and phase 16 gives max, and each step moves (max − min)/16 with the result
// rounded. For 0..126 the step is 7.875, so phase 1 gives 8 and phase 15 gives 118.125, rounded to
// 118; phase 32 starts over. For 0..8 the step is 0.5, so phase 3 gives 1.5, rounded to 2. Limits
// outside 0..127 are used as given and only the result is clamped: -100..300 at phase 8 gives −100
// + 8 × 25 = 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, OscillatorWave,
    testing::Values(WaveCase{"ZeroTo126",
                             0,
                             126,
                             {{0, 0},
                              {1, 8},
                              {2, 16},
                              {8, 63},
                              {15, 118},
                              {16, 126},
                              {17, 118},
                              {24, 63},
                              {31, 8},
                              {32, 0},
                              {33, 8}}},
                    WaveCase{"Inverted", 126, 0, {{0, 126}, {1, 118}, {8, 63}, {16, 0}, {31, 118}}},
                    // Halves round away from zero, also on the way down.
                    WaveCase{"HalvesUp", 0, 8, {{1, 1}, {2, 1}, {3, 2}, {16, 8}, {31, 1}}},
                    WaveCase{"HalvesDown", 8, 0, {{1, 8}, {3, 7}, {16, 0}}},
                    WaveCase{"Flat", 64, 64, {{0, 64}, {9, 64}, {16, 64}, {30, 64}}},
                    WaveCase{"ZeroTo127", 0, 127, {{1, 8}, {16, 127}}},
                    WaveCase{"OutOfRangeIsClamped", -100, 300, {{0, 0}, {8, 100}, {16, 127}}}),
    [](const testing::TestParamInfo<WaveCase>& info) { return std::string(info.param.name); });

TEST(OscillatorBank, FirstMessageSendsMinTheSeventeenthMaxAndSwitchingOnStartsAgain)
{
    Bench b;
    StripSettings& r = b.strips[0];
    r.OscInterval = 1;
    r.OscMin = 0;
    r.OscMax = 126;
    b.bank.setOn(0, true);
    b.run(20);
    ASSERT_EQ(b.sent.size(), 20u);
    EXPECT_EQ(b.sent[0].message.data2, 0);
    EXPECT_EQ(b.sent[1].message.data2, 8);
    EXPECT_EQ(b.sent[2].message.data2, 16);
    EXPECT_EQ(b.sent[16].message.data2, 126);
    // Message 19 is phase 19, three steps down from 16: 126 − 3 × 7.875 = 102.375, rounded to 102.
    EXPECT_EQ(b.sent[19].message.data2, 102);

    b.bank.setOn(0, false);
    // Switching off and on again starts the wave over at phase 0.
    b.bank.setOn(0, true);
    b.sent.clear();
    b.run(1);
    ASSERT_EQ(b.sent.size(), 1u);
    EXPECT_EQ(b.sent[0].message.data2, 0);
}

TEST(OscillatorBank, SwitchingKeepsTheCounterAndStopsCounting)
{
    Bench b;
    b.strips[6].OscInterval = 10;
    b.bank.setOn(6, true);
    b.run(7);
    b.bank.setOn(6, false);
    // The 50 ticks while the strip is off leave the counter at 7.
    b.run(50);
    EXPECT_EQ(b.bank.OscillatorCount(6), 7);
    b.bank.setOn(6, true);
    // 7 + 3 = 10 counted ticks reach the interval on overall tick 7 + 50 + 3 = 60.
    b.run(3);
    EXPECT_EQ(b.firedTicks(), std::vector<int>{60});
}

TEST(OscillatorBank, AnyOnFollowsTheLastStripSwitchedOff)
{
    OscillatorBank bank;
    EXPECT_FALSE(bank.anyOn());
    bank.setOn(7, true);
    bank.setOn(4, true);
    bank.setOn(4, false);
    EXPECT_TRUE(bank.anyOn());
    bank.setOn(7, false);
    EXPECT_FALSE(bank.anyOn());
    // setOn ignores indices outside 0..15, and those indices read as off.
    bank.setOn(-1, true);
    bank.setOn(16, true);
    EXPECT_FALSE(bank.anyOn());
    EXPECT_FALSE(bank.OscillatorOn(16));
}

} // namespace
