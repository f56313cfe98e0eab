/*
 * Builds a fresh setup from a model reset to its defaults, then adds the default limits and strip
 * names.
 */
#include "MixerSetup.h"

MixerSetup MixerSetup::defaults()
{
    MixerModel model;
    model.ResetValuesToDefault(1);

    MixerSetup setup;
    setup.Strips = model.Strips;
    setup.EffectSettings = model.EffectSettings;
    setup.ChannelLabels = model.ChannelLabels;
    for (auto& f : setup.faderLimits)
        f = {FaderMaxDefault, FaderMinDefault};
    for (auto& k : setup.knobLimits)
        k = {static_cast<std::uint8_t>(KnobMinDefault), static_cast<std::uint8_t>(KnobMaxDefault)};
    for (int s = 0; s < StripCount; ++s)
        setup.stripNames[static_cast<std::size_t>(s)] =
            QStringLiteral("CH.%1").arg(s + 1, 2, 10, QLatin1Char(' '));
    return setup;
}
