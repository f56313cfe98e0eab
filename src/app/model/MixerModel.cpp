/*
 * Holds the strip records and their reset rules. GetFaderX copies one strip into CurrentStrip, the
 * caller edits that copy, and PutFaderX writes it back; both pick the strip through stripOfTag.
 * Selector 1 of ResetValuesToDefault clears every record and then runs selectors 2 to 8. The
 * constructor fills the channel labels.
 */
#include "MixerModel.h"

MixerModel::MixerModel()
{
    FaderHintsInit();
}

void MixerModel::GetFaderX(int tag)
{
    const int strip = stripOfTag(tag);
    // A negative strip leaves both the records and the working copy as they were.
    if (strip >= 0)
        CurrentStrip = Strips[static_cast<std::size_t>(strip)];
}

void MixerModel::PutFaderX(int tag)
{
    const int strip = stripOfTag(tag);
    if (strip >= 0)
        Strips[static_cast<std::size_t>(strip)] = CurrentStrip;
}

void MixerModel::ResetValuesToDefault(int selector)
{
    if (selector == 1) {
        for (auto& s : Strips) {
            for (int f = 1; f <= 9; ++f)
                s.field(f) = 0;
            s.FaderController = FaderControllerDefault;
            s.SavedFaderController = FaderControllerDefault;
            s.FaderSendType = ControlChangeStatus;
        }
        // The sub-selectors then set what zero would not give: the knob controller defaults, each
        // strip's channel and the centered pan.
        for (int sub : {2, 3, 4, 5, 6, 7, 8})
            ResetValuesToDefault(sub);
        return;
    }
    for (int i = 0; i < StripCount; ++i) {
        StripSettings& s = Strips[static_cast<std::size_t>(i)];
        switch (selector) {
        case 2:
            for (int row = 1; row <= KnobRows; ++row) {
                s.knobValue(row) = 0;
                s.knobController(row) = KnobControllerDefaults[static_cast<std::size_t>(row - 1)];
            }
            break;
        case 3: s.FaderValue = 0; break;
        case 4: s.Group = 0; break;
        // The channel follows the strip index: strip 0 gets channel 0, strip 15 gets channel 15.
        case 5: s.MidiChannel = i; break;
        case 6: s.PanValue = PanCenter; break;
        case 7: s.Muted = 0; break;
        case 8: s.Soloed = 0; break;
        // An unknown selector returns while handling the first strip, so no record changes.
        default: return;
        }
    }
}

void MixerModel::FaderHintsInit()
{
    for (int i = 0; i < StripCount; ++i)
        ChannelLabels[static_cast<std::size_t>(i)] = defaultLabel(i);
}

QString MixerModel::defaultLabel(int strip)
{
    // Strip 0 gives "Fader 1".
    return QStringLiteral("Fader %1").arg(strip + 1);
}
