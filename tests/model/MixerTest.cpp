/*
 * Drives a Mixer through a RecordingMidiSink and checks, for each user action, the MIDI it sends,
 * the strip record it stores, the fader and control state it shows and the status line it writes.
 * The MixerTest fixture resets every aspect and empties the sink before each test, and edit()
 * changes a strip record directly rather than through a control. Effect bytes go to a separate
 * RecordingEffects card set with setEffectSink. The changed signal is watched to see which aspects
 * report and in what order. Oscillator tests call oscillatorTick by hand instead of waiting on a
 * timer.
 */
#include "EffectSink.h"
#include "Mixer.h"
#include "RecordingMidiSink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Message = std::vector<int>;
using Messages = std::vector<Message>;

using RecordingSink = RecordingMidiSink;

// Records the effect parameters that leave, as {parameter, value}.
class RecordingEffects : public EffectSink
{
public:
    void setEffectParameter(std::uint32_t parameter, std::uint32_t value) override
    {
        // Each pair is stored as a two-element Message, so the shared Messages comparisons work
        // for card parameters too.
        sent.push_back({int(parameter), int(value)});
    }
    Messages sent;
};

// Builds a control change as three ints: status 0xB0 plus the channel, then the controller and the
// value; cc(2, 7, 100) gives {0xB2, 7, 100}.
Message cc(int channel, int controller, int value)
{
    return {0xB0 + channel, controller, value};
}

class MixerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every aspect goes back to its default and the sink is then emptied, so each expectation
        // counts only what the test body sends.
        mixer.ResetValuesToDefault(MixerAspect::All);
        sink.sent.clear();
    }
    // Read-modify-write of one strip's record: change is any callable taking StripSettings&,
    // applied to a copy that setStrip stores back.
    void edit(int s, auto change)
    {
        StripSettings r = mixer.strip(s);
        change(r);
        mixer.setStrip(s, r);
    }

    RecordingSink sink;
    // Members are built in declaration order, so sink exists before mixer is handed it, and it
    // outlives mixer.
    Mixer mixer{sink};
};

TEST_F(MixerTest, AFaderMoveSendsStoresShowsAndSays)
{
    // One move checks four results at once: the control change on controller 7, the stored value,
    // the fader's position and display, and a status line that counts channels from 1.
    mixer.moveFader(2, 100);
    EXPECT_EQ(sink.sent, Messages{cc(2, 7, 100)});
    EXPECT_EQ(mixer.strip(2).FaderValue, 100);
    EXPECT_EQ(mixer.fader(2).position, 100);
    EXPECT_EQ(mixer.fader(2).display, "100");
    EXPECT_EQ(mixer.status().text(), "Channel: 3 Controller(7): 100");
}

TEST_F(MixerTest, AGroupMovesEveryMemberWithinItsOwnRangeAndTheMovedStripTwice)
{
    for (int s : {1, 4, 9})
        edit(s, [](StripSettings& r) { r.Group = 5; });
    mixer.setFaderMaximum(4, 80);  // a narrower member
    mixer.setFaderMinimum(9, 110); // a member that cannot go as low
    edit(9, [](StripSettings& r) { r.Muted = 1; });
    sink.sent.clear();

    // Moving strip 1 to 100 spreads the value over group 5. Strip 4 is clamped down to its maximum
    // of 80. Strip 9 is raised to its minimum of 110, but it sends nothing because it is muted.
    mixer.moveFader(1, 100);

    // Members in strip order (the muted one silent), then the moved strip again.
    EXPECT_EQ(sink.sent, (Messages{cc(1, 7, 100), cc(4, 7, 80), cc(1, 7, 100)}));
    EXPECT_EQ(mixer.strip(4).FaderValue, 80);
    EXPECT_EQ(mixer.strip(9).FaderValue, 110);
    EXPECT_EQ(mixer.fader(4).display, "80");
    EXPECT_EQ(mixer.fader(9).position, 110);
    EXPECT_EQ(mixer.strip(0).FaderValue, 0) << "strips outside the group stay";
}

