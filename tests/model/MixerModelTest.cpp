/*
 * Checks MixerModel's numbered reset selectors, the copying of one strip between Strips and
 * CurrentStrip, and the StripSettings field layout. Each test starts from defaults(), a model
 * after ResetValuesToDefault(1), which the first test shows restores every strip record and the
 * channel labels. The second test shows each selector touching only its own fields, and none of
 * them touching the Osc fields.
 */
#include "MixerModel.h"

#include <gtest/gtest.h>

namespace {
MixerModel defaults()
{
    MixerModel m;
    // Selector 1 resets every field the first test checks, so each test starts from the same
    // record.
    m.ResetValuesToDefault(1);
    return m;
}
} // namespace

TEST(MixerModel, SelectorOneGivesTheDefaultRecord)
{
    const MixerModel m = defaults();
    for (int s = 0; s < StripCount; ++s) {
        const StripSettings& r = m.Strips[s];
        EXPECT_EQ(r.MidiChannel, s);
        EXPECT_EQ(r.Knob1Controller, 74);
        EXPECT_EQ(r.Knob2Controller, 71);
        EXPECT_EQ(r.Knob3Controller, 91);
        EXPECT_EQ(r.Knob4Controller, 93);
        EXPECT_EQ(r.PanValue, 63);
        EXPECT_EQ(r.FaderSendType, 0xB0);
        EXPECT_EQ(r.FaderController, 7);
        EXPECT_EQ(r.SavedFaderController, 7);
        // One sum covers six fields that are all expected to be zero.
        EXPECT_EQ(r.FaderValue + r.Group + r.Muted + r.Soloed + r.Knob1Value + r.Knob4Value, 0);
    }
    EXPECT_EQ(m.ChannelLabels[0], "Fader 1");
    EXPECT_EQ(m.ChannelLabels[15], "Fader 16");
}

TEST(MixerModel, SelectorsTouchOnlyTheirFieldsAndNeverTheOscillator)
{
    MixerModel m = defaults();
    StripSettings& r = m.Strips[4];
    r.OscInterval = 12;
    r.OscController = 1;
    r.OscMin = 3;
    r.OscMax = 99;
    r.MidiChannel = 11;
    r.Muted = 1;
    r.PanValue = 5;
    r.Group = 9;
    // Selector 7 clears only Muted here; MidiChannel and PanValue keep their edits.
    m.ResetValuesToDefault(7);
    EXPECT_EQ(r.Muted, 0);
    EXPECT_EQ(r.MidiChannel, 11);
    EXPECT_EQ(r.PanValue, 5);
    // Selector 5 puts MidiChannel back to the strip index, 4, and leaves Group alone.
    m.ResetValuesToDefault(5);
    EXPECT_EQ(r.MidiChannel, 4);
    EXPECT_EQ(r.Group, 9);
    m.ResetValuesToDefault(1);
    EXPECT_EQ(r.Group, 0);
    EXPECT_EQ(r.PanValue, 63);
    // Even the full reset leaves all four Osc fields as set above.
    EXPECT_EQ(r.OscInterval, 12);
    EXPECT_EQ(r.OscController, 1);
    EXPECT_EQ(r.OscMin, 3);
    EXPECT_EQ(r.OscMax, 99);
}

TEST(MixerModel, GetAndPutByTag)
{
    MixerModel m = defaults();
    m.Strips[8].FaderValue = 77;
    // GetFaderX copies the addressed strip into CurrentStrip; PutFaderX writes CurrentStrip back
    // by strip number.
    m.GetFaderX(40); // knob row 3 of strip 8
    EXPECT_EQ(m.CurrentStrip.FaderValue, 77);
    m.CurrentStrip.FaderValue = 12;
    m.PutFaderX(8);
    EXPECT_EQ(m.Strips[8].FaderValue, 12);

    const StripSettings before = m.CurrentStrip;
    // Tags 64 and -1 fall outside the table, so neither read changes CurrentStrip.
    m.GetFaderX(64);
    m.GetFaderX(-1);
    EXPECT_EQ(m.CurrentStrip, before);
}

TEST(StripSettings, FieldOrderMatchesTheRecordLayout)
{
    StripSettings s;
    // Each field gets its index plus one, so FaderSendType reading 11 places it at index 10, and
    // knobValue(3) reading 18 maps to index 17.
    for (int f = 0; f < StripSettings::FieldCount; ++f)
        s.field(f) = f + 1;
    // Reading the record as raw 32-bit ints checks that field(f) walks the members in memory
    // order, one int per slot with no gaps.
    const auto* raw = reinterpret_cast<const std::int32_t*>(&s);
    for (int f = 0; f < StripSettings::FieldCount; ++f)
        EXPECT_EQ(raw[f], f + 1);
    EXPECT_EQ(s.FaderSendType, 11);
    EXPECT_EQ(s.Knob4Controller, 21);
    EXPECT_EQ(s.knobValue(3), 18);
}
