#pragma once

#include "StripSettings.h"

#include <QString>

// Status-line texts of the knobs, pans, mutes and solos. Channel numbers are
// the strip's MIDI channel, strip numbers its place on the panel, both from 1.
namespace ChannelStatusTexts {

// " (Center)" for 59..67, " (Left)" below 10, " (Right)" above 117, else "".
QString panSuffix(std::int32_t value);
// "Channel: 3 Panning: 63 (Center)"
QString pan(const StripSettings& s);
// "Channel: 6 Controller(91): 40" for knob row 1..4
QString knob(const StripSettings& s, int row);
// "Muting Channel: 3" / "Unmuting Channel: 3" for strip 0..15
QString mute(int strip, bool muted);
// "Solo Channel: 3" / "Unsolo Channel: 3" for strip 0..15
QString solo(int strip, bool soloed);
// "Oscillator on Channel: 3 - on" / "... - off" for strip 0..15
QString oscillator(int strip, bool on);

} // namespace ChannelStatusTexts
