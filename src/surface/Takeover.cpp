/*
 * Converts between a controller's 0..valueMax scale and a control's ControlRange, and decides for
 * one binding where the control goes under each TakeoverMode. move keeps the last controller value
 * in m_lastValue across calls: PickUp uses it to see the controller cross the control, and Scale
 * uses it for the direction of travel. setMode and controlMovedElsewhere clear the pick-up, so the
 * control must be caught again.
 */
#include "Takeover.h"

#include <algorithm>
#include <cmath>

QString takeoverModeKey(TakeoverMode mode)
{
    switch (mode) {
    case TakeoverMode::PickUp:
        return QStringLiteral("pickup");
    case TakeoverMode::Jump:
        return QStringLiteral("jump");
    case TakeoverMode::Scale:
        return QStringLiteral("scale");
    }
    return {};
}

TakeoverMode takeoverModeFromKey(const QString& key)
{
    if (key == QLatin1String("jump"))
        return TakeoverMode::Jump;
    if (key == QLatin1String("scale"))
        return TakeoverMode::Scale;
    // Any unknown or empty key falls back to PickUp.
    return TakeoverMode::PickUp;
}

void Takeover::setMode(TakeoverMode mode)
{
    m_mode = mode;
    m_pickedUp = false;
}

namespace {
// A control whose range is the whole 7-bit scale (faders and knobs stop at
// 126) takes a 7-bit value as it is: CC 7 = 100 puts a fader at 100.
bool valueForValue(int valueMax, ControlRange range)
{
    return valueMax == 127 && range.minimum == 0 && range.maximum >= 126 && range.maximum <= 127;
}
} // namespace

int Takeover::toControl(int value, int valueMax, ControlRange range)
{
    if (valueForValue(valueMax, range))
        return std::clamp(value, range.minimum, range.maximum);
    if (valueMax <= 0)
        return range.minimum;
    const int v = std::clamp(value, 0, valueMax);
    const double span = double(range.maximum) - double(range.minimum);
    // Otherwise the map is linear and rounded: value 64 of 127 onto 0..1 gives lround(0.504) = 1,
    // and onto 0..7 gives lround(3.53) = 4.
    return range.minimum + int(std::lround(v * span / valueMax));
}

int Takeover::toController(int current, int valueMax, ControlRange range)
{
    if (valueForValue(valueMax, range))
        return std::clamp(current, 0, valueMax);
    const double span = double(range.maximum) - double(range.minimum);
    // An empty or inverted range has no position to report, so the controller side gets 0.
    if (span <= 0)
        return 0;
    const int c = std::clamp(current, range.minimum, range.maximum);
    return int(std::lround((c - range.minimum) * double(valueMax) / span));
}

std::optional<int> Takeover::move(int value, int valueMax, int current, ControlRange range)
{
    value = std::clamp(value, 0, valueMax);
    const std::optional<int> last = m_lastValue;
    m_lastValue = value;
    const int target = toControl(value, valueMax, range);

    switch (m_mode) {
    case TakeoverMode::Jump:
        return target;
    case TakeoverMode::PickUp: {
        if (!m_pickedUp) {
            bool caught = target == current;
            if (!caught && last) {
                const int before = toControl(*last, valueMax, range);
                // A step that jumps across the control also catches it: previous 40, now 60,
                // control at 50 picks up.
                caught = (before < current && target >= current) ||
                         (before > current && target <= current);
            }
            m_pickedUp = caught;
        }
        if (!m_pickedUp)
            return std::nullopt;
        return target;
    }
    case TakeoverMode::Scale: {
        const int c = std::clamp(current, range.minimum, range.maximum);
        if (!last) {
            // No direction yet: only an end of the controller says where to go.
            if (value == 0)
                return range.minimum;
            if (value == valueMax)
                return range.maximum;
            return std::nullopt;
        }
        // A repeated value gives no direction and leaves the control where it is.
        if (value == *last)
            return std::nullopt;
        double next;
        // Moving up covers the control's room above in proportion to the controller's room above
        // its last value: valueMax 127, last 27, value 77, control 100 in 0..126 gives 100 + 26 *
        // 50 / 100 = 113.
        if (value > *last)
            next = c + (range.maximum - c) * double(value - *last) / double(valueMax - *last);
        else
            next = c - (c - range.minimum) * double(*last - value) / double(*last);
        return std::clamp(int(std::lround(next)), range.minimum, range.maximum);
    }
    }
    return std::nullopt;
}
