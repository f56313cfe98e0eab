#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

// Glyph strips of the console's small LED keys. Each strip is one row of
// equal cells: the enabled picture, then (for keys that have one) the
// disabled picture. Lit keys glow in their colour, unlit keys are dark with a
// faint tint, grayed and disabled ones dimmer still.
class ButtonArt
{
public:
    enum class Key { Mute, Solo, Oscillator };
    enum class Look { Unchecked, Checked, Grayed };

    static QSize cellSize(Key key);
    static int cellCount(Key key);
    static QColor litColour(Key key);

    // The whole strip of a key in one look, cellCount(key) cells wide.
    static QImage glyph(Key key, Look look, qreal devicePixelRatio = 1.0);

    // A plain 13 x 13 check box in the console's colours, one cell, for check
    // boxes that were given no pictures of their own.
    static QImage defaultCheckGlyph(Look look, qreal devicePixelRatio = 1.0);
};
