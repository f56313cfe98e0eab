#pragma once

#include <QString>

#include <optional>

// How a controller takes over a control that stands somewhere else.
enum class TakeoverMode {
    // The control follows only once the controller's value has reached or
    // crossed it, so nothing jumps (the default).
    PickUp,
    // The control goes straight to the controller's value.
    Jump,
    // The control moves the way the controller moves, in proportion to the
    // room left on each side, so both reach an end together.
    Scale,
};

QString takeoverModeKey(TakeoverMode mode);
TakeoverMode takeoverModeFromKey(const QString& key);

// The inclusive range a control's value moves in.
struct ControlRange
{
    int minimum = 0;
    int maximum = 127;
};

// The takeover rules of one binding. Pure: it is told each controller value
// and where the control stands, and answers where the control goes.
class Takeover
{
public:
    explicit Takeover(TakeoverMode mode = TakeoverMode::PickUp) : m_mode(mode) {}

    TakeoverMode mode() const { return m_mode; }
    void setMode(TakeoverMode mode);

    // The controller sent `value` (0..valueMax); the control stands at
    // `current` in `range`. Returns the control's new value, or nothing when
    // the control stays where it is.
    std::optional<int> move(int value, int valueMax, int current, ControlRange range);
    // The control was moved by something other than this controller: a
    // picked-up control has to be caught again.
    void controlMovedElsewhere() { m_pickedUp = false; }
    bool pickedUp() const { return m_pickedUp; }

    // Controller value <-> control value, linear over both ranges, rounded;
    // a 7-bit value drives a control of the 7-bit range (0..126 or 0..127)
    // value for value.
    static int toControl(int value, int valueMax, ControlRange range);
    static int toController(int current, int valueMax, ControlRange range);

private:
    TakeoverMode m_mode;
    std::optional<int> m_lastValue;
    bool m_pickedUp = false;
};
