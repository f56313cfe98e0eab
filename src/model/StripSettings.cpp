/*
 * Maps file-order indices and knob rows onto a strip record's named fields.
 */
#include "StripSettings.h"

#include <cassert>

namespace {
// One template serves both overloads: with a const Self, auto& deduces a const reference, so the
// switch is written once.
template <typename Self> auto& fieldOf(Self& s, int index)
{
    // The assert checks only debug builds; index 20 is reached through the default branch, as is
    // any other index the assert lets through.
    assert(index >= 0 && index < StripSettings::FieldCount);
    switch (index) {
    case 0: return s.MidiChannel;
    case 1: return s.Knob1Value;
    case 2: return s.Knob1Controller;
    case 3: return s.Knob2Value;
    case 4: return s.Knob2Controller;
    case 5: return s.Group;
    case 6: return s.Muted;
    case 7: return s.Soloed;
    case 8: return s.PanValue;
    case 9: return s.FaderValue;
    case 10: return s.FaderSendType;
    case 11: return s.FaderController;
    case 12: return s.SavedFaderController;
    case 13: return s.OscInterval;
    case 14: return s.OscController;
    case 15: return s.OscMin;
    case 16: return s.OscMax;
    case 17: return s.Knob3Value;
    case 18: return s.Knob3Controller;
    case 19: return s.Knob4Value;
    default: return s.Knob4Controller;
    }
}

// Rows 1..3 pick their knob; any other row, 4 included, lands on knob 4.
template <typename Self> auto& knobValueOf(Self& s, int row)
{
    switch (row) {
    case 1: return s.Knob1Value;
    case 2: return s.Knob2Value;
    case 3: return s.Knob3Value;
    default: return s.Knob4Value;
    }
}

// Same mapping as knobValueOf, with 4 or any other row on knob 4's controller.
template <typename Self> auto& knobControllerOf(Self& s, int row)
{
    switch (row) {
    case 1: return s.Knob1Controller;
    case 2: return s.Knob2Controller;
    case 3: return s.Knob3Controller;
    default: return s.Knob4Controller;
    }
}
} // namespace

std::int32_t& StripSettings::field(int index) { return fieldOf(*this, index); }
// The const overloads return a copy of the field, not a reference.
std::int32_t StripSettings::field(int index) const { return fieldOf(*this, index); }
std::int32_t& StripSettings::knobValue(int row) { return knobValueOf(*this, row); }
std::int32_t StripSettings::knobValue(int row) const { return knobValueOf(*this, row); }
std::int32_t& StripSettings::knobController(int row) { return knobControllerOf(*this, row); }
std::int32_t StripSettings::knobController(int row) const { return knobControllerOf(*this, row); }
