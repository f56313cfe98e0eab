/*
 * Maps fader values linearly to the thumb centre's y and back. The travel runs between thumb
 * centres placed half a thumb plus the margin in from the top and bottom edges.
 */
#include "FaderGeometry.h"

#include <algorithm>
#include <cmath>

FaderGeometry::FaderGeometry(int height, int thumbHeight, int margin)
    : m_thumbHeight(thumbHeight), m_top(margin + thumbHeight / 2.0),
      m_bottom(height - margin - thumbHeight / 2.0)
{
}

double FaderGeometry::centreY(int value, int minimum, int maximum) const
{
    if (maximum <= minimum)
        return m_bottom;
    const int v = std::clamp(value, minimum, maximum);
    // With top 10, bottom 90 and range 0..100, value 25 gives 10 + 80 * 75 / 100 = 70.
    return m_top + (m_bottom - m_top) * double(maximum - v) / double(maximum - minimum);
}

int FaderGeometry::valueAt(double y, int minimum, int maximum) const
{
    // An empty range or a zero or inverted travel returns the minimum instead of dividing by zero.
    if (maximum <= minimum || m_bottom <= m_top)
        return minimum;
    const double t = (m_bottom - y) / (m_bottom - m_top);
    const int v = minimum + int(std::lround(t * double(maximum - minimum)));
    return std::clamp(v, minimum, maximum);
}
