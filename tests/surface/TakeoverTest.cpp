/*
 * Checks Takeover, which decides where a control goes when a hardware controller sends a value.
 * move takes the value, the controller's top value, where the control stands and its range, and
 * returns the control's new value or nothing. A table drives the pick-up, jump and scale rules
 * through runs of values, and separate tests cover letting go after the control is moved by other
 * means and the conversions for pitch bend.
 */
#include "Takeover.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A run of controller values against a control that stays where the case
// puts it unless the takeover moves it; `expected` is where the control
// stands after each value (nothing: it did not move).
struct TakeoverCase
{
    const char* name;
    TakeoverMode mode;
    ControlRange range;
    int start;
    std::vector<int> values;
    std::vector<std::optional<int>> expected;
};

class TakeoverTableTest : public ::testing::TestWithParam<TakeoverCase>
{};

TEST_P(TakeoverTableTest, MovesAsTheRuleSays)
{
    const TakeoverCase& c = GetParam();
    Takeover t(c.mode);
    int control = c.start;
    // Each value needs an expected result; a shorter expected list would be read past its end.
    ASSERT_EQ(c.values.size(), c.expected.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        const std::optional<int> next = t.move(c.values[i], 127, control, c.range);
        EXPECT_EQ(next, c.expected[i]) << c.name << ", value #" << i << " = " << c.values[i];
        // Only a move is fed back, so the next value is judged against where the control really
        // stands.
        if (next)
            control = *next;
    }
}

constexpr ControlRange Full{0, 127};
const auto none = std::nullopt;

// In the scale rows 114 is 100 plus half of the 27 left to the top, as 64 is halfway from 1 to
// 127; going down, 63 is halfway from 126 to 0, which gives half of 100.
INSTANTIATE_TEST_SUITE_P(
    Rules, TakeoverTableTest,
    ::testing::Values(
        TakeoverCase{"pick-up crossing from below", TakeoverMode::PickUp, Full, 64,
                     {10, 40, 63, 70, 80}, {none, none, none, 70, 80}},
        TakeoverCase{"pick-up crossing from above", TakeoverMode::PickUp, Full, 64,
                     {120, 90, 65, 50, 30}, {none, none, none, 50, 30}},
        TakeoverCase{"pick-up reaching the value exactly", TakeoverMode::PickUp, Full, 64,
                     {60, 64, 66}, {none, 64, 66}},
        TakeoverCase{"pick-up never crossing stays", TakeoverMode::PickUp, Full, 64,
                     {10, 30, 20, 50}, {none, none, none, none}},
        TakeoverCase{"pick-up first value already past is not a crossing", TakeoverMode::PickUp,
                     Full, 64, {100, 110}, {none, none}},
        TakeoverCase{"pick-up in a narrowed range", TakeoverMode::PickUp, ControlRange{20, 40}, 30,
                     {0, 127}, {none, 40}},
        TakeoverCase{"jump goes at once", TakeoverMode::Jump, Full, 64, {10, 120}, {10, 120}},
        TakeoverCase{"jump maps onto the control's range", TakeoverMode::Jump,
                     ControlRange{20, 40}, 30, {0, 127, 64}, {20, 40, 30}},
        TakeoverCase{"scale up reaches the top with the controller", TakeoverMode::Scale, Full, 100,
                     {0, 64, 127}, {0, 64, 127}},
        TakeoverCase{"scale from the middle reaches the top end", TakeoverMode::Scale, Full, 100,
                     {1, 64, 127}, {none, 114, 127}},
        TakeoverCase{"scale from the middle reaches the bottom end", TakeoverMode::Scale, Full, 100,
                     {126, 63, 0}, {none, 50, 0}},
        TakeoverCase{"scale without a direction yet moves only at an end", TakeoverMode::Scale,
                     Full, 30, {127}, {127}}),
    [](const auto& info) {
        // Parameterised test names may hold only letters, digits and underscores, so the spaces
        // and hyphens in the case names become '_'.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(TakeoverTest, PickUpLetsGoWhenTheControlMovesElsewhere)
{
    Takeover t;
    ASSERT_EQ(t.move(64, 127, 64, Full), 64);
    EXPECT_EQ(t.move(70, 127, 64, Full), 70);
    t.controlMovedElsewhere(); // the mouse put it at 20
    // 72 and the 70 before it both lie above 20, so nothing crosses and pick-up does not take the
    // control yet.
    EXPECT_EQ(t.move(72, 127, 20, Full), std::nullopt);
    EXPECT_EQ(t.move(10, 127, 20, Full), 10) << "crossed 20 on the way down";
}

TEST(TakeoverTest, PitchBendUsesItsFourteenBits)
{
    // 16383 is the top of a fourteen-bit value; 8192 of 16383 scaled onto 0..127 is 63.5, which
    // the test expects as 64.
    EXPECT_EQ(Takeover::toControl(16383, 16383, Full), 127);
    EXPECT_EQ(Takeover::toControl(8192, 16383, Full), 64);
    EXPECT_EQ(Takeover::toController(127, 16383, Full), 16383);
    EXPECT_EQ(Takeover::toController(5, 127, ControlRange{5, 5}), 0) << "an empty range";
}

} // namespace
