/*
 * Checks opening and closing of TMidiOutput against the memory backend. It checks which port index
 * reaches the backend, that a failed open or close reports the backend's text as StackError, and
 * that a repeated open or close makes no extra backend call. A failed open leaves the output
 * closed and a failed close leaves it open; the next success resets Error to NoError and clears
 * errorText. The last test checks that destruction closes the port only when one is open.
 */
#include "MemoryOutputTest.h"

namespace {

using OpenCloseTest = MemoryOutputTest;

TEST_F(OpenCloseTest, OpensTheSelectedPort)
{
    // -1 reaches the backend unchanged as the opened index, just as 1 and 0 do.
    for (int id : {1, -1, 0}) {
        out->setDeviceID(id);
        ASSERT_TRUE(out->OpenDevice());
        EXPECT_TRUE(out->isOpen());
        EXPECT_EQ(backend->openedIndex(), id);
        EXPECT_EQ(out->Error(), MidiErrorCode::NoError);
        ASSERT_TRUE(out->CloseDevice());
    }
}

TEST_F(OpenCloseTest, AFailedOpenReportsFalseWithTheStackTextAndStaysClosed)
{
    // The backend's failure text becomes errorText word for word.
    backend->failOpen("Device or resource busy");
    EXPECT_FALSE(out->OpenDevice());
    EXPECT_FALSE(out->isOpen());
    EXPECT_EQ(out->Error(), MidiErrorCode::StackError);
    EXPECT_EQ(out->errorText(), QStringLiteral("Device or resource busy"));

    // A later send fails cleanly, and a later open can succeed.
    expectRaises([&] { out->SendShortMessage(0xB0, 7, 100); }, "MIDI Output device not open",
                 MidiErrorCode::NotOpen);
    // An empty text turns the open failure off again.
    backend->failOpen({});
    EXPECT_TRUE(out->OpenDevice());
    EXPECT_EQ(out->Error(), MidiErrorCode::NoError);
    EXPECT_TRUE(out->errorText().isEmpty());
}

TEST_F(OpenCloseTest, OpeningAPortThatWentAwayFails)
{
    // Index 2 is valid while three ports exist; shrinking the list to one before opening makes the
    // open fail.
    out->setDeviceID(2);
    backend->setPorts({"Synth A"});
    EXPECT_FALSE(out->OpenDevice());
    EXPECT_EQ(out->Error(), MidiErrorCode::StackError);
    EXPECT_FALSE(out->isOpen());
}

TEST_F(OpenCloseTest, OpeningAgainKeepsTheOpenPort)
{
    openPort(1);
    EXPECT_TRUE(out->OpenDevice());
    // A second open on an open port returns true without asking the backend again.
    EXPECT_EQ(backend->openCalls(), 1);
    EXPECT_TRUE(out->isOpen());
}

TEST_F(OpenCloseTest, CloseReportsWhetherAPortWasClosed)
{
    // Closing an output that was never opened returns false and never reaches the backend.
    EXPECT_FALSE(out->CloseDevice());
    EXPECT_EQ(backend->closeCalls(), 0);

    openPort();
    EXPECT_TRUE(out->CloseDevice());
    EXPECT_FALSE(out->isOpen());
    EXPECT_FALSE(backend->isOpen());
    EXPECT_FALSE(out->CloseDevice());
    EXPECT_EQ(backend->closeCalls(), 1);
}

TEST_F(OpenCloseTest, AFailedCloseRaisesAndLeavesThePortOpen)
{
    openPort();
    backend->failClose("Port is stuck");
    expectRaises([&] { out->CloseDevice(); }, "Port is stuck", MidiErrorCode::StackError);
    EXPECT_TRUE(out->isOpen());
    EXPECT_EQ(out->Error(), MidiErrorCode::StackError);

    // Once the failure is cleared, the same port closes and the earlier StackError is reset.
    backend->failClose({});
    EXPECT_TRUE(out->CloseDevice());
    EXPECT_EQ(out->Error(), MidiErrorCode::NoError);
}

// Counts closes where the test can still see them after the output is gone.
class CloseCountingBackend : public MemoryMidiBackend
{
public:
    // closes is held by reference, so the count outlives the TMidiOutput that owns this backend.
    explicit CloseCountingBackend(int& closes) : MemoryMidiBackend({"Synth"}), m_closes(closes) {}
    void close() override
    {
        ++m_closes;
        MemoryMidiBackend::close();
    }

private:
    int& m_closes;
};

TEST(OutputLifetimeTest, DestroyingAnOpenOutputClosesItsPort)
{
    int closes = 0;
    {
        // TMidiOutput takes ownership of the backend through the unique_ptr, so leaving the block
        // destroys both.
        TMidiOutput out(std::make_unique<CloseCountingBackend>(closes));
        ASSERT_TRUE(out.OpenDevice());
    }
    EXPECT_EQ(closes, 1);

    closes = 0;
    {
        TMidiOutput out(std::make_unique<CloseCountingBackend>(closes));
    }
    // This output was never opened, so its destruction must not call close.
    EXPECT_EQ(closes, 0);
}

} // namespace
