#pragma once

#include <QImage>

// The rotary knob's face: a dark metal cap with a soft highlight from the
// upper left and a thin darker rim, transparent outside the cap.
class KnobArt
{
public:
    static constexpr int Side = 19;

    // The clean face, Side x Side logical pixels, rendered at the given device
    // pixel ratio.
    static QImage face(qreal devicePixelRatio = 1.0);
};
