/*
 * Whole-pixel arithmetic for the marquee: speed and timer limits, line sizes including the room a
 * lettering effect needs, and the block's origin at each step of a pass. blockOrigin centres the
 * block on the axis it does not travel along. On the other axis it interpolates from just outside
 * one edge to just outside the opposite one, rounding halves to even through SliderGeometry.
 */
#include "ScrollGeometry.h"

#include "SliderGeometry.h"

#include <algorithm>
#include <cstdint>

int ScrollGeometry::clampSpeed(int speed)
{
    return std::clamp(speed, MinimumSpeed, MaximumSpeed);
}

int ScrollGeometry::timerInterval(int speed)
{
    // Speed 10 gives 30 ms, speed 0 clamps to 1 and then rises to 30, and speed 2000 gives 1000.
    return std::max(clampSpeed(speed), MinimumIntervalMs);
}

int ScrollGeometry::effectiveSteps(int steps)
{
    return std::max(steps, 1);
}

int ScrollGeometry::effectExtra(TTextStyle style, int depth)
{
    switch (style) {
    case TTextStyle::tsRaised:
    case TTextStyle::tsLowered:
        // Raised and lowered lettering draw copies on both sides and need the depth twice; a
        // shadow needs it on one side only.
        return 2 * depth;
    case TTextStyle::tsShaddow:
        return depth;
    case TTextStyle::tsNormal:
        break;
    }
    return 0;
}

int ScrollGeometry::lineHeight(int cellHeight, int internalLeading, TTextStyle style, int depth)
{
    return cellHeight + internalLeading + effectExtra(style, depth);
}

int ScrollGeometry::lineWidth(int textWidth, TTextStyle style, int depth)
{
    return textWidth + effectExtra(style, depth);
}

int ScrollGeometry::letteringOffset(TTextStyle style, int depth)
{
    return style == TTextStyle::tsRaised || style == TTextStyle::tsLowered ? depth : 0;
}

IntPoint ScrollGeometry::centringOffset(int width, int height, int blockWidth, int blockHeight)
{
    // Width 100 with block 40 gives 30; a 120 block gives 0, so an oversized block starts at the
    // edge.
    return IntPoint{blockWidth < width ? (width - blockWidth) / 2 : 0,
                    blockHeight < height ? (height - blockHeight) / 2 : 0};
}

namespace {
// round(fraction * span) - size with fraction = part / whole, ties to even.
int travelled(std::int64_t part, std::int64_t whole, int size, int span)
{
    // Part 0 gives -size, with the block wholly before the edge; part equal to whole gives span,
    // wholly past it. With size 40, span 100 and whole 8, part 1 gives round(17.5) = 18 - 40 =
    // -22.
    return int(SliderGeometry::roundHalfToEven(part * (std::int64_t(span) + size), whole)) - size;
}
} // namespace

IntPoint ScrollGeometry::blockOrigin(TScrollDirection direction, int step, int steps, int width,
                                     int height, int blockWidth, int blockHeight)
{
    // Widened to 64 bits so part * (span + size) cannot overflow int.
    const std::int64_t whole = effectiveSteps(steps);
    const IntPoint centre = centringOffset(width, height, blockWidth, blockHeight);
    switch (direction) {
    case TScrollDirection::sdRightToLeft:
        // Right-to-left counts the steps down from whole, so step 0 puts the block's left edge at
        // x = width, just past the right edge.
        return IntPoint{travelled(whole - step, whole, blockWidth, width), centre.y};
    case TScrollDirection::sdLeftToRight:
        return IntPoint{travelled(step, whole, blockWidth, width), centre.y};
    case TScrollDirection::sdTopToBottom:
        return IntPoint{centre.x, travelled(step, whole, blockHeight, height)};
    case TScrollDirection::sdBottomToTop:
        return IntPoint{centre.x, travelled(whole - step, whole, blockHeight, height)};
    case TScrollDirection::sdStatic:
        break;
    }
    // A static marquee keeps the block at the centring offset on both axes.
    return centre;
}

int ScrollGeometry::lineLeft(LineAlignment alignment, int lineWidth, int blockWidth)
{
    switch (alignment) {
    case LineAlignment::Right:
        return blockWidth - lineWidth;
    case LineAlignment::Center:
        // Centring halves round toward zero; a line wider than the block gets a negative left
        // edge.
        return (blockWidth - lineWidth) / 2;
    case LineAlignment::Left:
        break;
    }
    return 0;
}
