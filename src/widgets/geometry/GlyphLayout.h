#pragma once

#include "PlainGeometry.h"

#include <optional>

// Layout of a bitmap check box: the glyph strip's cells, where the picture
// and the caption go.
class GlyphLayout
{
public:
    static constexpr int MinCells = 1;
    static constexpr int MaxCells = 2;

    static int clampCells(int cells);

    // Cell count of a strip whose width is an exact multiple of its height,
    // clamped to 1..2; empty when it is not (the strip keeps its count).
    static std::optional<int> cellCountFor(int width, int height);

    // Cell to draw: the second (index 1) when disabled and there are two.
    static int sourceCell(bool enabled, int cells);

    // Caption box beside the picture, clipped to the client area. rightJustify
    // puts the picture at the left edge and the caption to its right.
    // textWidth excludes the accelerator marker.
    static IntRect captionRect(bool rightJustify, int cellWidth, int textWidth, int textHeight,
                               int clientWidth, int clientHeight);

    // Top-left corner of the picture.
    static IntPoint pictureOrigin(bool rightJustify, int cellWidth, int pictureHeight,
                                  int clientWidth, int clientHeight);
};
