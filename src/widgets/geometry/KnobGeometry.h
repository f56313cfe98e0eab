#pragma once

#include "PlainGeometry.h"

#include <optional>

// Where the knob's indicator points, in degrees counter-clockwise from
// 3 o'clock (y up), and the indicator's end offset from the centre.
struct KnobReading
{
    double angle = 225.0;
    double ex = 0.0;
    double ey = 0.0;
};

// Dial maths of the rotary knob. The indicator travels 270 degrees clockwise
// from the minimum stop at 225 (7:30) over 90 (12:00) to the maximum stop at
// 315 (4:30); the bottom quarter between the stops is dead and snaps to the
// nearer stop. All coordinates are logical pixels with y pointing down.
class KnobGeometry
{
public:
    static constexpr double MinStopAngle = 225.0;
    static constexpr double MaxStopAngle = 315.0;
    static constexpr double Sweep = 270.0;

    explicit KnobGeometry(int width = 19, int height = 19);

    double centreX() const { return m_cx; }
    double centreY() const { return m_cy; }
    double radius() const { return m_radius; }

    // The indicator for the pointer at pixel (x, y), snapped out of the dead
    // quarter, its angle in [-45, 225]. Empty when the pointer is exactly at
    // the centre and so has no direction.
    std::optional<KnobReading> fromPointer(int x, int y) const;

    // The indicator for a value set from code. A value outside min..max is
    // drawn beyond the stops by the same rule; min == max gives the minimum stop.
    KnobReading fromValue(int value, int min, int max) const;

    // The minimum stop. Its end point lies one pixel lower than the mirror
    // image of the maximum stop's.
    KnobReading minimumStop() const;

    // The value at an angle in [-45, 225]: the stops give exactly min and max,
    // 12 o'clock min + half the range rounded toward zero.
    static int valueAt(double angle, int min, int max);

    IntPoint centrePoint() const;
    IntPoint endPoint(const KnobReading& reading) const;

private:
    double m_cx;
    double m_cy;
    double m_radius;
};
