/*
 * Tests MidiThru, which forwards what a TMidiInput receives straight to an output backend while
 * the input still queues events for the window. The fixture builds an input over a
 * MemoryMidiInputBackend and opens a MemoryMidiBackend as a virtual port. It gives the input a
 * thru bound to that output, so injecting bytes into the source drives the whole path and each
 * test reads the output right after. Other tests cover holding one controller per channel, turning
 * thru off, an output fed back into the input, a closed output, and a joined backend that routes
 * thru to the backend whose port is open.
 */
#include "MemoryMidiBackend.h"
#include "MemoryMidiInputBackend.h"
#include "JoinedMidiBackend.h"
#include "MidiThru.h"
#include "TMidiInput.h"

#include <QueuedMidiEvent.h>
#include <gtest/gtest.h>

#include <bitset>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Messages = std::vector<Bytes>;

// An input over a memory port whose thru goes to a memory output.
class MidiThruTest : public ::testing::Test
{
protected:
    // source stays a valid raw pointer because the input takes ownership of the backend it points
    // to. The thru is attached before the port opens.
    MidiThruTest()
    {
        auto ports = std::make_unique<MemoryMidiInputBackend>(std::vector<std::string>{"Sequencer"});
        source = ports.get();
        in = std::make_unique<TMidiInput>(std::move(ports));
        out.open(MidiBackend::VirtualPort);
        in->setThru(&thru);
        EXPECT_TRUE(in->OpenDevice()) << in->errorText().toStdString();
    }
    // Closes the port in the destructor body, before any member is destroyed.
    ~MidiThruTest() override { in->CloseDevice(); }

    // Drains every event the input queued, leaving the queue empty for the next check.
    std::vector<QueuedMidiEvent> queued()
    {
        std::vector<QueuedMidiEvent> events;
        QueuedMidiEvent e;
        while (in->takeEvent(e))
            events.push_back(e);
        return events;
    }

    // out is declared before thru because thru is built from it, and members are initialised in
    // declaration order.
    MemoryMidiBackend out;
    MidiThru thru{out};
    MemoryMidiInputBackend* source = nullptr;
    std::unique_ptr<TMidiInput> in;
};

TEST_F(MidiThruTest, EveryKindOfMessagePassesByteForByte)
{
    struct Case
    {
        const char* what;
        std::vector<Bytes> packets;
        Messages passed;
        std::size_t queued; // entries the window's queue gets
    };
    const Case cases[] = {
        {"note on and off", {{0x90, 60, 100}, {0x80, 60, 0}}, {{0x90, 60, 100}, {0x80, 60, 0}}, 2},
        {"control change", {{0xB5, 7, 1}}, {{0xB5, 7, 1}}, 1},
        {"program change", {{0xC2, 9}}, {{0xC2, 9}}, 1},
        {"pressures and bend", {{0xA0, 1, 2}, {0xD0, 3}, {0xE0, 4, 5}},
         {{0xA0, 1, 2}, {0xD0, 3}, {0xE0, 4, 5}}, 3},
        {"running status", {{0x91, 60, 1, 61, 2}}, {{0x91, 60, 1}, {0x91, 61, 2}}, 2},
        {"sysex split across packets", {{0xF0, 0x41, 0x10}, {0x42, 0x12}, {0x40, 0xF7}},
         {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0xF7}}, 1},
        {"clock and active sensing pass but are not queued", {{0xF8}, {0xFE}, {0xF8}},
         {{0xF8}, {0xFE}, {0xF8}}, 0},
        {"start, stop and song position", {{0xFA}, {0xF2, 0, 8}, {0xFC}},
         {{0xFA}, {0xF2, 0, 8}, {0xFC}}, 3},
    };
    // Messages are cleared per case and queued() empties the queue, so each case counts only its
    // own output and entries.
    for (const Case& c : cases) {
        out.clearMessages();
        for (const Bytes& p : c.packets)
            source->inject(p);
        EXPECT_EQ(out.messages(), c.passed) << c.what;
        EXPECT_EQ(queued().size(), c.queued) << c.what;
    }
}

// The console's own control change is sent while the thru's sysex is only partly in. It leaves
// first, and the sysex then leaves whole, never interleaved with it.
TEST_F(MidiThruTest, ThruMergesWithTheConsolesOwnMessagesWhole)
{
    source->inject({0xF0, 0x7E, 0x7F});
    const unsigned char own[] = {0xB0, 7, 100};
    out.send(own, 3);
    source->inject({0x09, 0x01, 0xF7});
    EXPECT_EQ(out.messages(), (Messages{{0xB0, 7, 100}, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}));
}

