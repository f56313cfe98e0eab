/*
 * Checks MixerFileCodec::sanitize, which corrects out-of-range values of a MixerSetup in place and
 * returns how many it changed. Most cases start from MixerSetup::defaults(), spoil one value, and
 * expect a count of 1 and a setup that differs from the spoiled one only in that corrected value.
 * MIDI data values are clamped into 0..127 and MidiChannel into 0..15. Fader send types snap to
 * the nearer of 0xB0 and 0xC0, and any out-of-range group becomes 0. Effect values clamp to 127
 * and programs to 7, while some strip fields and two spare effect bytes are left as stored.
 */
#include "MixerFileCodec.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using Field = std::function<std::int32_t&(MixerSetup&)>;

// Strip fields that end up in a MIDI message.
constexpr std::int32_t StripSettings::*CheckedFields[] = {
    &StripSettings::MidiChannel,     &StripSettings::Knob1Value,
    &StripSettings::Knob1Controller, &StripSettings::Knob2Value,
    &StripSettings::Knob2Controller, &StripSettings::PanValue,
    &StripSettings::FaderValue,      &StripSettings::FaderSendType,
    &StripSettings::FaderController, &StripSettings::SavedFaderController,
    &StripSettings::OscController,   &StripSettings::OscMin,
    &StripSettings::OscMax,          &StripSettings::Knob3Value,
    &StripSettings::Knob3Controller, &StripSettings::Knob4Value,
    &StripSettings::Knob4Controller,
};

// Returns an accessor for one member of strip 3, so one case table can name any strip field.
Field stripField(std::int32_t StripSettings::*member)
{
    return [member](MixerSetup& s) -> std::int32_t& { return s.Strips[3].*member; };
}

} // namespace

TEST(MixerFileSanitize, CleanSetupNeedsNoCorrection)
{
    // Starts from defaults, which must themselves need no correction for the zero count below to
    // hold.
    MixerSetup setup = MixerSetup::defaults();
    // Edges of every range, and fields the sanitiser leaves as stored.
    StripSettings& s = setup.Strips[9];
    s.MidiChannel = 15;
    s.Knob1Value = 127;
    s.PanValue = 127;
    s.FaderSendType = ProgramChangeStatus;
    s.OscMax = 127;
    // 126 is the highest group accepted, while 127 is corrected to 0 in the next test.
    s.Group = 126;
    // Muted, Soloed and OscInterval are not range-checked, so even -7 and -1 stay.
    s.Muted = -7;
    s.Soloed = 2;
    s.OscInterval = -1;
    setup.faderLimits[9] = {0, 127};
    setup.EffectSettings[0][4] = 255;
    // A knob limit with its minimum above its maximum is not corrected.
    setup.knobLimits[40] = {255, 0};

    MixerSetup copy = setup;
    EXPECT_EQ(MixerFileCodec::sanitize(copy), 0);
    EXPECT_EQ(copy, setup);
}

