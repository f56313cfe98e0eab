/*
 * Checks the integer arithmetic behind a scrolling text control by calling static ScrollGeometry
 * functions with plain numbers, so no widget or timer is created. The speed test covers clamping
 * and the timer interval. The blockOrigin tests trace where the text block sits at each step of a
 * pass, in every direction, including non-positive step counts and half-pixel rounding. The last
 * tests cover line measures for each text style, centring and line alignment.
 */
#include "ScrollGeometry.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(ScrollGeometry, SpeedIsClampedAndTheTimerNeverRacesAhead)
{
    struct Case
    {
        int speed;
        int clamped;
        int interval;
    };
    // The rows keep clampSpeed within 1..1000: 0 and -40 become 1, and 5000 becomes 1000.
    // timerInterval follows the clamped speed but never falls below MinimumIntervalMs.
    const Case cases[] = {
        {0, 1, ScrollGeometry::MinimumIntervalMs},
        {-40, 1, ScrollGeometry::MinimumIntervalMs},
        {1, 1, ScrollGeometry::MinimumIntervalMs},
        {100, 100, 100},
        {1000, 1000, 1000},
        {5000, 1000, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollGeometry::clampSpeed(c.speed), c.clamped) << c.speed;
        EXPECT_EQ(ScrollGeometry::timerInterval(c.speed), c.interval) << c.speed;
    }
}

TEST(ScrollGeometry, ZeroOrFewerStepsCountAsOne)
{
    // Every non-positive count behaves as a one-step pass, so step 0 is the start and step 1 is
    // already the end.
    for (const int steps : {0, -1, -300}) {
        SCOPED_TRACE(steps);
        EXPECT_EQ(ScrollGeometry::effectiveSteps(steps), 1);
        // A one-step pass: from just outside the right edge to just outside
        // the left one, with no division by zero on the way.
        EXPECT_EQ(ScrollGeometry::blockOrigin(TScrollDirection::sdRightToLeft, 0, steps, 231, 11,
                                              600, 11),
                  (IntPoint{231, 0}));
        // With a 600-wide block, the end of the pass is x = -600, the block's full width past the
        // left edge.
        EXPECT_EQ(ScrollGeometry::blockOrigin(TScrollDirection::sdRightToLeft, 1, steps, 231, 11,
                                              600, 11),
                  (IntPoint{-600, 0}));
    }
    EXPECT_EQ(ScrollGeometry::effectiveSteps(300), 300);
}

TEST(ScrollGeometry, AThreeHundredStepPassCrossesTheTickerOnce)
{
    // The about box's ticker: 231 pixels wide, 300 steps, right to left.
    const int width = 231;
    const int blockWidth = 617;
    // Step 0 puts the block's left edge on the control's right edge, x = 231, so the whole pass
    // covers 231 + 617 = 848 pixels.
    int previous = ScrollGeometry::blockOrigin(TScrollDirection::sdRightToLeft, 0, 300, width, 11,
                                               blockWidth, 11)
                       .x;
    EXPECT_EQ(previous, width);
    for (int step = 1; step <= 300; ++step) {
        const int x = ScrollGeometry::blockOrigin(TScrollDirection::sdRightToLeft, step, 300, width,
                                                  11, blockWidth, 11)
                          .x;
        // (231 + 617) / 300 = 2.83 pixels a step: always 2 or 3, never back.
        EXPECT_TRUE(previous - x == 2 || previous - x == 3) << "step " << step << ": " << x;
        previous = x;
    }
    // Step 300 leaves the block exactly its own width past the left edge, so per-step rounding
    // neither shortens nor overshoots the pass.
    EXPECT_EQ(previous, -blockWidth);
}

