/*
 * Checks how TMidiOutput sends system-exclusive data. The bytes reach the backend during the call,
 * while the Onmidioutput completion arrives later through the event loop on the GUI thread. The
 * fixture records each completion with its sender, the thread it ran on and the pending
 * long-message count seen inside the slot, so a test can tell whether the buffer was released
 * before the signal. Malformed framing, null data, a failing backend and a closed port must each
 * raise, and leave no completion and no pending buffer. SendEvent is checked to route each event
 * by whether it carries sysex data.
 */
#include "MemoryOutputTest.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <thread>

namespace {

// The well-formed message used throughout; it opens with 0xF0 and closes with 0xF7, as the
// malformed cases below require.
const MemoryOutputTest::Bytes GmReset{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

class LongMessageTest : public MemoryOutputTest
{
protected:
    LongMessageTest()
    {
        // With out as the context object, an emit from another thread is queued to out's thread.
        // Reading pendingLongMessages inside the slot is what lets a test see whether the buffer
        // was freed before the signal.
        QObject::connect(out.get(), &TMidiOutput::Onmidioutput, out.get(),
                         [this](TMidiOutput* sender) {
                             completions.push_back(
                                 {sender, QThread::currentThread(), out->pendingLongMessages()});
                         });
    }

    void send(const Bytes& bytes)
    {
        // SendLongMessage takes a uint16_t length, so 65535 bytes is the most this helper can
        // pass; a 65536-byte vector would arrive as length 0.
        out->SendLongMessage(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    }

    // Lets queued completions run.
    static void settle() { QCoreApplication::processEvents(); }

    // One recorded Onmidioutput call; pendingThen is the pending count seen from inside the slot.
    struct Completion
    {
        TMidiOutput* sender;
        QThread* thread;
        int pendingThen;
    };
    std::vector<Completion> completions;
};

TEST_F(LongMessageTest, SendsACopyAndCompletesLaterOnTheGuiThread)
{
    openPort();
    Bytes message = GmReset;
    QSignalSpy spy(out.get(), &TMidiOutput::Onmidioutput);
    send(message);
    // The caller's buffer is zeroed right after the send, so the backend still holding GmReset
    // shows the sent bytes do not depend on the caller's buffer afterwards.
    message.assign(message.size(), 0);

    EXPECT_EQ(backend->messages(), std::vector<Bytes>{GmReset});
    EXPECT_EQ(spy.count(), 0) << "the completion must not run inside the send";
    EXPECT_EQ(out->pendingLongMessages(), 1);

    // spy.wait runs an event loop for up to 5000 ms, and that loop is where the queued completion
    // is delivered.
    ASSERT_TRUE(spy.wait(5000));
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].sender, out.get());
    EXPECT_EQ(completions[0].thread, qApp->thread());
    EXPECT_EQ(completions[0].pendingThen, 0) << "the buffer is released before the event";
}

TEST_F(LongMessageTest, ASendFromAnotherThreadCompletesOnTheGuiThread)
{
    openPort();
    QSignalSpy spy(out.get(), &TMidiOutput::Onmidioutput);
    // The send runs off the GUI thread, and join ensures it has returned before the wait, so only
    // the completion is left to arrive.
    std::thread worker([&] { send(GmReset); });
    worker.join();

    ASSERT_TRUE(spy.wait(5000));
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].thread, qApp->thread());
}

TEST_F(LongMessageTest, CarriesTheLongestMessage)
{
    openPort();
    // 65535 is the largest length the uint16_t parameter holds. The body is filled with 0x55 so
    // that only the two ends carry the framing bytes.
    Bytes longest(65535, 0x55);
    longest.front() = 0xF0;
    longest.back() = 0xF7;
    send(longest);
    EXPECT_EQ(backend->messages().at(0), longest);
}

struct MalformedSysex
{
    MemoryOutputTest::Bytes bytes;
    // The exact error text that expectRaises must see.
    const char* text;
};

class MalformedLongMessageTest : public LongMessageTest,
                                 public ::testing::WithParamInterface<MalformedSysex>
{
};

