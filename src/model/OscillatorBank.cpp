/*
 * Switches strips' oscillators and computes each message's triangle-wave value from its phase.
 */
#include "OscillatorBank.h"

#include <algorithm>

bool OscillatorBank::anyOn() const
{
    return std::any_of(m_on.begin(), m_on.end(), [](bool on) { return on; });
}

void OscillatorBank::setOn(int strip, bool on)
{
    if (!valid(strip))
        return;
    const auto i = std::size_t(strip);
    // Only an off-to-on switch restarts the wave; switching on a running oscillator keeps its
    // phase.
    if (on && !m_on[i])
        m_phase[i] = 0;
    m_on[i] = on;
}

std::uint8_t OscillatorBank::waveValue(std::int32_t min, std::int32_t max, int phase)
{
    const int p = ((phase % WaveLength) + WaveLength) % WaveLength;
    const std::int64_t steps = p <= WaveLength / 2 ? p : WaveLength - p;
    // In sixteenths, so the value is rounded once, half away from zero.
    const std::int64_t sixteenths = std::int64_t{min} * 16 + (std::int64_t{max} - min) * steps;
    // Example: min 0, max 127, phase 1 gives 127 sixteenths, (127 + 8) / 16 = 8.
    const std::int64_t v = sixteenths >= 0 ? (sixteenths + 8) / 16 : -((-sixteenths + 8) / 16);
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 127));
}
