/*
 * Converts between pointer positions, values and indicator angles for the rotary knob. fromPointer
 * turns a pixel into an angle in 0..360, snaps the dead quarter to a stop, and shifts angles past
 * the minimum stop down by 360. This makes the usable range -45..225, growing counter-clockwise.
 * valueAt and fromValue map that range linearly onto min..max, and endPoint turns an indicator's
 * offset back into pixel coordinates.
 */
#include "KnobGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

double sinDegrees(double degrees)
{
    return std::sin(degrees / DegreesPerRadian);
}
double cosDegrees(double degrees)
{
    return std::cos(degrees / DegreesPerRadian);
}
} // namespace

// Integer halves: the default 19x19 gives centre (9, 9) and radius 9.
KnobGeometry::KnobGeometry(int width, int height)
    : m_cx(width / 2)
    , m_cy(height / 2)
    , m_radius(std::min(width, height) / 2)
{
}

KnobReading KnobGeometry::minimumStop() const
{
    const double ex = m_radius * sinDegrees(MinStopAngle);
    // Sine and cosine are equal at 225 degrees, so sin serves for x too. With radius 9, ex is
    // about -6.36 and ey about -7.36.
    return KnobReading{MinStopAngle, ex, ex - 1.0};
}

std::optional<KnobReading> KnobGeometry::fromPointer(int x, int y) const
{
    const double dx = x - m_cx;
    // Screen y grows downward, so the difference is flipped to make dy positive above the centre.
    const double dy = m_cy - y;
    if (dx == 0.0 && dy == 0.0)
        return std::nullopt;

    // The point on the circle of radius R in the pointer's direction.
    KnobReading r;
    r.ex = m_radius * dx / std::sqrt(dx * dx + dy * dy);
    // ey is taken from ex on the circle and its sign from dy; the max with 0 absorbs rounding that
    // would make the root negative.
    r.ey = std::sqrt(std::max(0.0, m_radius * m_radius - r.ex * r.ex));
    if (dy <= 0.0)
        r.ey = -r.ey;

    if (dx == 0.0)
        r.angle = dy > 0.0 ? 90.0 : 270.0;
    else if (dy == 0.0)
        r.angle = dx > 0.0 ? 0.0 : 180.0;
    else {
        // atan gives -90..90, so directions left of the centre add 180 to reach the second and
        // third quadrants.
        r.angle = std::atan(dy / dx) * DegreesPerRadian;
        if (dx < 0.0)
            r.angle += 180.0;
    }
    if (r.angle < 0.0)
        r.angle += 360.0;

    // The dead quarter splits at 270: 225..270 snaps to the minimum stop and above 270 up to 315
    // snaps to the maximum stop.
    if (r.angle >= MinStopAngle && r.angle <= 270.0) {
        r = minimumStop();
    } else if (r.angle > 270.0 && r.angle <= MaxStopAngle) {
        r.angle = MaxStopAngle;
        r.ey = m_radius * sinDegrees(MaxStopAngle);
        // At 315 degrees the sine is negative and the cosine positive with equal magnitude, so ex
        // = -ey.
        r.ex = -r.ey;
    }
    // Angles past the minimum stop move below zero: 315 becomes -45, while 90 stays 90.
    if (r.angle > MinStopAngle)
        r.angle -= 360.0;
    return r;
}

KnobReading KnobGeometry::fromValue(int value, int min, int max) const
{
    // For range 0..127, value 127 gives t = 1 and angle -45. Zero or negative t takes the
    // minimum-stop branch or goes beyond it.
    const double t = max == min ? 0.0 : double(value - min) / double(max - min);
    if (t == 0.0)
        return minimumStop();
    const double angle = MinStopAngle - Sweep * t;
    return KnobReading{angle, m_radius * cosDegrees(angle), m_radius * sinDegrees(angle)};
}

int KnobGeometry::valueAt(double angle, int min, int max)
{
    // For range 0..127, angle 90 gives 135 * 127 / 270 = 63.5, truncated to 63; angle -45 gives
    // exactly 127.
    return min + int(std::trunc((MinStopAngle - angle) * double(max - min) / Sweep));
}

IntPoint KnobGeometry::centrePoint() const
{
    return IntPoint{int(std::trunc(m_cx)), int(std::trunc(m_cy))};
}

IntPoint KnobGeometry::endPoint(const KnobReading& reading) const
{
    // Subtracting ey turns the y-up offset back into y-down screen coordinates.
    return IntPoint{int(std::trunc(m_cx + reading.ex)), int(std::trunc(m_cy - reading.ey))};
}
