#pragma once

// What part of the mixer changed, or is reset / refreshed. The first eight
// are the refresh selectors, numbered as the console always has; a full
// refresh runs Knobs, Faders, Groups, Pans, Mutes, Solos in this order
// (MidiChannels has no controls to refresh).
enum class MixerAspect {
    All = 1,
    Knobs,
    Faders,
    Groups,
    MidiChannels,
    Pans,
    Mutes,
    Solos,
    // Changes no selector resets or refreshes.
    FaderSendType,
    FaderLimits,
    KnobLimits,
    Labels,
    Names,
    Effects,
    Oscillators,
};
