#pragma once

#include "StripSettings.h"

#include <QPoint>

// Where the popups of a knob open, in screen coordinates: beside the knob's
// column, at a height that depends on its row (row 1, the lowest, 80 px below
// Knob0's top; each row higher 40 px further up), measured from the main
// window's frame.
struct KnobPopupPlacement
{
    static constexpr int Knob0Left = 23;
    static constexpr int Knob0Top = 193;
    static constexpr int Pitch = 40;

    static constexpr QPoint position(QPoint windowOrigin, int knob)
    {
        const int column = knob % StripCount;
        const int rowIndex = knob / StripCount; // 0 for row 1 .. 3 for row 4
        return {windowOrigin.x() + Knob0Left + Pitch * column,
                windowOrigin.y() + Knob0Top + 80 - Pitch * rowIndex};
    }
};
