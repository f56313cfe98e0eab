#pragma once

#include "PlainGeometry.h"

// Which way the marquee's text block travels.
enum class TScrollDirection {
    sdStatic,
    sdRightToLeft,
    sdLeftToRight,
    sdTopToBottom,
    sdBottomToTop
};

// Lettering effect of the marquee.
enum class TTextStyle { tsNormal, tsRaised, tsLowered, tsShaddow };

// Where a line sits inside the block when lines differ in width.
enum class LineAlignment { Left, Right, Center };

// The marquee's measures and positions in whole logical pixels.
class ScrollGeometry
{
public:
    static constexpr int MinimumSpeed = 1;
    static constexpr int MaximumSpeed = 1000;
    // Steps come no faster than this: the lettering stays readable and a
    // running marquee costs next to nothing.
    static constexpr int MinimumIntervalMs = 30;

    // Speed in milliseconds per step, clamped to 1..1000.
    static int clampSpeed(int speed);
    // The timer interval a speed gives: the speed, but never below
    // MinimumIntervalMs.
    static int timerInterval(int speed);
    // Steps of one pass; zero or fewer count as one (a pass needs a step).
    static int effectiveSteps(int steps);

    // Extra room the lettering effect needs around each line.
    static int effectExtra(TTextStyle style, int depth);
    // Line height: the font's cell height plus its internal leading, plus
    // the effect's extra room.
    static int lineHeight(int cellHeight, int internalLeading, TTextStyle style, int depth);
    // Width a line of text occupies with its effect.
    static int lineWidth(int textWidth, TTextStyle style, int depth);
    // Offset of the lettering itself inside its line box, so the effect's
    // copies (drawn at plus and minus the depth) stay inside the box.
    static int letteringOffset(TTextStyle style, int depth);

    // Offsets that centre a block smaller than the control; 0 on an axis
    // where the block is as large as the control or larger.
    static IntPoint centringOffset(int width, int height, int blockWidth, int blockHeight);

    // Top-left corner of the block at `step` of `steps`: a pass starts with
    // the block just outside one edge and ends just outside the opposite one.
    // Positions are rounded to the nearest pixel, halves to the even one.
    static IntPoint blockOrigin(TScrollDirection direction, int step, int steps, int width,
                                int height, int blockWidth, int blockHeight);

    // A line's left edge inside a block of blockWidth.
    static int lineLeft(LineAlignment alignment, int lineWidth, int blockWidth);
};
