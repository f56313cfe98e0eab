/*
 * Holds the reference dialog's fixed controller list as a constexpr table and hands out its texts
 * by tree position, with bounds checked.
 */
#include "ControllerReference.h"

namespace {
// Twenty-one rows: the root plus twenty controllers, matching NodeCount. An initializer with a row
// fewer would leave the last entry value-initialised, with both pointers null.
constexpr std::array<ControllerReference::Entry, ControllerReference::NodeCount> Entries{{
    {"MIDI Controller", "Midi Controller Descriptions"},
    {"0 - Bank Select", "Selects the Variation"},
    {"1 - Modulation Wheel", "The Depth of a Vibration effect"},
    {"5 - Portamento Time", "Time for sliding to the next Note"},
    {"6 - Data Entry", "Used as a special NRPN data input controller"},
    {"7 - Volume", "Main Volume of the midi channel"},
    {"10 - Panning", "Panorama of the midi channel"},
    {"11 - Expression", "Expression"},
    {"64 - Sustain", "How long a note sustains"},
    {"65 - Portamento", "Portamento depth"},
    {"66 - Susteno", "Susteno"},
    {"67 - Soft Pedal", "Soft Pedal"},
    {"71 - Filter Resonance", "Resonance of the Filter"},
    {"74 - Filter Cutoff", "Cutoff frequency of the Filter"},
    {"80 - Reverb Program",
     "Reverb prog: 0: room1 1:room2 2:room3 3:hall1 4:hall2 5:plate 6:dly 7:stereo dly"},
    {"81 - Chorus Program", "Chorus prog: 0: chorus1 1:chorus2 2:chorus3 3:chorus4 4:feedback "
                            "5:flanger 6:short dly 7:feedback dly"},
    {"91 - Reverb Send", "Reverb send level"},
    {"93 - Chorus Send", "Chorus send level"},
    {"94 - Panning - Out1 - Out 2", "Pan between out1 and out2"},
    {"120 - All Sounds off", nullptr},
    {"127 - Poly on", "Poly on"},
}};
} // namespace

const std::array<ControllerReference::Entry, ControllerReference::NodeCount>&
ControllerReference::entries()
{
    return Entries;
}

QString ControllerReference::node(int position)
{
    // Position -1 or 21 returns an empty string before any indexing.
    if (position < 0 || position >= NodeCount)
        return QString();
    return QString::fromLatin1(Entries[std::size_t(position)].node);
}

QString ControllerReference::description(int position)
{
    if (position < 0 || position >= NodeCount)
        return QString();
    const char* text = Entries[std::size_t(position)].description;
    // A null description, as at position 19 ("120 - All Sounds off"), becomes an empty string.
    return text ? QString::fromLatin1(text) : QString();
}
