/*
 * Checks stripMessage, which builds a three-byte message from a base status, a channel and two
 * data values. Also checks StatusTexts::fader, which words a strip's fader state for the status
 * line.
 */
#include "ShortMessage.h"
#include "StatusTexts.h"

#include <gtest/gtest.h>

TEST(ShortMessage, StatusIsConstantPlusChannelModulo256)
{
    EXPECT_EQ(stripMessage(0xB0, 2, 7, 100), (ShortMessage{0xB2, 7, 100}));
    EXPECT_EQ(stripMessage(0xB0, 15, 7, 0), (ShortMessage{0xBF, 7, 0}));
    EXPECT_EQ(stripMessage(0xC0, 9, 5, 0), (ShortMessage{0xC9, 5, 0}));
    // 0xF0 + 0x20 = 0x110, which wraps to 0x10.
    EXPECT_EQ(stripMessage(0xF0, 0x20, 1, 1).status, 0x10);
}

TEST(ShortMessage, DataBytesAreClampedNotMasked)
{
    // Low-byte masking would put 0x80..0xFF (status bytes) into the stream.
    struct Case { int in; int out; };
    // Out-of-range values go to the nearest end of 0..127: 128 and 300 become 127, and -1 and -300
    // become 0.
    for (Case c : {Case{0, 0}, {127, 127}, {128, 127}, {255, 127}, {300, 127}, {-1, 0}, {-300, 0}}) {
        const ShortMessage m = stripMessage(0xB0, 0, c.in, c.in);
        EXPECT_EQ(m.data1, c.out) << c.in;
        EXPECT_EQ(m.data2, c.out) << c.in;
    }
}

TEST(StatusTexts, FaderLines)
{
    StripSettings s;
    s.MidiChannel = 2;
    s.FaderSendType = ControlChangeStatus;
    s.FaderController = 7;
    s.FaderValue = 100;
    EXPECT_EQ(StatusTexts::fader(s), "Channel: 3 Controller(7): 100");
    s.Muted = 1;
    EXPECT_EQ(StatusTexts::fader(s), "Channel: 3 Controller(7): 100 - (muted) sending no data");
    s.Muted = 0;
    s.MidiChannel = 9;
    s.FaderSendType = ProgramChangeStatus;
    s.FaderController = 5;
    EXPECT_EQ(StatusTexts::fader(s), "Channel: 10 Program Change: 5");
    s.FaderSendType = 0x90;
    // A send type that is neither control change nor program change gives a null string.
    EXPECT_TRUE(StatusTexts::fader(s).isNull());
}
