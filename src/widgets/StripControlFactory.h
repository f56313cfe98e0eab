#pragma once

class QWidget;
class TBitCheckBox;
class TRangeSlider;
class TXSpinSlider;

// Ready-made strip controls: the generic widgets dressed in the console's
// artwork, with their Tag, object name and a spoken name. Placing them is up
// to the owner; each comes at its picture's size.
class StripControlFactory
{
public:
    // Knob<k> (0..63, strip = k mod 16, row = k div 16 + 1), 19 x 19,
    // Min 0, Max 126, Position 0 at the minimum stop. Spoken as "Knob <k+1>".
    static TXSpinSlider* createKnob(int knobNumber, QWidget* parent);

    // Pan<strip>, 36 x 10: one thumb, Max 127, MinPosition 63. The pan value
    // is MinPosition, reported through OnMinChange. Spoken as "Pan <strip+1>".
    static TRangeSlider* createPan(int strip, QWidget* parent);

    // MuteBtn<strip> / SoloBtn<strip>, 32 x 12, flat, lit red / amber when
    // checked. Spoken as "Mute <strip+1>" / "Solo <strip+1>".
    static TBitCheckBox* createMuteButton(int strip, QWidget* parent);
    static TBitCheckBox* createSoloButton(int strip, QWidget* parent);

    // OscBtn<strip>, 35 x 12, three-dimensional, lit green when checked, with
    // a dimmed second cell shown while disabled. Created disabled, as the
    // window design has it. Spoken as "Oscillator <strip+1>".
    static TBitCheckBox* createOscButton(int strip, QWidget* parent);
};
