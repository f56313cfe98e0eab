#pragma once

#include <QRect>
#include <QSize>

class QPainter;

// The effects dialog's picture, 283 x 191 logical pixels: a reverb plate and
// a chorus plate on the graphite desk, with every caption engraved beside the
// place its control and value display take.
namespace FxSettingsArt {

constexpr QSize Size{283, 191};

// The ten places, in the order the plates read: reverb program, time,
// feedback and level down the reverb plate; chorus program, delay, feedback
// and level down the chorus plate, and rate above depth beside them.
enum class Slot {
    ReverbProgram,
    ReverbTime,
    ReverbFeedback,
    ReverbLevel,
    ChorusProgram,
    ChorusDelay,
    ChorusFeedback,
    ChorusLevel,
    ChorusRate,
    ChorusDepth,
};
constexpr int SlotCount = 10;

constexpr int ControlSide = 19;

// The 19 x 19 control of a place.
QRect controlRect(Slot slot);
// Its value display, left of the control: a program name (wide, text face)
// or a number (three digits).
QRect displayRect(Slot slot);

void paint(QPainter& p);

} // namespace FxSettingsArt
