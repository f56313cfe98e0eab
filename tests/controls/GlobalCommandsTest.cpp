/*
 * Tests the menu commands that act on the whole mixer: reset all controllers, panic, send all
 * values and full reset. Each test first sets up strips through the fixture helpers such as
 * editStrip, clickMute and turnKnob. It then clears the captured MIDI output and triggers the menu
 * action. Finally it compares the captured messages, the status line and the strip settings with
 * expectations built inside the test. knobPasses builds the expected knob refresh from the strips'
 * current settings.
 */
#include "ChannelControlsFixture.h"
#include "FaderSection.h"
#include "KnobSection.h"
#include "MainMenu.h"
#include "PanMuteSoloSection.h"
#include "TBitCheckBox.h"
#include "TQXSlider.h"
#include "TRangeSlider.h"
#include "TXSpinSlider.h"

#include <QAction>

namespace {
using GlobalCommandsTest = ChannelControlsFixture;

// Builds the knob part of a refresh: one pass over every knob in knob order, then the same pass
// again. Knob k belongs to strip k % StripCount and to the row knobRowOfTag(k), and sends that
// strip's controller and value for the row on the strip's channel.
ByteList knobPasses(const StripArray& strips)
{
    ByteList pass;
    for (int k = 0; k < KnobCount; ++k) {
        const StripSettings& s = strips[std::size_t(k % StripCount)];
        pass.push_back(cc(s.MidiChannel, s.knobController(knobRowOfTag(k)), s.knobValue(knobRowOfTag(k))));
    }
    ByteList both = pass;
    both.insert(both.end(), pass.begin(), pass.end());
    return both;
}
} // namespace

TEST_F(GlobalCommandsTest, EmergencyCommandsUseTheRawChannelsWhateverTheStrips)
{
    // The emergency messages go to the 16 raw MIDI channels, not to the strips' channels. Reset
    // sends five controllers per channel: 99 and 98 (NRPN select, both 127), 121 (reset all
    // controllers), 64 (sustain off) and 123 (all notes off). Panic sends only 123.
    ByteList reset;
    ByteList panic;
    for (int c = 0; c < 16; ++c) {
        for (const Bytes& m : ByteList{cc(c, 99, 127), cc(c, 98, 127), cc(c, 121, 0), cc(c, 64, 0),
                                       cc(c, 123, 0)})
            reset.push_back(m);
        panic.push_back(cc(c, 123, 0));
    }
    // 16 channels times 5 messages gives 80. The first is control change on channel 1 (0xB0) with
    // controller 99 (0x63) and 127. The last is channel 16 (0xBF) with controller 123 (0x7B).
    ASSERT_EQ(reset.size(), 80u);
    EXPECT_EQ(reset.front(), (Bytes{0xB0, 0x63, 0x7F}));
    EXPECT_EQ(reset.back(), (Bytes{0xBF, 0x7B, 0x00}));

    struct Case
    {
        const char* name;
        QAction* action;
        ByteList expected;
        QString status;
    };
    const std::vector<Case> cases{
        {"reset all controllers", m_form->menu()->MidiReset1, reset, "Send finished (Reset all Controllers)"},
        {"panic", m_form->menu()->Panic1, panic, "Send finished (All notes off)"},
    };
    editStrip(0, [&](StripSettings& r) { r.MidiChannel = 2; }); // strip 1 on channel 3: changes nothing here
    clickMute(5);
    // Snapshot of the strips, so the loop can check that neither command changes a strip's
    // settings or mute state.
    const StripArray before = m_form->mixer().strips();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearSent();
        c.action->trigger();
        EXPECT_EQ(sent(), c.expected);
        EXPECT_EQ(statusText(), c.status);
        EXPECT_EQ(m_form->mixer().strips(), before);
    }
}

TEST_F(GlobalCommandsTest, SendAllValuesSendsAMutedStripsKnobsAndPanButNotItsFader)
{
    for (int s = 0; s < StripCount; ++s)
        editStrip(s, [&](StripSettings& r) { r.FaderValue = 40 + s; });
    editStrip(4, [&](StripSettings& r) { r.Knob1Value = 12; });
    editStrip(4, [&](StripSettings& r) { r.PanValue = 63; });
    clickMute(4);
    clearSent();
    m_form->menu()->SendallValues1->trigger();

    // Expected order: both knob passes, then faders, then pans. Strip 4's own settings still feed
    // its knob and pan messages.
    ByteList expected = knobPasses(m_form->mixer().strips());
    // Strip 4 is muted, so the only fader message missing is its own.
    for (int s = 0; s < StripCount; ++s)
        if (s != 4)
            expected.push_back(cc(s, 7, 40 + s));
    for (int s = 0; s < StripCount; ++s)
        expected.push_back(cc(s, 10, 63));
    EXPECT_EQ(sent(), expected); // and no mute message
    // Fader 9 shows the stored 40 + 9.
    EXPECT_EQ(m_form->faders()->fader(9)->CurrentValue(), 49);
    // Sending everything does not unmute strip 4.
    EXPECT_TRUE(channels().muteButton(4)->Checked());
    EXPECT_EQ(statusText(), "Send finished (All Values)");
}

TEST_F(GlobalCommandsTest, ResetAllValuesPutsEverythingBackAndSendsIt)
{
    m_form->mixer().setChannelLabel(2, "Bass");
    m_form->mixer().setFaderMaximum(3, 90);
    turnKnob(33, 90);
    dragPan(6, 2);
    clickSolo(8);
    editStrip(10, [&](StripSettings& r) { r.MidiChannel = 3; });
    editStrip(11, [&](StripSettings& r) { r.FaderValue = 77; });
    clearSent();

    m_form->menu()->GSReset1->trigger();

    // Every strip is back on its own channel, unmuted and unsoloed, including strip 10, which was
    // moved to channel 3.
    const StripArray& strips = m_form->mixer().strips();
    for (int s = 0; s < StripCount; ++s) {
        EXPECT_EQ(strips[std::size_t(s)].MidiChannel, s);
        EXPECT_EQ(strips[std::size_t(s)].Muted, 0);
        EXPECT_EQ(strips[std::size_t(s)].Soloed, 0);
    }
    EXPECT_EQ(m_form->mixer().channelLabel(2), "Fader 3");
    EXPECT_EQ(m_form->faders()->fader(2)->toolTip(), "Fader 3");
    // The fader maximum of 90 returns to 126. The knob turned to 90 is back at 0, and the dragged
    // pan is back at centre 63.
    EXPECT_EQ(m_form->faders()->fader(3)->MaximumValue(), 126);
    EXPECT_EQ(muteButtons(), std::vector<bool>(StripCount, false));
    EXPECT_EQ(soloButtons(), std::vector<bool>(StripCount, false));
    EXPECT_EQ(knobs().knob(33)->Position(), 0);
    EXPECT_EQ(channels().pan(6)->MinPosition(), 63);

    // The knob passes are built from the reset strips, so they carry the default controllers and
    // zero values.
    ByteList expected = knobPasses(strips);
    // Every fader goes out at 0, including strip 11's earlier 77.
    for (int s = 0; s < StripCount; ++s)
        expected.push_back(cc(s, 7, 0));
    for (int s = 0; s < StripCount; ++s) {
        if (s == 6)
            expected.push_back(cc(6, 10, 63)); // the pan that moved back
        expected.push_back(cc(s, 10, 63));
    }
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(statusText(), "Full Reset done");
}
