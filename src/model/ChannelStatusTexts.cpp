/*
 * Builds the status-line strings for pans, knobs, mutes, solos and oscillators, from a strip's
 * settings or its place on the panel. Every channel or strip number is shown 1 higher than it is
 * stored.
 */
#include "ChannelStatusTexts.h"

namespace ChannelStatusTexts {

QString panSuffix(std::int32_t value)
{
    // Center is tested first, then the two ends. Values 10..58 and 68..117 get no suffix, so 40
    // gives "".
    if (value >= 59 && value <= 67)
        return QStringLiteral(" (Center)");
    if (value < 10)
        return QStringLiteral(" (Left)");
    if (value > 117)
        return QStringLiteral(" (Right)");
    return {};
}

QString pan(const StripSettings& s)
{
    // MidiChannel is 0-based, so a stored 2 shows as "Channel: 3"; PanValue is shown as stored.
    return QStringLiteral("Channel: %1 Panning: %2").arg(s.MidiChannel + 1).arg(s.PanValue) +
           panSuffix(s.PanValue);
}

QString knob(const StripSettings& s, int row)
{
    return QStringLiteral("Channel: %1 Controller(%2): %3")
        .arg(s.MidiChannel + 1)
        .arg(s.knobController(row))
        .arg(s.knobValue(row));
}

QString mute(int strip, bool muted)
{
    return (muted ? QStringLiteral("Muting Channel: %1") : QStringLiteral("Unmuting Channel: %1"))
        .arg(strip + 1);
}

QString solo(int strip, bool soloed)
{
    return (soloed ? QStringLiteral("Solo Channel: %1") : QStringLiteral("Unsolo Channel: %1"))
        .arg(strip + 1);
}

QString oscillator(int strip, bool on)
{
    return QStringLiteral("Oscillator on Channel: %1 - %2")
        .arg(strip + 1)
        .arg(on ? QStringLiteral("on") : QStringLiteral("off"));
}

} // namespace ChannelStatusTexts
