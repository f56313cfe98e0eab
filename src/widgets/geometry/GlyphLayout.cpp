/*
 * Static helpers for a bitmap check box: the glyph strip's cell count, which cell to draw, and
 * where the picture and the caption sit inside the client area.
 */
#include "GlyphLayout.h"

#include <algorithm>

int GlyphLayout::clampCells(int cells)
{
    return std::clamp(cells, MinCells, MaxCells);
}

std::optional<int> GlyphLayout::cellCountFor(int width, int height)
{
    // A 32x16 strip gives 2 cells and 48x16 gives 3, clamped to 2. A 30x16 strip, a height of zero
    // or less, or a negative width gives no count.
    if (height <= 0 || width < 0 || width % height != 0)
        return std::nullopt;
    return clampCells(width / height);
}

int GlyphLayout::sourceCell(bool enabled, int cells)
{
    return !enabled && cells >= 2 ? 1 : 0;
}

IntRect GlyphLayout::captionRect(bool rightJustify, int cellWidth, int textWidth, int textHeight,
                                 int clientWidth, int clientHeight)
{
    const int left = rightJustify ? cellWidth + 4 : 1;
    // Centred vertically and then raised 2 px; the box is also made 3 px taller than the text.
    const int top = (clientHeight - textHeight) / 2 - 2;
    const IntRect box{left, top, left + textWidth, top + textHeight + 3};
    // An empty intersection collapses to a zero-size rectangle at its top-left corner.
    return box.intersected(IntRect{0, 0, clientWidth, clientHeight});
}

IntPoint GlyphLayout::pictureOrigin(bool rightJustify, int cellWidth, int pictureHeight,
                                    int clientWidth, int clientHeight)
{
    return IntPoint{rightJustify ? 0 : clientWidth - cellWidth, (clientHeight - pictureHeight) / 2};
}
