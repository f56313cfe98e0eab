/*
 * Builds the console's start-up setup: strip records through the All reset, fader and knob ranges
 * 0..126, default names and labels; effect bytes stay zero.
 */
#include "MixerSetup.h"

#include "StripDefaults.h"

MixerSetup MixerSetup::defaults()
{
    MixerSetup setup;
    StripDefaults::reset(setup.Strips, MixerAspect::All);
    // Braces follow member order, maximum first: MaximumValue 126, MinimumValue 0.
    for (auto& f : setup.faderLimits)
        f = {FaderMaxDefault, FaderMinDefault};
    for (auto& k : setup.knobLimits)
        k = {static_cast<std::uint8_t>(KnobMinDefault), static_cast<std::uint8_t>(KnobMaxDefault)};
    for (int s = 0; s < StripCount; ++s) {
        setup.stripNames[static_cast<std::size_t>(s)] = StripDefaults::stripName(s);
        setup.ChannelLabels[static_cast<std::size_t>(s)] = StripDefaults::label(s);
    }
    return setup;
}
