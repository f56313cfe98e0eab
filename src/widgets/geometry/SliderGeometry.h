#pragma once

#include "PlainGeometry.h"

#include <cstdint>

enum class SliderAxis { Horizontal, Vertical };

// Track maths of the pan's bitmap slider. Positions map onto a scale from 0 at
// the start of the track to max at its end; the widget's minimum only limits
// where the thumbs may go.
class SliderGeometry
{
public:
    // numerator / denominator rounded to the nearest integer, ties to even.
    // Exact for any 64-bit operands; a zero denominator gives 0.
    static std::int64_t roundHalfToEven(std::int64_t numerator, std::int64_t denominator);

    // Room a thumb has to move: control extent minus thumb extent along the axis.
    static int travel(SliderAxis axis, int controlWidth, int controlHeight, int thumbWidth,
                      int thumbHeight);

    // Pixel offset of a thumb: round(position / max * travel), ties to even,
    // clamped to 0..travel; max == 0 gives 0.
    static int thumbOffset(std::int64_t position, std::int64_t max, int travel);

    // The thumb's rectangle in control coordinates. Without a track there is
    // no travel and the rectangle is empty.
    static IntRect thumbRect(SliderAxis axis, bool hasTrack, int controlWidth, int controlHeight,
                             int thumbWidth, int thumbHeight, std::int64_t position,
                             std::int64_t max);

    // Value step for a pointer movement of delta pixels along the track:
    // round(delta / travel * max), ties to even, or 0 while the movement is
    // under one value (its truncation is 0). A travel of 0 gives 0.
    static std::int64_t dragStep(std::int64_t delta, int travel, std::int64_t max);
};
