/*
 * Table tests for the pure GlyphLayout helpers and for nextTriState. They cover how many cells a
 * picture strip holds, which cell a disabled control draws, where the caption box and picture sit
 * in the client area, and the order a click walks through the tri-state values.
 */
#include "GlyphLayout.h"
#include "TriState.h"

#include <gtest/gtest.h>

TEST(GlyphLayout, CellCountFromTheStripsShape)
{
    struct Case
    {
        int width;
        int height;
        std::optional<int> cells;
    };
    // 64 × 16 holds four squares but clamps to 2, and 48 × 16 holds three and also gives 2. Zero
    // width gives 1, while zero height or a width that is not a whole number of squares gives no
    // count.
    const Case cases[] = {
        {64, 16, 2},            {16, 16, 1},
        {33, 14, std::nullopt}, // not a whole number of squares: keeps its count
        {48, 16, 2},            // asks for 3, gets 2
        {70, 12, std::nullopt}, // the oscillator strip
        {0, 16, 1},             {16, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlyphLayout::cellCountFor(c.width, c.height), c.cells)
            << c.width << " x " << c.height;
    // clampCells keeps the count within 1..2.
    EXPECT_EQ(GlyphLayout::clampCells(0), 1);
    EXPECT_EQ(GlyphLayout::clampCells(5), 2);
}

TEST(GlyphLayout, DisabledUsesTheSecondCellOnlyWhenThereIsOne)
{
    EXPECT_EQ(GlyphLayout::sourceCell(true, 2), 0);
    EXPECT_EQ(GlyphLayout::sourceCell(false, 2), 1);
    EXPECT_EQ(GlyphLayout::sourceCell(false, 1), 0);
}

TEST(GlyphLayout, CaptionBox)
{
    struct Case
    {
        const char* what;
        bool rightJustify;
        int cellWidth;
        int textWidth;
        int textHeight;
        int clientWidth;
        int clientHeight;
        IntRect expected;
    };
    // With right justification the caption starts at cellWidth + 4 (13 → 17) and ends textWidth
    // later (67), clipped to clientWidth (97); at the left it starts at 1. A start of 36 past a
    // 32-pixel client gives an empty box.
    const Case cases[] = {
        {"caption right of the picture", true, 13, 50, 13, 97, 17, {17, 0, 67, 16}},
        {"caption at the left", false, 13, 50, 13, 97, 17, {1, 0, 51, 16}},
        {"clipped at the right edge", true, 13, 200, 13, 97, 17, {17, 0, 97, 16}},
        {"taller than the control: clipped top and bottom", true, 13, 20, 15, 97, 12,
         {17, 0, 37, 12}},
        {"start beyond the control: nothing", true, 32, 60, 13, 32, 12, {36, 0, 36, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IntRect r = GlyphLayout::captionRect(c.rightJustify, c.cellWidth, c.textWidth,
                                                   c.textHeight, c.clientWidth, c.clientHeight);
        // An empty expectation is checked only by isEmpty, not by its coordinates.
        if (c.expected.isEmpty())
            EXPECT_TRUE(r.isEmpty());
        else
            EXPECT_EQ(r, c.expected);
    }
}

TEST(GlyphLayout, PictureOrigin)
{
    // Right-justified puts the picture at x 0; otherwise x is 97 − 13 = 84. y is (17 − 13) / 2 =
    // 2, and in a 10-pixel client it is (10 − 13) / 2 = -1, since integer division truncates.
    EXPECT_EQ(GlyphLayout::pictureOrigin(true, 13, 13, 97, 17), (IntPoint{0, 2}));
    EXPECT_EQ(GlyphLayout::pictureOrigin(false, 13, 13, 97, 17), (IntPoint{84, 2}));
    EXPECT_EQ(GlyphLayout::pictureOrigin(true, 32, 12, 32, 12), (IntPoint{0, 0}));
    EXPECT_EQ(GlyphLayout::pictureOrigin(true, 13, 13, 97, 10), (IntPoint{0, -1}));
}

TEST(TriState, ClickOrder)
{
    struct Case
    {
        TriState from;
        bool allowGrayed;
        TriState to;
    };
    // Without allowGrayed, Grayed leads to Checked and the others toggle; with it, clicks go
    // Unchecked → Grayed → Checked → Unchecked.
    const Case cases[] = {
        {TriState::Unchecked, false, TriState::Checked},
        {TriState::Checked, false, TriState::Unchecked},
        {TriState::Grayed, false, TriState::Checked},
        {TriState::Unchecked, true, TriState::Grayed},
        {TriState::Grayed, true, TriState::Checked},
        {TriState::Checked, true, TriState::Unchecked},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextTriState(c.from, c.allowGrayed), c.to);
}
