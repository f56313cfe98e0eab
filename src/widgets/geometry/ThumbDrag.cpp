/*
 * Measures the pointer's movement along the slider's axis from the last point and turns it into a
 * value step through SliderGeometry::dragStep.
 */
#include "ThumbDrag.h"

std::int64_t ThumbDrag::stepTo(int x, int y, SliderAxis axis, int travel, std::int64_t max) const
{
    // The subtraction is done in 64 bits so extreme coordinates cannot overflow.
    const std::int64_t delta =
        axis == SliderAxis::Horizontal ? std::int64_t(x) - m_last.x : std::int64_t(y) - m_last.y;
    return SliderGeometry::dragStep(delta, travel, max);
}
