#pragma once

#include "SynthEffects.h"

#include <cstdint>

// How the effects dialog's programs and knobs drive the built-in synth's
// reverb and chorus. Pure: the same bytes give the same settings.
namespace SynthEffectMap {

// Reverb row of the mixer's effect table: level, program (0..7), time,
// feedback (0..127 each but the program).
SynthReverb reverb(std::uint32_t level, std::uint32_t program, std::uint32_t time,
                   std::uint32_t feedback);
// Chorus row: level, program (0..7), delay, feedback, rate, depth.
SynthChorus chorus(std::uint32_t level, std::uint32_t program, std::uint32_t delay,
                   std::uint32_t feedback, std::uint32_t rate, std::uint32_t depth);

} // namespace SynthEffectMap
