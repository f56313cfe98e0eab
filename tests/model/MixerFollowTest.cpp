/*
 * Checks Mixer::follow, which applies an incoming short message to the strips on its channel. The
 * matching fader, pan or knob moves, the strip emits changed for that aspect, nothing goes back to
 * the sink and the status line keeps its text. A message that no control of the strip uses is
 * ignored, and follow returns false. Other tests cover strips sharing a channel, grouped faders,
 * fader range limits, muted and soloed strips whose held controllers keep arriving values until
 * unmute, and which controllers Reset All Controllers changes.
 */
#include "Mixer.h"
#include "RecordingMidiSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Message = std::vector<int>;
using Messages = std::vector<Message>;

using RecordingSink = RecordingMidiSink;

struct Changed
{
    int strip;
    MixerAspect aspect;
    friend bool operator==(const Changed&, const Changed&) = default;
};

class MixerFollowTest : public ::testing::Test
{
protected:
    // Resets values and controls, puts a marker in the status line and empties the sink, so a test
    // can see that follow sends nothing and leaves the status alone. changed is connected last so
    // that setup emits go unrecorded.
    void SetUp() override
    {
        mixer.ResetValuesToDefault(MixerAspect::All);
        mixer.UpdateControls(MixerAspect::All);
        mixer.status().show("before");
        sink.sent.clear();
        QObject::connect(&mixer, &Mixer::changed,
                         [this](int s, MixerAspect a) { changes.push_back({s, a}); });
    }
    // Copies the strip's settings, applies change and writes them back with setStrip, which is how
    // each test alters a strip.
    void edit(int s, const std::function<void(StripSettings&)>& change)
    {
        StripSettings r = mixer.strip(s);
        change(r);
        mixer.setStrip(s, r);
    }

    RecordingSink sink;
    // Declared after sink, so it is built after sink exists; Mixer takes the sink in its
    // constructor.
    Mixer mixer{sink};
    std::vector<Changed> changes;
};