TEST_F(MidiThruTest, TheLevelOfAMutedStripIsHeldBackAndNothingElse)
{
    std::bitset<128> held;
    held.set(7);
    // The first argument is the channel and the set names the controllers. Here controller 7 on
    // channel 3 (status 0xB3) is held.
    thru.hold(3, held);
    source->inject({0xB3, 7, 90});  // held
    source->inject({0xB3, 10, 20}); // pan passes
    source->inject({0xB4, 7, 90});  // another channel passes
    source->inject({0x93, 60, 1});  // notes pass
    EXPECT_EQ(out.messages(), (Messages{{0xB3, 10, 20}, {0xB4, 7, 90}, {0x93, 60, 1}}));
    // The window still hears it, to keep the level for the unmute.
    EXPECT_EQ(queued().size(), 4u);
    // An empty set releases the hold, so controller 7 passes again.
    thru.hold(3, {});
    source->inject({0xB3, 7, 91});
    EXPECT_EQ(out.messages().back(), (Bytes{0xB3, 7, 91}));
}

TEST_F(MidiThruTest, ThruOffPassesNothingButTheWindowStillHears)
{
    thru.setEnabled(false);
    source->inject({0xB0, 7, 1});
    EXPECT_TRUE(out.messages().empty());
    EXPECT_EQ(queued().size(), 1u);
}

// The GUI thread runs no event at all here: the messages reach the output
// from the injecting thread alone.
TEST_F(MidiThruTest, ThruNeedsNothingFromTheGuiThread)
{
    std::thread sequencer([this] {
        for (int i = 0; i < 500; ++i)
            source->inject({0x90, static_cast<unsigned char>(i % 128), 100});
    });
    sequencer.join();
    EXPECT_EQ(out.messageCount(), 500u);
    // Each injected message took exactly one thruSend call.
    EXPECT_EQ(out.thruSendCalls(), 500);
}

TEST_F(MidiThruTest, AnOutputWiredBackToTheInputStaysBoundedAndIsFoundOnce)
{
    source->inject({0xB0, 7, 64});
    std::size_t seen = 0;
    // Plays a cable from the output back to the input by re-injecting only the messages added
    // since the last round. The loop ends when a round adds nothing, or after 1000 rounds.
    for (int round = 0; round < 1000; ++round) {
        const Messages now = out.messages();
        if (now.size() == seen)
            break;
        for (std::size_t i = seen; i < now.size(); ++i)
            source->inject(now[i]);
        seen = now.size();
    }
    // The echoes stop within LoopDetector::EchoesForLoop messages, and the loop is reported once,
    // not once per echo.
    EXPECT_LE(out.messageCount(), std::size_t(LoopDetector::EchoesForLoop));
    EXPECT_EQ(thru.loopsFound(), 1);
}

TEST_F(MidiThruTest, AClosedOutputCountsWhatCouldNotLeave)
{
    out.close();
    source->inject({0x90, 1, 1});
    // The send to the closed output counts as one failure.
    EXPECT_EQ(thru.failed(), 1u);
}

} // namespace

namespace {

// A port list joined from two backends passes the thru to the one whose port
// is open, and offers it only while that one takes it.
TEST(JoinedThru, TheThruGoesToTheOpenPortsBackend)
{
    // A backend that refuses thru, showing that the joined list does not offer thru while this
    // backend's port is open.
    class NoThru : public MemoryMidiBackend
    {
    public:
        using MemoryMidiBackend::MemoryMidiBackend;
        bool takesThru() const override { return false; }
        bool thruSend(const unsigned char*, std::size_t) noexcept override { return false; }
    };
    auto primary = std::make_unique<NoThru>(std::vector<std::string>{"Port"});
    auto extra = std::make_unique<MemoryMidiBackend>(std::vector<std::string>{"Synth"});
    MemoryMidiBackend* synth = extra.get();
    JoinedMidiBackend joined(std::move(primary), std::move(extra));
    const unsigned char note[] = {0x90, 60, 100};
    // With no port open, the joined backend takes no thru.
    EXPECT_FALSE(joined.takesThru());

    // Port names are listed before opening by index: index 0 is the primary's Port, index 1 is the
    // extra's Synth.
    joined.portNames();
    joined.open(0);
    EXPECT_FALSE(joined.takesThru());
    // With the primary's port open, thruSend fails as the primary's own does.
    EXPECT_FALSE(joined.thruSend(note, 3));
    joined.close();

    joined.open(1);
    EXPECT_TRUE(joined.takesThru());
    EXPECT_TRUE(joined.thruSend(note, 3));
    // The note reached the extra backend that owns the open port.
    EXPECT_EQ(synth->messages(), (std::vector<Bytes>{{0x90, 60, 100}}));
}

} // namespace