TEST_F(MixerTest, AProgramChangeFaderMovesTheProgramAndKeepsTheLevel)
{
    edit(3, [](StripSettings& r) { r.FaderValue = 90; });
    // useProgramChange returns whether it switched, so the second call gives false; the old
    // controller, 7, is saved for the way back.
    EXPECT_TRUE(mixer.useProgramChange(3));
    EXPECT_FALSE(mixer.useProgramChange(3)) << "already program change";
    EXPECT_EQ(mixer.strip(3).SavedFaderController, 7);

    // Under program change the move sends the two-byte {0xC3, 12}, stores 12 as FaderController
    // and leaves the level, FaderValue, at 90.
    mixer.moveFader(3, 12);
    EXPECT_EQ(sink.sent, (Messages{{0xC3, 12}}));
    EXPECT_EQ(mixer.strip(3).FaderController, 12);
    EXPECT_EQ(mixer.strip(3).FaderValue, 90);
    EXPECT_EQ(mixer.status().text(), "Channel: 4 Program Change: 12");

    // Back to control change: the saved controller returns.
    EXPECT_TRUE(mixer.useControlChange(3));
    EXPECT_EQ(mixer.strip(3).FaderSendType, ControlChangeStatus);
    EXPECT_EQ(mixer.strip(3).FaderController, 7);
}

// One row of the mute table: the strip's send type, the mute state to set, and the single message
// expected.
struct MuteCase
{
    const char* name;
    std::int32_t sendType;
    bool muted;
    Message expected;
};

class MixerMuteTest : public MixerTest, public ::testing::WithParamInterface<MuteCase>
{
};

TEST_P(MixerMuteTest, AMuteSendsWhatItsSendTypeCanSilence)
{
    const MuteCase& c = GetParam();
    edit(5, [&](StripSettings& r) {
        r.FaderSendType = c.sendType;
        r.FaderValue = 88;
        r.FaderController = 11;
        // Muted starts opposite to the requested state, so every case is a real change.
        r.Muted = c.muted ? 0 : 1;
    });
    mixer.mute(5, c.muted);
    EXPECT_EQ(sink.sent, Messages{c.expected});
    EXPECT_EQ(mixer.strip(5).Muted, c.muted ? 1 : 0);
    EXPECT_EQ(mixer.controls(5).muteLit, c.muted);
    EXPECT_EQ(mixer.status().text(), c.muted ? "Muting Channel: 6" : "Unmuting Channel: 6");
}

