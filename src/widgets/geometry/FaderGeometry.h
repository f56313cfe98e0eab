#pragma once

// Vertical fader geometry in logical pixels: the maximum sits at the top of
// the travel, the minimum at the bottom.
class FaderGeometry
{
public:
    FaderGeometry(int height, int thumbHeight, int margin);

    // Centre line of the thumb for a value in min..max.
    double centreY(int value, int minimum, int maximum) const;
    // Nearest value for a thumb centre at y, clamped to min..max.
    int valueAt(double y, int minimum, int maximum) const;

    double travelTop() const { return m_top; }
    double travelBottom() const { return m_bottom; }
    int thumbHeight() const { return m_thumbHeight; }

private:
    int m_thumbHeight;
    double m_top;
    double m_bottom;
};
