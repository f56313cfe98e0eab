/*
 * Tests the MIDI input path, where messages injected on the fake input port go straight to the
 * output (the thru) and, once the event loop runs, move the strips without sending anything of
 * their own. It also covers a mute holding back the thru, the MidiThru1 menu item and its stored
 * midiThru value, and a feedback loop being cut off with a single status line.
 */
#include "ConsoleFixture.h"
#include "FaderSection.h"
#include "InputFollower.h"
#include "MainMenu.h"
#include "PanMuteSoloSection.h"
#include "TMidiInput.h"
#include "TQXSlider.h"

#include <QAction>
#include <QCoreApplication>
#include <QSettings>

namespace {

using ThruFollowTest = ConsoleFixture;

// Runs the event loop in slices of up to 50 ms, at most 20 times, while the input still reports
// pending events, then once more for anything the last slice queued.
void settle(TMidiInput* in)
{
    for (int turn = 0; turn < 20 && in->PendingEventCount() > 0; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
}

// What arrives goes out once (the thru), and the strips show it without a
// message of their own or a status line.
TEST_F(ThruFollowTest, ArrivingMessagesPassOnceAndMoveTheStrips)
{
    start({"Test Synth"}, {"Sequencer"});
    clearSent();
    // 0xB2 is a control change on the third channel, strip 2, and the checks show controller 7
    // moving the fader, 10 the pan and 74 a knob; the note-on passes through as well.
    const ByteList arriving{{0xB2, 7, 90}, {0xB2, 10, 20}, {0xB2, 74, 33}, {0x92, 60, 100}};
    for (const Bytes& m : arriving)
        ASSERT_TRUE(m_midiIn->inject(m));
    // The thru is already complete when inject returns, and the second check shows the strips'
    // following adds no messages.
    EXPECT_EQ(sent(), arriving);
    settle(m_form->MidiInput1);
    EXPECT_EQ(sent(), arriving);
    EXPECT_EQ(m_form->faders()->fader(2)->value(), 90);
    EXPECT_EQ(m_form->mixer().controls(2).panPosition, 20);
    EXPECT_EQ(m_form->mixer().knob(2).position, 33);
    EXPECT_TRUE(statusText().isEmpty()) << statusText().toStdString();

    // The last writer wins.
    m_form->faders()->fader(2)->setValue(40);
    EXPECT_EQ(sent().back(), (Bytes{0xB2, 7, 40}));
    ASSERT_TRUE(m_midiIn->inject({0xB2, 7, 70}));
    settle(m_form->MidiInput1);
    EXPECT_EQ(m_form->faders()->fader(2)->value(), 70);
}

TEST_F(ThruFollowTest, ASequencerCannotUnmuteAMutedStrip)
{
    start({"Test Synth"}, {"Sequencer"});
    m_form->mixer().mute(5, true);
    clearSent();
    ASSERT_TRUE(m_midiIn->inject({0xB5, 7, 99}));
    settle(m_form->MidiInput1);
    // The muted strip sends nothing yet still follows, and unmuting then sends the held value 99
    // exactly once.
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(m_form->faders()->fader(5)->value(), 99);
    m_form->mixer().mute(5, false);
    EXPECT_EQ(sent(), (ByteList{{0xB5, 7, 99}}));
}

TEST_F(ThruFollowTest, TheOptionsItemSwitchesThruAndIsRemembered)
{
    start({"Test Synth"}, {"Sequencer"});
    QAction* item = m_form->menu()->MidiThru1;
    ASSERT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    clearSent();
    ASSERT_TRUE(m_midiIn->inject({0xB1, 7, 10}));
    settle(m_form->MidiInput1);
    EXPECT_TRUE(sent().empty());
    // The strips still follow.
    EXPECT_EQ(m_form->faders()->fader(1)->value(), 10);
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value("midiThru").toString(), "false");

    m_form->close();
    restart();
    EXPECT_FALSE(m_form->menu()->MidiThru1->isChecked());
}

TEST_F(ThruFollowTest, ALoopIsStoppedAndSaidOnce)
{
    start({"Test Synth"}, {"Sequencer"});
    clearSent();
    ASSERT_TRUE(m_midiIn->inject({0xB0, 7, 64}));
    // The output wired back to the input, a few times round.
    for (int round = 0; round < 40; ++round) {
        const ByteList out = sent();
        clearSent();
        for (const Bytes& m : out)
            m_midiIn->inject(m);
    }
    // After 40 rounds of feeding the output back into the input, nothing more goes out, so the
    // loop has been cut.
    EXPECT_TRUE(sent().empty());
    settle(m_form->MidiInput1);
    EXPECT_EQ(statusText(), InputFollower::LoopText);
    // Once the loop text has been shown, a new status line stays; the next looping message does
    // not put the text back.
    m_form->status().show("later");
    ASSERT_TRUE(m_midiIn->inject({0xB0, 7, 65}));
    settle(m_form->MidiInput1);
    EXPECT_EQ(statusText(), "later");
}

} // namespace