// Under control change, a mute sends 0 on the fader's own controller, 11, and an unmute sends the
// stored level, 88. Under program change both go out on controller 7, with 0 to mute and 127 to
// unmute whatever the level.
INSTANTIATE_TEST_SUITE_P(
    SendTypes, MixerMuteTest,
    ::testing::Values(MuteCase{"ControlChangeMute", 0xB0, true, cc(5, 11, 0)},
                      MuteCase{"ControlChangeUnmute", 0xB0, false, cc(5, 11, 88)},
                      MuteCase{"ProgramChangeMute", 0xC0, true, cc(5, 7, 0)},
                      MuteCase{"ProgramChangeUnmute", 0xC0, false, cc(5, 7, 127)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerTest, ASoloMutesTheOthersAndItsEndRestoresTheirMutes)
{
    edit(2, [](StripSettings& r) { r.Muted = 1; });
    // Strip 2 is already muted before the solo, so its mute is one that must be saved and later
    // restored.
    mixer.UpdateControls(MixerAspect::Mutes);

    // Soloing strip 6 mutes the fifteen others, and strip 2 stays muted among them.
    mixer.solo(6, true);
    for (int s = 0; s < StripCount; ++s) {
        EXPECT_EQ(mixer.strip(s).Muted, s == 6 ? 0 : 1) << s;
        EXPECT_EQ(mixer.controls(s).muteLit, s != 6) << s;
    }
    EXPECT_EQ(mixer.strip(6).Soloed, 1);
    EXPECT_EQ(sink.sent.size(), 16u) << "every strip sends its mute state";
    EXPECT_EQ(mixer.status().text(), "Muting Channel: 16") << "the last mute line stands";

    // A second solo ends the first, then saves the restored mutes.
    mixer.solo(9, true);
    EXPECT_EQ(mixer.strip(6).Soloed, 0);
    EXPECT_FALSE(mixer.controls(6).soloLit);
    // soloSavedMute holds the mutes as they stood once the first solo was undone: strip 2 still
    // muted, strip 6 not.
    EXPECT_EQ(mixer.soloSavedMute(2), 1);
    EXPECT_EQ(mixer.soloSavedMute(6), 0);

    // Ending solo 9 restores those saved mutes, which leaves only strip 2 muted.
    mixer.solo(9, false);
    for (int s = 0; s < StripCount; ++s)
        EXPECT_EQ(mixer.strip(s).Muted, s == 2 ? 1 : 0) << s;
    EXPECT_EQ(mixer.strip(9).Soloed, 0);
}

TEST_F(MixerTest, MuteAllEndsASoloWithoutRestoring)
{
    mixer.solo(3, true);
    // setAllMutes(false) clears every mute and solo flag outright; the mutes saved by solo 3 are
    // not put back.
    mixer.setAllMutes(false);
    for (int s = 0; s < StripCount; ++s) {
        EXPECT_EQ(mixer.strip(s).Muted, 0);
        EXPECT_EQ(mixer.strip(s).Soloed, 0);
        EXPECT_FALSE(mixer.controls(s).soloLit);
    }
}

TEST_F(MixerTest, AKnobRefreshSendsEachKnobThenEveryRowAgain)
{
    // 300 does not fit in a byte, so the refresh sends and stores its low byte: 300 & 0xFF = 44.
    edit(4, [](StripSettings& r) { r.Knob2Value = 300; }); // beyond a byte
    mixer.UpdateControls(MixerAspect::Knobs);
    // 16 strips by 4 knob rows make 64 knobs, each sent twice.
    ASSERT_EQ(sink.sent.size(), 128u);
    // Knob 20 (strip 4, row 2) reports its byte and stores it.
    EXPECT_EQ(sink.sent[20], cc(4, 71, 300 & 0xFF));
    EXPECT_EQ(mixer.strip(4).Knob2Value, 300 & 0xFF);
    // The second pass goes row by row in strip order.
    EXPECT_EQ(sink.sent[64], cc(0, 74, 0));
    // A knob sits at 16 × (row − 1) + strip within a pass: strip 4 on row 2 is at 16 + 4 = 20 in
    // the first pass and 64 + 20 in the second.
    EXPECT_EQ(sink.sent[64 + 16 + 4], cc(4, 71, 300 & 0xFF));
}

TEST_F(MixerTest, AFaderRefreshShowsTheStoredValueAndSendsWhatTheRangeAllows)
{
    // Strip 1's maximum is 50 while its stored value will be 90. The refresh sends 50 and moves
    // the fader to 50, yet it shows and keeps 90.
    mixer.setFaderMaximum(1, 50);
    edit(1, [](StripSettings& r) { r.FaderValue = 90; });
    edit(2, [](StripSettings& r) { r.Muted = 1; });
    mixer.UpdateControls(MixerAspect::Faders);
    EXPECT_EQ(sink.sent.size(), 15u) << "the muted strip sends nothing";
    EXPECT_EQ(sink.sent[1], cc(1, 7, 50));
    EXPECT_EQ(mixer.fader(1).display, "90");
    EXPECT_EQ(mixer.fader(1).position, 50);
    EXPECT_EQ(mixer.strip(1).FaderValue, 90);
}

TEST_F(MixerTest, APanRefreshSendsMovedPansTwiceAndMutedPansOnce)
{
    // Strip 1's pan differs from the default, 63. Strip 2's pan also differs, but that strip is
    // muted.
    edit(1, [](StripSettings& r) { r.PanValue = 20; });
    edit(2, [](StripSettings& r) {
        r.PanValue = 100;
        r.Muted = 1;
    });
    mixer.UpdateControls(MixerAspect::Pans);
    // One pan message on controller 10 per strip, in strip order, with strip 1's sent a second
    // time right after its first.
    Messages expected;
    for (int s = 0; s < StripCount; ++s) {
        const int v = s == 1 ? 20 : (s == 2 ? 100 : 63);
        if (s == 1)
            expected.push_back(cc(s, 10, v));
        expected.push_back(cc(s, 10, v));
    }
    EXPECT_EQ(sink.sent, expected);
    EXPECT_EQ(mixer.controls(2).panPosition, 100);
}

TEST_F(MixerTest, AFullRefreshRunsTheAspectsInOrder)
{
    std::vector<MixerAspect> order;
    // A strip below zero marks a whole-mixer notice, so per-strip notices are left out of the
    // order.
    QObject::connect(&mixer, &Mixer::changed, [&](int strip, MixerAspect a) {
        if (strip < 0)
            order.push_back(a);
    });
    mixer.UpdateControls(MixerAspect::All);
    EXPECT_EQ(order, (std::vector<MixerAspect>{MixerAspect::Knobs, MixerAspect::Faders,
                                               MixerAspect::Groups, MixerAspect::Pans,
                                               MixerAspect::Mutes, MixerAspect::Solos}));
    // 64 knob turns + 64 again, 16 faders, 16 pans: 160 messages.
    EXPECT_EQ(sink.sent.size(), 160u);
}

TEST_F(MixerTest, ASetupAppliesAsAWholeAndComesBackUnchanged)
{
    // One item in each part of the setup is changed, so the round trip covers every part.
    MixerSetup setup = MixerSetup::defaults();
    setup.Strips[3].FaderValue = 44;
    // fader(3).minimum reading 10 shows that a faderLimits pair gives the maximum first and then
    // the minimum.
    setup.faderLimits[3] = {60, 10};
    setup.knobLimits[17] = {5, 99};
    setup.stripNames[0] = QStringLiteral("kick");
    setup.ChannelLabels[2] = QStringLiteral("Bass");
    setup.EffectSettings[1][2] = 9;
    mixer.applySetup(setup);
    EXPECT_TRUE(sink.sent.empty()) << "applying sends nothing; a refresh follows";

    setup.stripNames[0] = QStringLiteral("KICK"); // names show in upper case
    // captureSetup rebuilds a setup equal to the one applied, once the name is compared in upper
    // case.
    EXPECT_EQ(mixer.captureSetup(), setup);
    EXPECT_EQ(mixer.fader(3).minimum, 10);
    EXPECT_EQ(mixer.channelLabel(2), "Bass");
}

TEST_F(MixerTest, FaderLimitsDragEachOtherAndKeepThePositionInside)
{
    mixer.moveFader(0, 100);
    // Lowering the maximum below the position pulls the position down to 40.
    mixer.setFaderMaximum(0, 40);
    EXPECT_EQ(mixer.fader(0).position, 40);
    // A minimum above the maximum pushes the maximum up to 90, and the position with it.
    mixer.setFaderMinimum(0, 90);
    EXPECT_EQ(mixer.fader(0).maximum, 90);
    EXPECT_EQ(mixer.fader(0).position, 90);
    // In the same way, a maximum below the minimum drags the minimum down to 5.
    mixer.setFaderMaximum(0, 5);
    EXPECT_EQ(mixer.fader(0).minimum, 5);
}

TEST_F(MixerTest, AFailedSendIsReportedOnceOnTheNextLine)
{
    // failWith makes the recording sink report the send as failed, with this reason.
    sink.failWith = QStringLiteral("port gone");
    mixer.moveFader(0, 3);
    // The reason is added to the action's own line after two spaces.
    EXPECT_EQ(mixer.status().text(), "Channel: 1 Controller(7): 3  [MIDI not sent: port gone]");
    sink.failWith.clear();
    // The next successful send writes its line without the note.
    mixer.moveFader(0, 4);
    EXPECT_EQ(mixer.status().text(), "Channel: 1 Controller(7): 4");
}

TEST_F(MixerTest, AGroupSelectorShowsItsNumberOrDashes)
{
    // setGroup stores the group, shows its number and names it on the status line; resetGroup
    // shows dashes instead.
    mixer.setGroup(7, 3);
    EXPECT_EQ(mixer.strip(7).Group, 3);
    EXPECT_EQ(mixer.controls(7).groupDisplay, "3");
    EXPECT_EQ(mixer.status().text(), "Fadergroup: 3");
    mixer.resetGroup(7);
    EXPECT_EQ(mixer.controls(7).groupDisplay, "---");
    EXPECT_EQ(mixer.status().text(), "Fadergroup: ---");
}


// The oscillator button's line names the strip (from 1), not its channel.
TEST_F(MixerTest, AnOscillatorSwitchSaysItsStripAndAnyOnFollowsTheLastOne)
{
    // The status line uses the strip index plus one, so it still reads Channel: 3 even with
    // MidiChannel at 9.
    edit(2, [](StripSettings& r) { r.MidiChannel = 9; });
    std::vector<std::pair<int, MixerAspect>> changes;
    QObject::connect(&mixer, &Mixer::changed,
                     [&](int s, MixerAspect a) { changes.emplace_back(s, a); });

    mixer.switchOscillator(2, true);
    EXPECT_EQ(mixer.status().text(), "Oscillator on Channel: 3 - on");
    mixer.switchOscillator(15, true);
    // Strip 15 is still on, so switching strip 2 off leaves anyOscillatorOn true; it turns false
    // only when strip 15 goes off.
    mixer.switchOscillator(2, false);
    EXPECT_EQ(mixer.status().text(), "Oscillator on Channel: 3 - off");
    EXPECT_TRUE(mixer.anyOscillatorOn());
    mixer.switchOscillator(15, false);
    EXPECT_EQ(mixer.status().text(), "Oscillator on Channel: 16 - off");
    EXPECT_FALSE(mixer.anyOscillatorOn());
    // Each switch emits changed once, with its strip and the Oscillators aspect, and no switch
    // sends any MIDI.
    EXPECT_EQ(changes, (std::vector<std::pair<int, MixerAspect>>{{2, MixerAspect::Oscillators},
                                                                  {15, MixerAspect::Oscillators},
                                                                  {2, MixerAspect::Oscillators},
                                                                  {15, MixerAspect::Oscillators}}));
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(MixerTest, OscillatorSettingsStayInRangeAndNoResetTouchesThem)
{
    // The four fields are interval, controller, min and max. 700 is capped at 500, controller 200
    // at 126, and min -3 is raised to 0.
    mixer.setOscSettings(4, {700, 200, -3, 126});
    EXPECT_EQ(mixer.oscSettings(4), (OscSettings{500, 126, 0, 126}));
    mixer.setOscSettings(4, {5, 1, 0, 126});
    mixer.switchOscillator(4, true);
    // Neither the full default reset nor resetAll changes the oscillator settings or the on state.
    mixer.ResetValuesToDefault(MixerAspect::All);
    mixer.resetAll();
    EXPECT_EQ(mixer.oscSettings(4), (OscSettings{5, 1, 0, 126}));
    EXPECT_TRUE(mixer.oscillatorOn(4));
}

// Ticks send through the one output, muted and soloed strips alike.
TEST_F(MixerTest, OscillatorTicksSendWhateverMuteAndSolo)
{
    // Strip 1 fires every second tick on controller 1 over 0..126; strip 6 fires every tick on
    // controller 74, fixed at 100.
    mixer.setOscSettings(1, {2, 1, 0, 126});
    mixer.setOscSettings(6, {1, 74, 100, 100});
    // Strip 1 is muted and strip 9 soloed, and neither of these holds back an oscillator.
    mixer.mute(1, true);
    mixer.solo(9, true);
    mixer.switchOscillator(6, true);
    mixer.switchOscillator(1, true);
    sink.sent.clear();
    for (int i = 0; i < 4; ++i)
        mixer.oscillatorTick();
    // Within a tick, messages go out in strip order. Strip 1's two messages carry the first two
    // wave values, 0 and then 8.
    EXPECT_EQ(sink.sent, (Messages{cc(6, 74, 100), cc(1, 1, 0), cc(6, 74, 100), cc(6, 74, 100),
                                   cc(1, 1, 8), cc(6, 74, 100)}));
}

// A port gone while oscillators run: one line says so, the ticks go on,
// and a later failure after the port came back is said again.
TEST_F(MixerTest, AFailingOscillatorSendIsSaidOnceAndTheTicksGoOn)
{
    mixer.setOscSettings(0, {1, 1, 0, 126});
    mixer.switchOscillator(0, true);
    int lines = 0;
    // Counts status-line changes, to show that a run of failures writes only one line.
    QObject::connect(&mixer.status(), &StatusLine::textChanged, [&] { ++lines; });

    sink.failWith = "port gone";
    // oscillatorTick returns 0 here, where the one send failed, and 1 below, where it went out.
    EXPECT_EQ(mixer.oscillatorTick(), 0);
    EXPECT_EQ(mixer.status().text(), "Oscillator on Channel: 1 - on  [MIDI not sent: port gone]");
    for (int i = 0; i < 5; ++i)
        mixer.oscillatorTick();
    EXPECT_EQ(lines, 1);

    sink.failWith.clear();
    // The success itself adds no status line; the failure after it writes the second one.
    EXPECT_EQ(mixer.oscillatorTick(), 1);
    sink.failWith = "port gone";
    mixer.oscillatorTick();
    EXPECT_EQ(lines, 2);
}



TEST_F(MixerTest, EffectBytesStayWithinWhatTheCardTakes)
{
    // Each case names an effect byte, the value to set and the value expected to be kept.
    struct Case
    {
        const char* what;
        int row, column;
        std::uint8_t value, kept;
    };
    // Level, time, feedback, rate and depth bytes are capped at 127, and program bytes at 7. The
    // reverb's two spare bytes keep any value.
    const Case cases[] = {
        {"reverb level", 0, 0, 200, 127},   {"reverb program", 0, 1, 8, 7},
        {"reverb time", 0, 2, 128, 127},    {"reverb feedback", 0, 3, 255, 127},
        {"reverb spare", 0, 4, 255, 255},   {"reverb last spare", 0, 5, 130, 130},
        {"chorus level", 1, 0, 127, 127},   {"chorus program", 1, 1, 200, 7},
        {"chorus program 7", 1, 1, 7, 7},   {"chorus delay", 1, 2, 129, 127},
        {"chorus feedback", 1, 3, 64, 64},  {"chorus rate", 1, 4, 255, 127},
        {"chorus depth", 1, 5, 128, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Mixer per case, on the same sink, so no byte from an earlier case is already in
        // place.
        Mixer fresh{sink};
        int changes = 0;
        QObject::connect(&fresh, &Mixer::changed, [&](int strip, MixerAspect aspect) {
            // Counts only whole-mixer Effects notices.
            changes += strip == -1 && aspect == MixerAspect::Effects;
        });
        fresh.setEffect(c.row, c.column, c.value);
        EXPECT_EQ(fresh.effectSettings()[c.row][c.column], c.kept);
        EXPECT_EQ(changes, c.kept == 0 ? 0 : 1);
        // Setting the same value again leaves the stored byte as it was, so there is no second
        // notice.
        fresh.setEffect(c.row, c.column, c.value);
        EXPECT_EQ(changes, c.kept == 0 ? 0 : 1) << "the same byte again changes nothing";

        MixerSetup setup = MixerSetup::defaults();
        setup.EffectSettings[c.row][c.column] = c.value;
        // applySetup applies the same limits to a whole setup.
        fresh.applySetup(setup);
        EXPECT_EQ(fresh.effectSettings()[c.row][c.column], c.kept) << "a whole setup as well";
    }
    EXPECT_TRUE(sink.sent.empty()) << "effect bytes go to the card, not the strips' output";
}

// A byte set by hand is sent as its card parameter, in range, every time; a
// spare byte is kept and never sent; a whole setup is stored and sends
// nothing.
TEST_F(MixerTest, AnEffectByteSetByHandGoesToTheCardAsItsParameter)
{
    RecordingEffects card;
    // From here card receives the effect parameters, while sink still gets the strips' MIDI.
    mixer.setEffectSink(&card);
    // Reverb columns 0 to 3 map to parameters 30 to 33, and chorus columns 0 to 5 to 34 to 39.
    // Values are limited as in the previous test, so 9 goes out as 7 and 200 as 127. The spare
    // reverb columns 4 and 5 send nothing.
    const struct
    {
        int row, column;
        std::uint8_t value;
        Messages sent;
    } cases[] = {
        {0, 0, 90, {{30, 90}}},  {0, 1, 9, {{31, 7}}},   {0, 2, 1, {{32, 1}}},   {0, 3, 200, {{33, 127}}},
        {0, 4, 5, {}},           {0, 5, 5, {}},          {1, 0, 2, {{34, 2}}},   {1, 1, 3, {{35, 3}}},
        {1, 2, 4, {{36, 4}}},    {1, 3, 5, {{37, 5}}},   {1, 4, 6, {{38, 6}}},   {1, 5, 7, {{39, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        card.sent.clear();
        mixer.setEffect(c.row, c.column, c.value);
        EXPECT_EQ(card.sent, c.sent);
        card.sent.clear();
        mixer.setEffect(c.row, c.column, c.value);
        EXPECT_EQ(card.sent, c.sent) << "a step to the same byte is sent again";
    }
    card.sent.clear();
    MixerSetup setup = mixer.captureSetup();
    // Changing only a spare byte through a whole setup stores it and sends nothing to either
    // output.
    setup.EffectSettings[1][5] = 99;
    mixer.applySetup(setup);
    EXPECT_TRUE(card.sent.empty());
    EXPECT_EQ(mixer.effectSettings()[1][5], 99);
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(MixerTest, SendingTheEffectsSendsEachKnobThenAllTenInTheDialogsOrder)
{
    RecordingEffects card;
    mixer.setEffectSink(&card);
    MixerSetup setup = mixer.captureSetup();
    // Each column gets its own value, so each sent pair shows which byte it came from; the spare
    // 99 and 98 must never appear.
    setup.EffectSettings = {{{10, 3, 20, 30, 99, 98}, {40, 5, 50, 60, 70, 80}}};
    mixer.applySetup(setup);
    mixer.sendEffects();
    // The first pass sends reverb columns 2, 3 and 0, then chorus columns 2, 3, 0, 4 and 5,
    // leaving out both programs. The second pass repeats that order with each row's program put
    // first, 31 and then 35, ten messages in all.
    const Messages expected{
        {32, 20}, {33, 30}, {30, 10}, {36, 50}, {37, 60}, {34, 40}, {38, 70}, {39, 80},
        {31, 3},  {32, 20}, {33, 30}, {30, 10}, {35, 5},  {36, 50}, {37, 60}, {34, 40}, {38, 70}, {39, 80},
    };
    EXPECT_EQ(card.sent, expected);
}

} // namespace