TEST(ScrollGeometry, EachDirectionStartsAndEndsJustOutsideTheControl)
{
    // Control 231 x 11, block 100 x 9: centred on the axis it does not move
    // along, at (65, 1).
    struct Case
    {
        TScrollDirection direction;
        IntPoint start;
        IntPoint end;
    };
    // Along the axis of motion the block starts its own size outside one edge and ends just past
    // the opposite edge: -100 and 231 horizontally, -9 and 11 vertically. (231 - 100) / 2 = 65.5
    // lands on 65, so the cross-axis centring drops the half.
    const Case cases[] = {
        {TScrollDirection::sdRightToLeft, {231, 1}, {-100, 1}},
        {TScrollDirection::sdLeftToRight, {-100, 1}, {231, 1}},
        {TScrollDirection::sdTopToBottom, {65, -9}, {65, 11}},
        {TScrollDirection::sdBottomToTop, {65, 11}, {65, -9}},
        {TScrollDirection::sdStatic, {65, 1}, {65, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.direction));
        EXPECT_EQ(ScrollGeometry::blockOrigin(c.direction, 0, 40, 231, 11, 100, 9), c.start);
        EXPECT_EQ(ScrollGeometry::blockOrigin(c.direction, 40, 40, 231, 11, 100, 9), c.end);
    }
}

TEST(ScrollGeometry, HalfwayPixelsRoundToTheEvenOne)
{
    // Control 6 wide, block 4 wide, 4 steps: the block travels 10 pixels,
    // 2.5 a step.
    struct Case
    {
        TScrollDirection direction;
        int step;
        int expected;
    };
    const Case cases[] = {
        {TScrollDirection::sdRightToLeft, 1, 4},  // round(7.5) = 8, minus 4
        {TScrollDirection::sdRightToLeft, 3, -2}, // round(2.5) = 2, minus 4
        {TScrollDirection::sdLeftToRight, 1, -2}, // round(2.5) = 2, minus 4
        {TScrollDirection::sdLeftToRight, 3, 4},  // round(7.5) = 8, minus 4
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollGeometry::blockOrigin(c.direction, c.step, 4, 6, 4, 4, 4).x, c.expected)
            << int(c.direction) << " step " << c.step;
    // Vertical passes use the heights the same way: the block starts at -4, and step 1 adds
    // round(2.5) = 2, giving -2.
    EXPECT_EQ(ScrollGeometry::blockOrigin(TScrollDirection::sdTopToBottom, 1, 4, 4, 6, 4, 4).y, -2);
}

TEST(ScrollGeometry, LineMeasuresMakeRoomForTheLettering)
{
    struct Case
    {
        TTextStyle style;
        int height;
        int width;
        int offset;
    };
    // Cell 13, internal leading 2, text 50 wide, depth 3.
    const Case cases[] = {
        {TTextStyle::tsNormal, 15, 50, 0},
        {TTextStyle::tsRaised, 21, 56, 3},
        {TTextStyle::tsLowered, 21, 56, 3},
        {TTextStyle::tsShaddow, 18, 53, 0},
    };
    // From the rows, lineHeight is cell plus leading (15). Raised and lowered add twice the depth
    // (21) and shadow adds it once (18). lineWidth adds the same extra to 50, and only raised and
    // lowered shift the lettering, by the depth.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        EXPECT_EQ(ScrollGeometry::lineHeight(13, 2, c.style, 3), c.height);
        EXPECT_EQ(ScrollGeometry::lineWidth(50, c.style, 3), c.width);
        EXPECT_EQ(ScrollGeometry::letteringOffset(c.style, 3), c.offset);
    }
}

TEST(ScrollGeometry, CentringAndLinePlacement)
{
    // (200 - 101) / 2 = 49.5 and (20 - 15) / 2 = 2.5 give 49 and 2, so centring drops the half
    // rather than rounding to even.
    EXPECT_EQ(ScrollGeometry::centringOffset(200, 20, 101, 15), (IntPoint{49, 2}));
    // A block as large as the control or larger is not centred.
    EXPECT_EQ(ScrollGeometry::centringOffset(200, 20, 200, 40), (IntPoint{0, 0}));
    EXPECT_EQ(ScrollGeometry::centringOffset(200, 20, 500, 20), (IntPoint{0, 0}));

    // A 30-wide line in 100 starts at 0 when left-aligned, at 100 - 30 = 70 when right-aligned and
    // at 35 when centred. A full-width line starts at 0.
    EXPECT_EQ(ScrollGeometry::lineLeft(LineAlignment::Left, 30, 100), 0);
    EXPECT_EQ(ScrollGeometry::lineLeft(LineAlignment::Right, 30, 100), 70);
    EXPECT_EQ(ScrollGeometry::lineLeft(LineAlignment::Center, 30, 100), 35);
    EXPECT_EQ(ScrollGeometry::lineLeft(LineAlignment::Center, 100, 100), 0);
}
