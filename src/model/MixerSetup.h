#pragma once

#include "StripSettings.h"

#include <QString>

#include <array>
#include <cstdint>

// The card's effect bytes: row 0 reverb (level, program, time, feedback, two
// spare), row 1 chorus (level, program, delay, feedback, rate, depth).
using EffectTable = std::array<std::array<std::uint8_t, 6>, 2>;

// One whole console setup as a mixer file carries it: the strip records, the
// card's effect bytes, the fader and knob ranges, the strip names and the
// channel labels. Plain data; a value-initialised setup is all zeros and empty
// texts (what an all-zero file reads as).
struct MixerSetup
{
    // Range of one fader, kept as the full 32-bit values the fader reports.
    struct FaderLimits
    {
        std::int32_t MaximumValue = 0;
        std::int32_t MinimumValue = 0;

        friend bool operator==(const FaderLimits&, const FaderLimits&) = default;
    };

    // Range of one knob; the knob holds bytes.
    struct KnobLimits
    {
        std::uint8_t Min = 0;
        std::uint8_t Max = 0;

        friend bool operator==(const KnobLimits&, const KnobLimits&) = default;
    };

    StripArray Strips{};
    EffectTable EffectSettings{};
    std::array<FaderLimits, StripCount> faderLimits{};
    std::array<KnobLimits, KnobCount> knobLimits{}; // index = knob number 0..63
    std::array<QString, StripCount> stripNames;     // at most StripNameLength characters
    std::array<QString, StripCount> ChannelLabels;  // at most LabelLength characters

    // The console's start-up state: default strip records, faders 0..126,
    // knobs 0..126, names "CH. 1" .. "CH.16", labels "Fader 1" .. "Fader 16",
    // effect bytes 0.
    static MixerSetup defaults();

    friend bool operator==(const MixerSetup&, const MixerSetup&) = default;
};
