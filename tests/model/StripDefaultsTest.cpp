/*
 * Checks StripDefaults::reset, which restores the strip records for one MixerAspect or for all of
 * them, and the default label and strip-name texts. The expectations match those for MixerModel's
 * selectors, with All, Mutes and MidiChannels in place of 1, 7 and 5. The oscillator fields stay
 * untouched by every aspect checked.
 */
#include "StripDefaults.h"

#include <gtest/gtest.h>

namespace {
StripArray defaults()
{
    StripArray strips{};
    // The array is zero-initialized first, so every field that reset leaves alone reads as 0.
    StripDefaults::reset(strips, MixerAspect::All);
    return strips;
}
} // namespace

TEST(StripDefaults, AllGivesTheDefaultRecord)
{
    const StripArray strips = defaults();
    for (int s = 0; s < StripCount; ++s) {
        const StripSettings& r = strips[s];
        EXPECT_EQ(r.MidiChannel, s);
        EXPECT_EQ(r.Knob1Controller, 74);
        EXPECT_EQ(r.Knob2Controller, 71);
        EXPECT_EQ(r.Knob3Controller, 91);
        EXPECT_EQ(r.Knob4Controller, 93);
        EXPECT_EQ(r.PanValue, 63);
        EXPECT_EQ(r.FaderSendType, 0xB0);
        EXPECT_EQ(r.FaderController, 7);
        EXPECT_EQ(r.SavedFaderController, 7);
        EXPECT_EQ(r.FaderValue + r.Group + r.Muted + r.Soloed + r.Knob1Value + r.Knob4Value, 0);
    }
    EXPECT_EQ(StripDefaults::label(0), "Fader 1");
    EXPECT_EQ(StripDefaults::label(15), "Fader 16");
    // Single-digit numbers are padded with a space, so "CH. 1" and "CH.16" are both five
    // characters long.
    EXPECT_EQ(StripDefaults::stripName(0), "CH. 1");
    EXPECT_EQ(StripDefaults::stripName(15), "CH.16");
}

TEST(StripDefaults, AspectsTouchOnlyTheirFieldsAndNeverTheOscillator)
{
    StripArray strips = defaults();
    StripSettings& r = strips[4];
    r.OscInterval = 12;
    r.OscController = 1;
    r.OscMin = 3;
    r.OscMax = 99;
    r.MidiChannel = 11;
    r.Muted = 1;
    r.PanValue = 5;
    r.Group = 9;
    // Mutes clears only Muted; the channel and pan keep their edits.
    StripDefaults::reset(strips, MixerAspect::Mutes);
    EXPECT_EQ(r.Muted, 0);
    EXPECT_EQ(r.MidiChannel, 11);
    EXPECT_EQ(r.PanValue, 5);
    // MidiChannels puts the channel back to the strip index, 4, and leaves Group as edited.
    StripDefaults::reset(strips, MixerAspect::MidiChannels);
    EXPECT_EQ(r.MidiChannel, 4);
    EXPECT_EQ(r.Group, 9);
    // Even All leaves the oscillator fields untouched.
    StripDefaults::reset(strips, MixerAspect::All);
    EXPECT_EQ(r.Group, 0);
    EXPECT_EQ(r.PanValue, 63);
    EXPECT_EQ(r.OscInterval, 12);
    EXPECT_EQ(r.OscController, 1);
    EXPECT_EQ(r.OscMin, 3);
    EXPECT_EQ(r.OscMax, 99);
}

TEST(StripSettings, FieldOrderMatchesTheRecordLayout)
{
    StripSettings s;
    // Field f gets f + 1, so FaderSendType at index 10 reads 11 and knobValue(3) at index 17 reads
    // 18.
    for (int f = 0; f < StripSettings::FieldCount; ++f)
        s.field(f) = f + 1;
    const auto* raw = reinterpret_cast<const std::int32_t*>(&s);
    for (int f = 0; f < StripSettings::FieldCount; ++f)
        EXPECT_EQ(raw[f], f + 1);
    EXPECT_EQ(s.FaderSendType, 11);
    EXPECT_EQ(s.Knob4Controller, 21);
    EXPECT_EQ(s.knobValue(3), 18);
}