// Each arriving message moves one control of the strip on its channel,
// sends nothing and leaves the status line as it was.
TEST_F(MixerFollowTest, EachControlFollowsItsMessageWithoutEcho)
{
    // shown reads the value under test back from the mixer, and aspect is the single changed
    // signal expected for strip 3.
    struct Case
    {
        const char* what;
        std::function<void(StripSettings&)> setup;
        ShortMessage arriving;
        MixerAspect aspect;
        std::function<int(const Mixer&)> shown;
        int expected;
    };
    // Strip 3 sits on channel 3 unless a case changes it, which is why the messages use status
    // 0xB3 or 0xC3.
    const int s = 3;
    const Case cases[] = {
        {"CC7 moves the fader", nullptr, {0xB3, 7, 90}, MixerAspect::Faders,
         [](const Mixer& m) { return m.fader(3).position; }, 90},
        {"the fader's own controller moves it", [](StripSettings& r) { r.FaderController = 11; },
         {0xB3, 11, 44}, MixerAspect::Faders, [](const Mixer& m) { return m.strip(3).FaderValue; }, 44},
        {"a program-change fader follows program changes",
         [](StripSettings& r) {
             // For a program-change fader, the program number from 0xC3 lands in FaderController,
             // so 12 is read back there.
             r.FaderSendType = ProgramChangeStatus;
             r.FaderController = 0;
         },
         {0xC3, 12, 0}, MixerAspect::Faders, [](const Mixer& m) { return m.strip(3).FaderController; }, 12},
        {"CC10 moves the pan", nullptr, {0xB3, 10, 20}, MixerAspect::Pans,
         [](const Mixer& m) { return m.controls(3).panPosition; }, 20},
        {"knob row 1's controller moves it", nullptr, {0xB3, 74, 33}, MixerAspect::Knobs,
         [](const Mixer& m) { return int(m.knob(3).position); }, 33},
        {"knob row 4's controller moves it", nullptr, {0xB3, 93, 101}, MixerAspect::Knobs,
         [](const Mixer& m) { return m.strip(3).Knob4Value; }, 101},
        {"a strip on another channel follows that channel",
         [](StripSettings& r) { r.MidiChannel = 12; }, {0xBC, 10, 5}, MixerAspect::Pans,
         [](const Mixer& m) { return m.strip(3).PanValue; }, 5},
        {"Reset All Controllers gives an expression fader 127",
         [](StripSettings& r) {
             // Controller 11 makes this an expression fader; the value starts at 30 so that the
             // reset to 127 is visible.
             r.FaderController = 11;
             r.FaderValue = 30;
         },
         {0xB3, 121, 0}, MixerAspect::Faders, [](const Mixer& m) { return m.strip(3).FaderValue; }, 127},
        {"Reset All Controllers gives a modulation knob 0",
         [](StripSettings& r) {
             // Row 2 is put on controller 1 at 90 so that the reset to 0 is visible; knob(16 + 3)
             // reads that knob for strip 3.
             r.Knob2Controller = 1;
             r.Knob2Value = 90;
         },
         {0xB3, 121, 0}, MixerAspect::Knobs, [](const Mixer& m) { return int(m.knob(16 + 3).position); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSink out;
        // Each case builds its own sink and mixer so that one case's setup cannot carry into the
        // next.
        Mixer m{out};
        m.ResetValuesToDefault(MixerAspect::All);
        m.UpdateControls(MixerAspect::All);
        m.status().show("before");
        if (c.setup) {
            StripSettings r = m.strip(s);
            c.setup(r);
            m.setStrip(s, r);
        }
        out.sent.clear();
        std::vector<Changed> seen;
        // Only strip 3's changes are kept, so exactly one entry shows that follow touched one
        // aspect of that strip.
        QObject::connect(&m, &Mixer::changed, [&seen](int strip, MixerAspect a) {
            if (strip == 3)
                seen.push_back({strip, a});
        });
        EXPECT_TRUE(m.follow(c.arriving));
        EXPECT_EQ(c.shown(m), c.expected);
        EXPECT_EQ(seen, (std::vector<Changed>{{s, c.aspect}}));
        EXPECT_TRUE(out.sent.empty());
        EXPECT_EQ(m.status().text(), "before");
    }
}

TEST_F(MixerFollowTest, WhatNoControlShowsMovesNothing)
{
    const ShortMessage ignored[] = {
        {0x93, 60, 100},  // a note
        {0xB3, 1, 50},    // a controller no control of the strip sends
        {0xC3, 5, 0},     // a program change on a level fader
        {0xE3, 0, 64},    // pitch bend
        {0xB3, 121, 0},   // reset, with nothing that it resets on the strip
    };
    // Every entry is on strip 3's channel, so each false result comes from the message itself, not
    // from the channel.
    for (const ShortMessage& m : ignored) {
        EXPECT_FALSE(mixer.follow(m));
    }
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(MixerFollowTest, EveryStripOnTheChannelFollows)
{
    edit(5, [](StripSettings& r) { r.MidiChannel = 3; });
    // One message moves both strip 3 and strip 5, now also on channel 3; display shows the value
    // as text.
    mixer.follow({0xB3, 7, 64});
    EXPECT_EQ(mixer.fader(3).position, 64);
    EXPECT_EQ(mixer.fader(5).position, 64);
    EXPECT_EQ(mixer.fader(5).display, "64");
}

TEST_F(MixerFollowTest, AGroupDoesNotMoveWithAFollowedFader)
{
    for (int s : {1, 2})
        edit(s, [](StripSettings& r) { r.Group = 4; });
    mixer.moveFader(1, 100);
    // Strip 2 keeps 100, so a followed move on strip 1 does not spread through group 4.
    mixer.follow({0xB1, 7, 20});
    EXPECT_EQ(mixer.fader(1).position, 20);
    EXPECT_EQ(mixer.strip(2).FaderValue, 100);
}

TEST_F(MixerFollowTest, AFollowedFaderStaysInItsRangeAndShowsTheValue)
{
    // The maximum of 80 caps the position, while display and FaderValue keep the arriving 120.
    mixer.setFaderMaximum(2, 80);
    mixer.follow({0xB2, 7, 120});
    EXPECT_EQ(mixer.fader(2).position, 80);
    EXPECT_EQ(mixer.fader(2).display, "120");
    EXPECT_EQ(mixer.strip(2).FaderValue, 120);
}

// A muted strip stores the level that arrives; the thru holds it back, and
// unmuting sends it.
TEST_F(MixerFollowTest, AMutedStripKeepsTheArrivingLevelForItsUnmute)
{
    // Muting strip 4 holds back controller 7 and nothing else; other strips hold nothing.
    mixer.mute(4, true);
    sink.sent.clear();
    EXPECT_TRUE(mixer.heldControllers(4).test(7));
    EXPECT_EQ(mixer.heldControllers(4).count(), 1u);
    EXPECT_TRUE(mixer.heldControllers(3).none());

    mixer.follow({0xB4, 7, 55});
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(mixer.fader(4).position, 55);
    EXPECT_TRUE(mixer.controls(4).muteLit);

    // Unmuting sends the level that arrived while muted, 55, and releases the hold.
    mixer.mute(4, false);
    EXPECT_EQ(sink.sent, (Messages{{0xB4, 7, 55}}));
    EXPECT_TRUE(mixer.heldControllers(4).none());
}

TEST_F(MixerFollowTest, WhatASoloOrAProgramFaderHoldsBack)
{
    edit(6, [](StripSettings& r) { r.FaderController = 11; });
    edit(7, [](StripSettings& r) {
        r.FaderSendType = ProgramChangeStatus;
        r.FaderController = 3;
    });
    // Soloing strip 0 holds the other strips: strip 6 holds its fader controller 11 rather than 7,
    // and strip 7, whose fader sends program changes, holds 7.
    mixer.solo(0, true);
    EXPECT_TRUE(mixer.heldControllers(0).none());
    EXPECT_TRUE(mixer.heldControllers(6).test(11));
    EXPECT_FALSE(mixer.heldControllers(6).test(7));
    // Muted by channel volume.
    EXPECT_TRUE(mixer.heldControllers(7).test(7));
}

TEST_F(MixerFollowTest, AResetThatWouldUnmuteAMutedExpressionStripSaysItsMuteAgain)
{
    edit(2, [](StripSettings& r) { r.FaderController = 11; });
    mixer.mute(2, true);
    sink.sent.clear();
    // The reset would bring controller 11 to 127 while the strip is muted. The mixer sends 11 at 0
    // again and stores 127 as the fader value.
    mixer.follow({0xB2, 121, 0});
    EXPECT_EQ(sink.sent, (Messages{{0xB2, 11, 0}}));
    EXPECT_EQ(mixer.strip(2).FaderValue, 127);
}

TEST_F(MixerFollowTest, TheLastWriterWins)
{
    // Local moves and followed messages write the same value; whichever comes last is what the
    // strip holds, and the next local move sends from it.
    mixer.moveFader(1, 30);
    EXPECT_EQ(sink.sent, (Messages{{0xB1, 7, 30}}));
    mixer.follow({0xB1, 7, 99});
    EXPECT_EQ(mixer.fader(1).position, 99);
    sink.sent.clear();
    mixer.moveFader(1, 10);
    EXPECT_EQ(sink.sent, (Messages{{0xB1, 7, 10}}));
    EXPECT_EQ(mixer.strip(1).FaderValue, 10);
}

TEST(MixerControllerReset, WhatTheSynthResets)
{
    const std::pair<int, int> table[] = {{1, 0},  {11, 127}, {64, 0}, {65, 0}, {66, 0},
                                         {67, 0}, {7, -1},   {10, -1}, {91, -1}, {74, -1}};
    // Controller 11 resets to 127, matching the expression-fader case above, and 1 resets to 0,
    // matching the modulation knob; << controller names the failing row.
    for (auto [controller, value] : table)
        EXPECT_EQ(Mixer::valueAfterControllerReset(controller), value) << controller;
}

} // namespace
