/*
 * Tests how the console handles its MIDI ports, using fake input and output backends from
 * ConsoleFixture. The input port chosen in the settings is opened and closed together with the
 * output. Having no input ports is tolerated without warnings. Arriving input is drained by the
 * event loop. A lost output port is reported in the status line and stops sending until the port
 * returns.
 */
#include "ConsoleFixture.h"
#include "FaderSection.h"
#include "TMidiInput.h"
#include "TMidiOutput.h"
#include "TQXSlider.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>

using MidiPortsTest = ConsoleFixture;

TEST_F(MidiPortsTest, TheInputOpensAndClosesWithTheOutput)
{
    {
        // The settings are written before start() so the console reads them at startup. Closing
        // the block destroys the QSettings, which writes the values to the file.
        QSettings s(settingsFile(), QSettings::IniFormat);
        s.setValue("Version", 220199060);
        s.setValue("selectedMidiInput", 1);
    }
    // Input index 1 is "Pads", the second of the two input ports.
    start({"Test Synth"}, {"Keys", "Pads"});
    EXPECT_TRUE(m_form->MidiInput1->isOpen());
    EXPECT_EQ(m_form->MidiInput1->DeviceID(), 1);
    EXPECT_EQ(m_midiIn->openedIndex(), 1);

    // CloseDevs and OpenDevs act on the input and the output together.
    m_form->CloseDevs();
    EXPECT_FALSE(m_midiIn->isOpen());
    EXPECT_FALSE(m_form->MidiOutput1->isOpen());
    m_form->OpenDevs();
    EXPECT_TRUE(m_midiIn->isOpen());
    EXPECT_TRUE(m_form->MidiOutput1->isOpen());

    m_form->close();
    EXPECT_FALSE(m_midiIn->isOpen());
}

TEST_F(MidiPortsTest, WithoutInputPortsTheConsoleStartsAndNothingWarns)
{
    start({"Test Synth"}, {});
    EXPECT_TRUE(m_form->isEnabled());
    EXPECT_TRUE(m_form->MidiOutput1->isOpen());
    EXPECT_EQ(m_form->MidiOutput1->DeviceID(), -1);
    EXPECT_FALSE(m_form->MidiInput1->isOpen());
    EXPECT_TRUE(m_warnings.empty());
    EXPECT_TRUE(statusText().isEmpty()) << statusText().toStdString();
}

TEST_F(MidiPortsTest, WhatArrivesIsTakenSoTheQueueNeverFills)
{
    start({"Test Synth"}, {"Keys"});
    QSignalSpy overflows(m_form->MidiInput1, &TMidiInput::OnOverflow);
    // Three times the queue's capacity, with the window's event loop turning
    // in between as it does while the console runs.
    for (int burst = 0; burst < 6; ++burst) {
        // Each burst queues 500 Note On messages. The fake input must accept every one of them.
        for (int n = 0; n < 500; ++n)
            ASSERT_TRUE(m_midiIn->inject({0x90, 60, 100}));
        // Lets the window's event loop turn at most 10 times, for up to 50 ms each, until the
        // input's queue is empty.
        for (int turn = 0; turn < 10 && m_form->MidiInput1->PendingEventCount() > 0; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(m_form->MidiInput1->PendingEventCount(), 0);
    }
    EXPECT_EQ(overflows.count(), 0);
    EXPECT_TRUE(statusText().isEmpty()) << statusText().toStdString();
}

TEST_F(MidiPortsTest, APortThatGoesAndComesBackIsToldInTheStatusLine)
{
    start();
    m_midi->losePort("MIDI output Test Synth has gone");
    QCoreApplication::processEvents();
    EXPECT_EQ(statusText(), "MIDI output Test Synth has gone");

    // Moves while it is away are not reported as sent.
    TQXSlider* fader = m_form->faders()->fader(2);
    fader->setValue(90);
    // While the port is gone, the status line keeps the usual text and appends the port's message
    // in brackets, after two spaces.
    EXPECT_EQ(statusText(), "Channel: 3 Controller(7): 90  [MIDI not sent: MIDI "
                            "output Test Synth has gone]");
    EXPECT_TRUE(sent().empty());

    m_midi->restorePort("MIDI output Test Synth is back");
    QCoreApplication::processEvents();
    EXPECT_EQ(statusText(), "MIDI output Test Synth is back");
    fader->setValue(91);
    EXPECT_EQ(statusText(), "Channel: 3 Controller(7): 91");
    // Once the port is back, sending resumes with the next move, and the status line is plain
    // again.
    EXPECT_EQ(sent(), (ByteList{{0xB2, 7, 91}}));
}