TEST(MixerFileSanitize, CorrectsToTheNearestValidValue)
{
    struct Case
    {
        const char* what;
        Field field;
        std::int32_t stored;
        std::int32_t corrected;
    };
    // Fader 2's limits are checked through the same Field type as the strip members.
    const Field faderMax = [](MixerSetup& s) -> std::int32_t& { return s.faderLimits[2].MaximumValue; };
    const Field faderMin = [](MixerSetup& s) -> std::int32_t& { return s.faderLimits[2].MinimumValue; };
    // For send types, ties go to 0xB0: 0xB8 is 8 from both targets, while 0xB9 is 7 from 0xC0 and
    // 9 from 0xB0. A channel nibble, as in 0xB5, is dropped. Groups are not moved to the nearest
    // value: 127, 2411 and -1 all become 0.
    const Case cases[] = {
        {"channel below", stripField(&StripSettings::MidiChannel), -1, 0},
        {"channel above", stripField(&StripSettings::MidiChannel), 16, 15},
        {"channel far above", stripField(&StripSettings::MidiChannel), INT_MAX, 15},
        {"knob 1 value", stripField(&StripSettings::Knob1Value), 128, 127},
        {"knob 1 controller", stripField(&StripSettings::Knob1Controller), -5, 0},
        {"knob 2 value", stripField(&StripSettings::Knob2Value), INT_MIN, 0},
        {"knob 2 controller", stripField(&StripSettings::Knob2Controller), 300, 127},
        {"knob 3 value", stripField(&StripSettings::Knob3Value), 200, 127},
        {"knob 3 controller", stripField(&StripSettings::Knob3Controller), -1, 0},
        {"knob 4 value", stripField(&StripSettings::Knob4Value), 128, 127},
        {"knob 4 controller", stripField(&StripSettings::Knob4Controller), INT_MAX, 127},
        {"pan", stripField(&StripSettings::PanValue), 128, 127},
        {"fader value", stripField(&StripSettings::FaderValue), -100, 0},
        {"fader controller", stripField(&StripSettings::FaderController), 255, 127},
        {"saved fader controller", stripField(&StripSettings::SavedFaderController), 1000, 127},
        {"oscillator controller", stripField(&StripSettings::OscController), -2, 0},
        {"oscillator min", stripField(&StripSettings::OscMin), 128, 127},
        {"oscillator max", stripField(&StripSettings::OscMax), -128, 0},
        {"send type 0", stripField(&StripSettings::FaderSendType), 0, 0xB0},
        {"send type note on", stripField(&StripSettings::FaderSendType), 0x90, 0xB0},
        {"send type on channel 5", stripField(&StripSettings::FaderSendType), 0xB5, 0xB0},
        {"send type tie", stripField(&StripSettings::FaderSendType), 0xB8, 0xB0},
        {"send type past the tie", stripField(&StripSettings::FaderSendType), 0xB9, 0xC0},
        {"send type pitch bend", stripField(&StripSettings::FaderSendType), 0xE0, 0xC0},
        {"send type far below", stripField(&StripSettings::FaderSendType), INT_MIN, 0xB0},
        {"send type far above", stripField(&StripSettings::FaderSendType), INT_MAX, 0xC0},
        {"fader maximum above", faderMax, 200, 127},
        {"fader maximum below", faderMax, -1, 0},
        {"fader minimum below", faderMin, INT_MIN, 0},
        {"fader minimum above", faderMin, 128, 127},
        {"group beyond the selector", stripField(&StripSettings::Group), 2411, 0},
        {"group 127", stripField(&StripSettings::Group), 127, 0},
        {"group below", stripField(&StripSettings::Group), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixerSetup setup = MixerSetup::defaults();
        c.field(setup) = c.stored;
        MixerSetup expected = setup;
        c.field(expected) = c.corrected;

        // Exactly one correction is counted for the one spoiled value.
        EXPECT_EQ(MixerFileCodec::sanitize(setup), 1);
        EXPECT_EQ(setup, expected); // and nothing else moved
    }
}

TEST(MixerFileSanitize, CountsEveryCorrectedValue)
{
    MixerSetup setup = MixerSetup::defaults();
    // All 17 checked members of all 16 strips are set to -1, which is out of range for each of
    // them.
    for (StripSettings& s : setup.Strips)
        for (auto member : CheckedFields)
            s.*member = -1;
    for (auto& f : setup.faderLimits)
        f = {128, -1};

    // 16 strips × 17 fields plus 16 faders × both limits = 304 corrections.
    EXPECT_EQ(MixerFileCodec::sanitize(setup), 16 * 17 + 16 * 2);
    // A second pass finds nothing, so sanitised output is already valid.
    EXPECT_EQ(MixerFileCodec::sanitize(setup), 0);
    // -1 is nearer 0xB0 than 0xC0.
    EXPECT_EQ(setup.Strips[0].FaderSendType, 0xB0);
    EXPECT_EQ(setup.faderLimits[15], (MixerSetup::FaderLimits{127, 0}));
}

TEST(MixerFileSanitize, EffectBytesStayWithinWhatTheCardTakes)
{
    struct Case
    {
        const char* what;
        int row, column;
        std::uint8_t stored, corrected;
    };
    // Row 0 is reverb and row 1 chorus, with six bytes each. Column 1 is a program limited to 7,
    // and reverb columns 4 and 5 are spare and kept whatever they hold.
    const Case cases[] = {
        {"reverb level", 0, 0, 200, 127},
        {"reverb program", 0, 1, 8, 7},
        {"reverb program far above", 0, 1, 255, 7},
        {"reverb time", 0, 2, 128, 127},
        {"reverb feedback", 0, 3, 255, 127},
        {"reverb spare byte", 0, 4, 255, 255},
        {"reverb last spare byte", 0, 5, 200, 200},
        {"chorus level", 1, 0, 128, 127},
        {"chorus program", 1, 1, 200, 7},
        {"chorus delay", 1, 2, 200, 127},
        {"chorus feedback", 1, 3, 200, 127},
        {"chorus rate", 1, 4, 200, 127},
        {"chorus depth", 1, 5, 129, 127},
        {"top of a value", 1, 5, 127, 127},
        {"top of a program", 1, 1, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixerSetup setup = MixerSetup::defaults();
        setup.EffectSettings[c.row][c.column] = c.stored;
        MixerSetup expected = setup;
        expected.EffectSettings[c.row][c.column] = c.corrected;

        // A stored value that is already valid counts as no correction.
        EXPECT_EQ(MixerFileCodec::sanitize(setup), c.stored == c.corrected ? 0 : 1);
        EXPECT_EQ(setup, expected);
    }

    MixerSetup all = MixerSetup::defaults();
    for (auto& row : all.EffectSettings)
        row.fill(200);
    // Of the 12 bytes set to 200, the two spare ones stay, so 10 are corrected.
    EXPECT_EQ(MixerFileCodec::sanitize(all), 10) << "ten bytes are sent, two spare ones are not";
}
