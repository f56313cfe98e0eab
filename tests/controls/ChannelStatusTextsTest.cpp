/*
 * Tests the status-line texts for pan, knob, mute and solo, and where knob popups are placed
 * relative to the window frame.
 */
#include "ChannelStatusTexts.h"
#include "KnobPopupPlacement.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(ChannelStatusTexts, PanSuffixAtEveryBoundary)
{
    // The boundaries are 0–9 Left, 59–67 Center and 118–127 Right; every value in between has no
    // suffix.
    const std::vector<std::pair<int, QString>> cases{
        {0, " (Left)"},    {9, " (Left)"},    {10, ""},           {58, ""},
        {59, " (Center)"}, {63, " (Center)"}, {67, " (Center)"}, {68, ""},
        {117, ""},         {118, " (Right)"}, {127, " (Right)"},
    };
    for (const auto& [value, suffix] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(ChannelStatusTexts::panSuffix(value), suffix);
    }
}

TEST(ChannelStatusTexts, ChannelTextsShowTheMidiChannelAndStripTextsTheStrip)
{
    StripSettings s;
    // Pan and knob texts print MidiChannel + 1, while mute and solo take a strip index and print
    // it plus 1.
    s.MidiChannel = 9; // strip elsewhere, channel 10
    s.PanValue = 118;
    s.Knob3Controller = 91;
    s.Knob3Value = 40;
    EXPECT_EQ(ChannelStatusTexts::pan(s), "Channel: 10 Panning: 118 (Right)");
    EXPECT_EQ(ChannelStatusTexts::knob(s, 3), "Channel: 10 Controller(91): 40");
    EXPECT_EQ(ChannelStatusTexts::mute(2, true), "Muting Channel: 3");
    EXPECT_EQ(ChannelStatusTexts::mute(15, false), "Unmuting Channel: 16");
    EXPECT_EQ(ChannelStatusTexts::solo(0, true), "Solo Channel: 1");
    EXPECT_EQ(ChannelStatusTexts::solo(8, false), "Unsolo Channel: 9");
}

TEST(KnobPopupPlacement, RowsStepUpFortyPixelsFromBelowKnobZeroAndColumnsRight)
{
    const QPoint origin(200, 20);
    struct Case
    {
        int knob;
        QPoint offset; // from the window's frame
    };
    // The cases fit row = k / 16 and column = k % 16, with y = 193 + 80 - 40·row and x = 23 +
    // 40·column. For knob 37 that is row 2, column 5, giving (223, 193).
    const std::vector<Case> cases{
        {0, {23, 193 + 80}},            // row 1: 80 below Knob0's top
        {16, {23, 193 + 40}},           // row 2
        {32, {23, 193}},                // row 3
        {48, {23, 193 - 40}},           // row 4: 40 above it
        {37, {23 + 40 * 5, 193}},       // column 6 of row 3
        {63, {23 + 40 * 15, 193 - 40}}, // last knob
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knob);
        EXPECT_EQ(KnobPopupPlacement::position(origin, c.knob), origin + c.offset);
    }
}
