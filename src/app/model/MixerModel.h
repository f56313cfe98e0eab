#pragma once

#include "StripSettings.h"

#include <QString>

#include <array>
#include <cstdint>

// The console's whole mixer state: the sixteen strip records, the shared
// working copy, the channel labels and the card's effect bytes. Pure data and
// rules; the controls only show it.
class MixerModel
{
public:
    using EffectTable = std::array<std::array<std::uint8_t, 6>, 2>;

    MixerModel();

    StripArray Strips{};
    StripSettings CurrentStrip{};
    std::array<QString, StripCount> ChannelLabels;
    EffectTable EffectSettings{};
    // Mute flags as they were when the current solo began.
    std::array<std::uint8_t, StripCount> SoloSavedMute{};

    // Load / store the working copy by a control's Tag (0..63, strip = Tag mod
    // 16). Any other Tag leaves everything unchanged.
    void GetFaderX(int tag);
    void PutFaderX(int tag);

    // Model half of the reset: sets fields of all 16 records by selector
    // (1 all, 2 knobs, 3 fader values, 4 groups, 5 channels, 6 pans, 7 mutes,
    // 8 solos). Fader ranges live in the fader controls and are reset by the
    // window.
    void ResetValuesToDefault(int selector);

    // "Fader 1" .. "Fader 16".
    void FaderHintsInit();
    static QString defaultLabel(int strip);
};
