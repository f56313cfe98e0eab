/*
 * Checks that SendShortMessage sends only as many bytes as its status byte calls for, and that bad
 * status or data bytes are refused with InvalidMessage before anything reaches the backend. It
 * also checks that a closed port raises NotOpen and that a backend failure raises StackError. Only
 * bytes that are actually sent are checked, so a data byte past the implied length is dropped even
 * when it is 0x80 or above. The last test counts heap allocations over 1000 sends to show each one
 * is a single backend call with no allocation.
 */
#include "AllocationCounter.h"
#include "MemoryOutputTest.h"

#include <string>

namespace {

struct ShortCase
{
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
    // The bytes the backend must receive, which may be shorter than the three given.
    std::vector<unsigned char> sent;
};

class ShortMessageTest : public MemoryOutputTest, public ::testing::WithParamInterface<ShortCase>
{
};

TEST_P(ShortMessageTest, SendsAsManyBytesAsTheStatusImplies)
{
    openPort();
    const ShortCase& c = GetParam();
    out->SendShortMessage(c.status, c.data1, c.data2);
    EXPECT_EQ(backend->messages(), std::vector<Bytes>{c.sent});
    EXPECT_EQ(out->Error(), MidiErrorCode::NoError);
}

INSTANTIATE_TEST_SUITE_P(
    ChannelMessages, ShortMessageTest,
    ::testing::Values(ShortCase{0xB3, 7, 100, {0xB3, 0x07, 0x64}},
                      ShortCase{0x90, 60, 127, {0x90, 60, 127}},
                      ShortCase{0x8F, 60, 0, {0x8F, 60, 0}},
                      ShortCase{0xA5, 60, 10, {0xA5, 60, 10}},
                      ShortCase{0xE0, 0x00, 0x40, {0xE0, 0x00, 0x40}},
                      // One data byte: a third would be read as running status.
                      ShortCase{0xC2, 5, 0, {0xC2, 5}}, ShortCase{0xC2, 5, 0x80, {0xC2, 5}},
                      ShortCase{0xDF, 0x40, 0x7F, {0xDF, 0x40}}));

// 0xF1 and 0xF3 take one data byte, 0xF2 takes two, and 0xF6 and 0xF8 to 0xFF take none. A
// trailing 0x99 or 0x80 is therefore dropped, not refused.
INSTANTIATE_TEST_SUITE_P(
    SystemMessages, ShortMessageTest,
    ::testing::Values(ShortCase{0xF1, 0x35, 0x99, {0xF1, 0x35}},
                      ShortCase{0xF2, 0x10, 0x20, {0xF2, 0x10, 0x20}},
                      ShortCase{0xF3, 3, 0, {0xF3, 3}}, ShortCase{0xF6, 0x80, 0x80, {0xF6}},
                      ShortCase{0xF8, 0, 0, {0xF8}}, ShortCase{0xFA, 0, 0, {0xFA}},
                      ShortCase{0xFB, 0, 0, {0xFB}}, ShortCase{0xFC, 0, 0, {0xFC}},
                      ShortCase{0xFE, 0, 0, {0xFE}}, ShortCase{0xFF, 0, 0, {0xFF}}));

struct MalformedCase
{
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
    const char* text;
};

class MalformedShortMessageTest : public MemoryOutputTest,
                                  public ::testing::WithParamInterface<MalformedCase>
{
};

TEST_P(MalformedShortMessageTest, IsRefusedAndNothingIsSent)
{
    openPort();
    const MalformedCase& c = GetParam();
    expectRaises([&] { out->SendShortMessage(c.status, c.data1, c.data2); }, c.text,
                 MidiErrorCode::InvalidMessage);
    EXPECT_EQ(out->Error(), MidiErrorCode::InvalidMessage);
    EXPECT_EQ(backend->sendCalls(), 0);
}

// Status bytes below 0x80, the two sysex bytes and 0xF4, 0xF5, 0xF9 and 0xFD are each refused with
// their own text.
INSTANTIATE_TEST_SUITE_P(
    Status, MalformedShortMessageTest,
    ::testing::Values(MalformedCase{0x00, 0, 0, "Invalid MIDI status byte 0x00"},
                      MalformedCase{0x07, 100, 0, "Invalid MIDI status byte 0x07"},
                      MalformedCase{0x7F, 0, 0, "Invalid MIDI status byte 0x7F"},
                      MalformedCase{0xF0, 0x43, 0, "System-exclusive byte 0xF0 in a short message"},
                      MalformedCase{0xF7, 0, 0, "System-exclusive byte 0xF7 in a short message"},
                      MalformedCase{0xF4, 0, 0, "Undefined MIDI status byte 0xF4"},
                      MalformedCase{0xF5, 0, 0, "Undefined MIDI status byte 0xF5"},
                      MalformedCase{0xF9, 0, 0, "Undefined MIDI status byte 0xF9"},
                      MalformedCase{0xFD, 0, 0, "Undefined MIDI status byte 0xFD"}));

// Only data bytes that the status uses are checked: 0xC0 and 0xF1 fail on data1 and 0xF2 fails on
// data2. With 0xE0, when both bytes are bad, the first one, 0xC0, is reported.
INSTANTIATE_TEST_SUITE_P(
    DataBytes, MalformedShortMessageTest,
    ::testing::Values(MalformedCase{0xB0, 0x80, 0, "Invalid MIDI data byte 0x80"},
                      MalformedCase{0x90, 60, 0xFF, "Invalid MIDI data byte 0xFF"},
                      MalformedCase{0xE0, 0xC0, 0x90, "Invalid MIDI data byte 0xC0"},
                      MalformedCase{0xC0, 0x80, 0, "Invalid MIDI data byte 0x80"},
                      MalformedCase{0xF1, 0x90, 0, "Invalid MIDI data byte 0x90"},
                      MalformedCase{0xF2, 0x00, 0x80, "Invalid MIDI data byte 0x80"}));

using ShortMessageFailureTest = MemoryOutputTest;

TEST_F(ShortMessageFailureTest, SendingWhileClosedRaisesAndSendsNothing)
{
    expectRaises([&] { out->SendShortMessage(0xB0, 7, 100); }, "MIDI Output device not open",
                 MidiErrorCode::NotOpen);
    EXPECT_EQ(out->Error(), MidiErrorCode::NotOpen);
    EXPECT_EQ(backend->sendCalls(), 0);
}

TEST_F(ShortMessageFailureTest, AStackFailureRaisesItsTextUntilASendSucceeds)
{
    openPort();
    // Until failSends is cleared, every send raises the backend's text.
    backend->failSends("Broken pipe");
    expectRaises([&] { out->SendShortMessage(0xB0, 7, 100); }, "Broken pipe",
                 MidiErrorCode::StackError);
    EXPECT_EQ(out->Error(), MidiErrorCode::StackError);
    EXPECT_EQ(out->errorText(), "Broken pipe");

    backend->failSends({});
    out->SendShortMessage(0xB0, 7, 100);
    EXPECT_EQ(out->Error(), MidiErrorCode::NoError);
    EXPECT_TRUE(out->errorText().isEmpty()) << "a message that left ends the error, text included";
}

TEST_F(ShortMessageFailureTest, EachMessageIsOneBackendCallWithoutHeapAllocation)
{
    {
        // This control block proves the counter sees allocations: a 64-character string must
        // allocate exactly once, before the zero below is trusted.
        AllocationCounter control;
        std::string text(64, 'x'); // beyond the small-string buffer
        // The empty asm takes the string's buffer with a memory clobber, so the optimiser cannot
        // remove the string and its allocation.
        asm volatile("" : : "g"(text.data()) : "memory");
        ASSERT_EQ(control.count(), 1) << "allocations are not being counted";
    }

    openPort();
    long allocations = 0;
    {
        AllocationCounter counter;
        // 0xB0 + (i & 15) cycles through all 16 channels, and i & 0x7F keeps the value a valid
        // data byte.
        for (int i = 0; i < 1000; ++i)
            out->SendShortMessage(static_cast<std::uint8_t>(0xB0 + (i & 15)), 7,
                                  static_cast<std::uint8_t>(i & 0x7F));
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(backend->sendCalls(), 1000);
    // For i = 999, 999 & 15 is 7, giving status 0xB7, and 999 & 0x7F is 103.
    EXPECT_EQ(backend->messages().at(999), (Bytes{0xB7, 7, 999 & 0x7F}));
}

} // namespace
