#pragma once

#include "PlainGeometry.h"
#include "SliderGeometry.h"

#include <cstdint>

// Drag state of a bitmap slider's thumb. Movements smaller than one value add up
// because the last point only moves when the thumb does; a step the slider
// rejects is dropped whole for the same reason.
class ThumbDrag
{
public:
    enum class Thumb { None, Minimum, Maximum };

    void press(int x, int y) { m_last = IntPoint{x, y}; }
    void begin(Thumb thumb) { m_thumb = thumb; }
    void end() { m_thumb = Thumb::None; }

    Thumb thumb() const { return m_thumb; }
    bool isDragging() const { return m_thumb != Thumb::None; }
    IntPoint lastPoint() const { return m_last; }

    // Value step for the pointer at (x, y), measured from the last point.
    std::int64_t stepTo(int x, int y, SliderAxis axis, int travel, std::int64_t max) const;

    // The thumb moved: the pointer point becomes the last point.
    void moved(int x, int y) { m_last = IntPoint{x, y}; }

private:
    Thumb m_thumb = Thumb::None;
    IntPoint m_last;
};
