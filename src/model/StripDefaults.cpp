/*
 * Resets strip records by aspect and builds the default labels and strip names.
 */
#include "StripDefaults.h"

namespace StripDefaults {

void reset(StripArray& strips, MixerAspect aspect)
{
    if (aspect == MixerAspect::All) {
        for (StripSettings& s : strips) {
            // File fields 1..9: the first two knobs' values and controllers, group, mute, solo,
            // pan and fader value. The oscillator fields are left as they are; the sub-resets
            // below then set most of these again.
            for (int f = 1; f <= 9; ++f)
                s.field(f) = 0;
            s.FaderController = FaderControllerDefault;
            s.SavedFaderController = FaderControllerDefault;
            s.FaderSendType = ControlChangeStatus;
        }
        // Running every sub-reset keeps All and the single-aspect resets giving the same values.
        for (MixerAspect sub : {MixerAspect::Knobs, MixerAspect::Faders, MixerAspect::Groups,
                                MixerAspect::MidiChannels, MixerAspect::Pans, MixerAspect::Mutes,
                                MixerAspect::Solos})
            reset(strips, sub);
        return;
    }
    for (int i = 0; i < StripCount; ++i) {
        StripSettings& s = strips[static_cast<std::size_t>(i)];
        switch (aspect) {
        case MixerAspect::Knobs:
            for (int row = 1; row <= KnobRows; ++row) {
                s.knobValue(row) = 0;
                s.knobController(row) = KnobControllerDefaults[static_cast<std::size_t>(row - 1)];
            }
            break;
        case MixerAspect::Faders: s.FaderValue = 0; break;
        case MixerAspect::Groups: s.Group = 0; break;
        // Strip i gets channel i, so strip 0 plays on channel 0.
        case MixerAspect::MidiChannels: s.MidiChannel = i; break;
        case MixerAspect::Pans: s.PanValue = PanCenter; break;
        case MixerAspect::Mutes: s.Muted = 0; break;
        case MixerAspect::Solos: s.Soloed = 0; break;
        // Any aspect beyond Solos returns at the first strip, so no record changes.
        default: return;
        }
    }
}

QString label(int strip)
{
    return QStringLiteral("Fader %1").arg(strip + 1);
}

QString stripName(int strip)
{
    // Padded to width 2 with a space: strip 0 gives "CH. 1", strip 15 "CH.16".
    return QStringLiteral("CH.%1").arg(strip + 1, 2, 10, QLatin1Char(' '));
}

} // namespace StripDefaults
