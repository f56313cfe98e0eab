/*
 * Tests the angle math of a 19-pixel knob. A pointer position becomes an angle within -45..225
 * degrees, an angle becomes a value in a range, and an angle becomes the end pixel of the pointer
 * line. The minimum stop is at 225 degrees and the maximum at -45, a 270-degree sweep through 90
 * at noon. Values set from code must land on the same dial as pointer readings.
 */
#include "KnobGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
struct PointerCase
{
    const char* what;
    int x;
    int y;
    int value;
    IntPoint end;
};

// A 19 x 19 knob, centre (9, 9), radius 9, range 0..126.
const PointerCase PointerCases[] = {
    {"straight up", 9, 2, 63, {9, 0}},
    {"straight right", 17, 9, 105, {18, 9}},
    {"straight left", 1, 9, 21, {0, 9}},
    {"straight down snaps to the minimum stop", 9, 17, 0, {2, 16}},
    {"lower left diagonal is the minimum stop", 0, 18, 0, {2, 16}},
    {"just above the minimum stop", 0, 17, 1, {2, 14}},
    {"about 300 degrees snaps to the maximum stop", 14, 18, 126, {15, 15}},
    {"lower right diagonal is the maximum stop", 18, 18, 126, {15, 15}},
    {"far outside the knob still gives the direction", 9, -500, 63, {9, 0}},
};
} // namespace

TEST(KnobGeometry, CentreAndRadiusOfTheNineteenPixelKnob)
{
    const KnobGeometry g;
    EXPECT_EQ(g.centreX(), 9.0);
    EXPECT_EQ(g.centreY(), 9.0);
    EXPECT_EQ(g.radius(), 9.0);
    EXPECT_EQ(g.centrePoint(), (IntPoint{9, 9}));
}

TEST(KnobGeometry, PointerDirectionGivesValueAndEndPoint)
{
    const KnobGeometry g;
    for (const PointerCase& c : PointerCases) {
        SCOPED_TRACE(c.what);
        const auto reading = g.fromPointer(c.x, c.y);
        ASSERT_TRUE(reading.has_value());
        // Every reading, even one that snapped, lies within the sweep.
        EXPECT_GE(reading->angle, -45.0);
        EXPECT_LE(reading->angle, 225.0);
        EXPECT_EQ(KnobGeometry::valueAt(reading->angle, 0, 126), c.value);
        EXPECT_EQ(g.endPoint(*reading), c.end);
    }
}

TEST(KnobGeometry, PointerExactlyAtTheCentreHasNoDirection)
{
    // At the exact centre no angle exists; one pixel above it already has one.
    EXPECT_FALSE(KnobGeometry().fromPointer(9, 9).has_value());
    EXPECT_TRUE(KnobGeometry().fromPointer(9, 8).has_value());
}

TEST(KnobGeometry, StopsGiveExactlyMinAndMaxAndNoonHalfTheRange)
{
    struct Range
    {
        int min;
        int max;
        int noon;
    };
    // A reversed range (100, 0) still gives 50 at noon. Half-way values round down: 0..127 gives
    // 63 and 0..1 gives 0, and an empty range 7..7 gives 7 everywhere.
    const Range ranges[] = {{0, 126, 63}, {0, 127, 63}, {20, 100, 60}, {0, 255, 127},
                            {7, 7, 7},    {100, 0, 50}, {0, 1, 0}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.min << ".." << r.max);
        EXPECT_EQ(KnobGeometry::valueAt(225.0, r.min, r.max), r.min);
        EXPECT_EQ(KnobGeometry::valueAt(-45.0, r.min, r.max), r.max);
        EXPECT_EQ(KnobGeometry::valueAt(90.0, r.min, r.max), r.noon);
    }
}

TEST(KnobGeometry, ValueSetFromCodeDrawsOnTheDial)
{
    const KnobGeometry g;
    struct ValueCase
    {
        int value;
        int min;
        int max;
        IntPoint end;
    };
    // 136 maps to 225 − 270 × 136 / 126 ≈ -66 degrees, past the maximum stop, and is drawn there
    // rather than clamped. A range with no width draws at the minimum stop.
    const ValueCase cases[] = {
        {0, 0, 126, {2, 16}},   // minimum stop, one pixel below the mirror of the maximum
        {126, 0, 126, {15, 15}}, // maximum stop
        {63, 0, 126, {9, 0}},    // 12 o'clock
        {136, 0, 126, {12, 17}}, // beyond the maximum stop
        {20, 20, 20, {2, 16}},   // no range: minimum stop
        {99, 20, 20, {2, 16}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(g.endPoint(g.fromValue(c.value, c.min, c.max)), c.end);
    }
}

TEST(KnobGeometry, ValueFromCodeLiesOnThePointersLine)
{
    const KnobGeometry g;
    const KnobReading set = g.fromValue(10, 0, 126);
    // 225 − 270 × 10 / 126 ≈ 203.57 degrees.
    EXPECT_NEAR(set.angle, 225.0 - 270.0 * 10 / 126, 1e-9);
    // A pointer far out in the same direction ends on the same pixel.
    const double rad = set.angle * 3.14159265358979323846 / 180.0;
    // A point 1000 pixels out along that angle; y is subtracted because screen y grows downward.
    const auto pointed = g.fromPointer(int(std::lround(9 + 1000 * std::cos(rad))),
                                       int(std::lround(9 - 1000 * std::sin(rad))));
    ASSERT_TRUE(pointed.has_value());
    EXPECT_EQ(g.endPoint(*pointed), g.endPoint(set));
}