TEST_P(MalformedLongMessageTest, IsRefusedWithoutSendOrCompletion)
{
    openPort();
    expectRaises([&] { send(GetParam().bytes); }, GetParam().text, MidiErrorCode::InvalidMessage);
    // settle runs pending events, so any completion a refused send had queued would show up in
    // completions before the checks.
    settle();
    EXPECT_EQ(backend->sendCalls(), 0);
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(out->pendingLongMessages(), 0);
}

// The cases cover empty input, a lone 0xF0 or 0xF7, a missing end or start, a channel message
// passed as sysex, and status bytes between the ends. An early 0xF7 is reported as an inner status
// byte, not taken as the end.
INSTANTIATE_TEST_SUITE_P(
    Framing, MalformedLongMessageTest,
    ::testing::Values(
        MalformedSysex{{}, "Invalid system-exclusive message length 0"},
        MalformedSysex{{0xF0}, "System-exclusive message must start with 0xF0 and end with 0xF7"},
        MalformedSysex{{0xF7}, "System-exclusive message must start with 0xF0 and end with 0xF7"},
        MalformedSysex{{0xF0, 0x7E, 0x7F},
                       "System-exclusive message must start with 0xF0 and end with 0xF7"},
        MalformedSysex{{0x7E, 0x7F, 0xF7},
                       "System-exclusive message must start with 0xF0 and end with 0xF7"},
        MalformedSysex{{0x90, 60, 100},
                       "System-exclusive message must start with 0xF0 and end with 0xF7"},
        MalformedSysex{{0xF0, 0x43, 0x90, 0xF7},
                       "Status byte 0x90 inside system-exclusive message"},
        MalformedSysex{{0xF0, 0xF7, 0x01, 0xF7},
                       "Status byte 0xF7 inside system-exclusive message"},
        MalformedSysex{{0xF0, 0x01, 0xF8, 0xF7},
                       "Status byte 0xF8 inside system-exclusive message"}));

TEST_F(LongMessageTest, MissingDataIsRefused)
{
    openPort();
    // A null pointer with a nonzero length must report the missing data, not a length or framing
    // error.
    expectRaises([&] { out->SendLongMessage(nullptr, 6); }, "No system-exclusive data",
                 MidiErrorCode::InvalidMessage);
    EXPECT_EQ(backend->sendCalls(), 0);
}

TEST_F(LongMessageTest, AFailedSendRaisesAndNeverCompletes)
{
    openPort();
    // failSends makes the backend refuse each send; its text comes back as the raised message,
    // with StackError.
    backend->failSends("No buffer space available");
    expectRaises([&] { send(GmReset); }, "No buffer space available", MidiErrorCode::StackError);
    settle();
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(out->pendingLongMessages(), 0);
}

TEST_F(LongMessageTest, SendingWhileClosedRaises)
{
    // No openPort call here, so the output is still closed.
    expectRaises([&] { send(GmReset); }, "MIDI Output device not open", MidiErrorCode::NotOpen);
    EXPECT_EQ(backend->sendCalls(), 0);
}

TEST_F(LongMessageTest, EventsGoTheShortOrTheLongWay)
{
    openPort();
    TMidiOutput::Event shortEvent;
    shortEvent.status = 0xC2;
    shortEvent.data1 = 5;
    out->SendEvent(shortEvent);

    TMidiOutput::Event sysexEvent;
    sysexEvent.sysex = GmReset.data();
    sysexEvent.sysexLength = static_cast<std::uint16_t>(GmReset.size());
    out->SendEvent(sysexEvent);

    EXPECT_EQ(backend->messages(), (std::vector<Bytes>{{0xC2, 5}, GmReset}));
    // The spy is made after both sends and still catches the completion, because that completion
    // is queued and not yet delivered. Only the sysex event yields one.
    QSignalSpy spy(out.get(), &TMidiOutput::Onmidioutput);
    EXPECT_TRUE(spy.wait(5000));
}

TEST_F(LongMessageTest, EventsOnAClosedPortRaiseNotOpen)
{
    // Only status is set, so this would go the short way; NotOpen is raised regardless of the
    // route.
    TMidiOutput::Event event;
    event.status = 0xB0;
    expectRaises([&] { out->SendEvent(event); }, "MIDI Output device not open",
                 MidiErrorCode::NotOpen);
}

} // namespace
