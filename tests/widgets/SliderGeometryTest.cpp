/*
 * Checks the integer geometry of a track slider and the ThumbDrag helper that turns pointer
 * movement into value steps. roundHalfToEven is used in both directions: thumbOffset scales a
 * position in 0..max onto the pixel travel, and dragStep scales a pixel delta back into values.
 * The ThumbDrag tests replay the slider's acceptance rule inside the test. This shows that steps
 * are measured from the last accepted point, not from the previous move.
 */
#include "SliderGeometry.h"
#include "ThumbDrag.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SliderGeometry, RoundsHalfToEven)
{
    struct Case
    {
        std::int64_t num;
        std::int64_t den;
        std::int64_t expected;
    };
    // Beyond plain halves, the rows fix three more rules: a zero denominator yields 0, and a
    // negative denominator flips the sign (3 / -2 gives -2). Also, 1701 / 127 = 13.39 gives 13,
    // which is the pan-centre case below.
    const Case cases[] = {
        {1, 2, 0},  {3, 2, 2},    {5, 2, 2},   {7, 2, 4},      {-1, 2, 0},   {-3, 2, -2},
        {-5, 2, -2}, {7, 3, 2},   {8, 3, 3},   {-8, 3, -3},    {1701, 127, 13}, {1, -2, 0},
        {3, -2, -2}, {12, 0, 0},  {0, 5, 0},   {254, 100, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliderGeometry::roundHalfToEven(c.num, c.den), c.expected)
            << c.num << "/" << c.den;
}

TEST(SliderGeometry, ThumbOffsetOnTheTrack)
{
    struct Case
    {
        std::int64_t position;
        std::int64_t max;
        int travel;
        int expected;
    };
    // The offset is round(position * travel / max), with the position held in 0..max, so 200 gives
    // 27 and -5 gives 0. 63 * 27 / 127 is 1701 / 127, and a max or a travel of 0 gives 0.
    const Case cases[] = {
        {63, 127, 27, 13},  // pan centre: 13.39
        {0, 127, 27, 0},     {127, 127, 27, 27},
        {200, 127, 27, 27}, // clamped to the travel
        {-5, 127, 27, 0},    {50, 0, 27, 0}, // Max 0
        {1, 2, 27, 14},     // 13.5 -> even
        {1, 2, 25, 12},     // 12.5 -> even
        {5, 10, 0, 0},      // no room
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliderGeometry::thumbOffset(c.position, c.max, c.travel), c.expected)
            << c.position << "/" << c.max << " of " << c.travel;
}

TEST(SliderGeometry, ThumbRectangles)
{
    // The 36-wide track less the 9-wide thumb leaves the 27-pixel travel used above, so position
    // 63 puts the thumb at 13. The vertical case swaps the axes.
    EXPECT_EQ(SliderGeometry::thumbRect(SliderAxis::Horizontal, true, 36, 10, 9, 10, 63, 127),
              (IntRect{13, 0, 22, 10}));
    EXPECT_EQ(SliderGeometry::thumbRect(SliderAxis::Vertical, true, 10, 36, 10, 9, 63, 127),
              (IntRect{0, 13, 10, 22}));
    // Without a track there is nothing to show or grab.
    EXPECT_TRUE(
        SliderGeometry::thumbRect(SliderAxis::Horizontal, false, 36, 10, 9, 10, 63, 127).isEmpty());
    // A thumb without a picture has an empty rectangle too.
    EXPECT_TRUE(
        SliderGeometry::thumbRect(SliderAxis::Horizontal, true, 36, 10, 0, 0, 127, 127).isEmpty());
}

TEST(SliderGeometry, DragStepInValues)
{
    struct Case
    {
        std::int64_t delta;
        int travel;
        std::int64_t max;
        std::int64_t expected;
    };
    // The step is round(delta * max / travel): 1 * 127 / 27 = 4.7 gives 5, 3 * 127 / 300 = 1.27
    // gives 1, and 5 * 5 / 10 = 2.5 gives the even 2.
    const Case cases[] = {
        {1, 27, 127, 5},   {-1, 27, 127, -5}, {0, 27, 127, 0},
        {2, 300, 127, 0},  // 0.85 of a value: nothing yet
        {3, 300, 127, 1},  {1, 10, 5, 0},      // 0.5 truncates to 0
        {3, 10, 5, 2},     // 1.5 -> even
        {5, 10, 5, 2},     // 2.5 -> even
        {-3, 10, 5, -2},   {4, 0, 127, 0},     // no travel
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliderGeometry::dragStep(c.delta, c.travel, c.max), c.expected)
            << c.delta << " px of " << c.travel;
}

// The slider's own rule, reduced: a position is taken only inside 0..max.
TEST(ThumbDrag, SmallMovementsAddUpAndRejectedStepsAreDroppedWhole)
{
    struct Move
    {
        int x;
        int position; // after the move
    };
    struct Script
    {
        const char* what;
        int travel;
        int start;
        int pressX;
        std::vector<Move> moves;
    };
    // The loop calls moved() only for an accepted step, and steps count from that point. In the
    // second script, x 3 is 1.27 values from x 0 and is taken; x 4 is then 1 pixel from 3 and
    // gives nothing. In the third, 123 + 5 and 123 + 9 both pass 127, so x 29 is still measured
    // from 30 and gives -5.
    const Script scripts[] = {
        {"one pixel on a pan is five values", 27, 63, 17, {{18, 68}, {19, 73}, {18, 68}}},
        {"sub-value movements accumulate", 300, 50, 0, {{1, 50}, {2, 50}, {3, 51}, {4, 51}, {6, 52}}},
        {"a rejected step leaves the last point", 27, 123, 30, {{31, 123}, {32, 123}, {29, 118}}},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.what);
        ThumbDrag drag;
        drag.press(s.pressX, 5);
        drag.begin(ThumbDrag::Thumb::Minimum);
        int position = s.start;
        for (const Move& m : s.moves) {
            const std::int64_t step = drag.stepTo(m.x, 5, SliderAxis::Horizontal, s.travel, 127);
            if (step != 0) {
                const std::int64_t target = position + step;
                if (target >= 0 && target <= 127) {
                    position = int(target);
                    drag.moved(m.x, 5);
                }
            }
            EXPECT_EQ(position, m.position) << "at x " << m.x;
        }
    }
}

TEST(ThumbDrag, FollowsTheAxisOfTheSlider)
{
    ThumbDrag drag;
    drag.press(5, 5);
    // Only the delta along the given axis counts, and stepTo answers even before begin() has
    // chosen a thumb.
    EXPECT_EQ(drag.stepTo(6, 5, SliderAxis::Vertical, 27, 127), 0);
    EXPECT_EQ(drag.stepTo(5, 6, SliderAxis::Vertical, 27, 127), 5);
    EXPECT_FALSE(drag.isDragging());
    drag.begin(ThumbDrag::Thumb::Maximum);
    EXPECT_TRUE(drag.isDragging());
    drag.end();
    EXPECT_EQ(drag.thumb(), ThumbDrag::Thumb::None);
}
