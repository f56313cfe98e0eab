/*
 * Integer maths for the pan's bitmap slider: exact division rounding halves to even, a thumb's
 * travel and pixel offset, its rectangle, and the value step a drag produces. thumbRect is built
 * on travel and thumbOffset. dragStep is the reverse mapping, from pixels to values.
 */
#include "SliderGeometry.h"

#include <algorithm>

std::int64_t SliderGeometry::roundHalfToEven(std::int64_t numerator, std::int64_t denominator)
{
    if (denominator == 0)
        return 0;
    if (denominator < 0) {
        // Making the denominator positive lets the floor correction below assume a positive
        // divisor.
        numerator = -numerator;
        denominator = -denominator;
    }
    // Floor division, then compare twice the remainder with the denominator.
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    // C++ division truncates toward zero. -7 / 2 gives -3 remainder -1, which is corrected to the
    // floor -4 remainder 1.
    if (remainder < 0) {
        quotient -= 1;
        remainder += denominator;
    }
    const std::int64_t twice = 2 * remainder;
    // 5 / 2 has quotient 2 and twice the remainder equal to 2; the quotient is even and stays 2. 7
    // / 2 has odd quotient 3 and goes up to 4.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += 1;
    return quotient;
}

int SliderGeometry::travel(SliderAxis axis, int controlWidth, int controlHeight, int thumbWidth,
                           int thumbHeight)
{
    return axis == SliderAxis::Horizontal ? controlWidth - thumbWidth : controlHeight - thumbHeight;
}

int SliderGeometry::thumbOffset(std::int64_t position, std::int64_t max, int travel)
{
    if (max == 0 || travel <= 0)
        return 0;
    // Position 1, max 4 and travel 10 give 2.5, which rounds to the even 2.
    const std::int64_t offset = roundHalfToEven(position * travel, max);
    // Positions below 0 or beyond max still land on the track ends.
    return int(std::clamp<std::int64_t>(offset, 0, travel));
}

IntRect SliderGeometry::thumbRect(SliderAxis axis, bool hasTrack, int controlWidth,
                                 int controlHeight, int thumbWidth, int thumbHeight,
                                 std::int64_t position, std::int64_t max)
{
    if (!hasTrack)
        return IntRect{};
    const int room = travel(axis, controlWidth, controlHeight, thumbWidth, thumbHeight);
    const int offset = thumbOffset(position, max, room);
    if (axis == SliderAxis::Horizontal)
        return IntRect{offset, 0, offset + thumbWidth, thumbHeight};
    return IntRect{0, offset, thumbWidth, offset + thumbHeight};
}

std::int64_t SliderGeometry::dragStep(std::int64_t delta, int travel, std::int64_t max)
{
    if (travel <= 0)
        return 0;
    const std::int64_t scaled = delta * max;
    // A truncated quotient of 0 returns 0 even where rounding would give 1. With travel 100 and
    // max 10, delta 9 gives 0 while delta 15 gives round(1.5) = 2.
    if (scaled / travel == 0)
        return 0;
    return roundHalfToEven(scaled, travel);
}
