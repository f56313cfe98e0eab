#pragma once

#include "Takeover.h"

#include <QString>
#include <QStringList>

class Mixer;

// The Mixer's controls a controller can drive, by the accessible names the
// window gives them: "Fader 1".."Fader 16", "Knob 1".."Knob 64", "Pan n",
// "Mute n", "Solo n", "Group n", "Oscillator n", and the effects dialog's
// "Reverb level", "Chorus program", ... Reads what each shows and moves it
// through the same Mixer operation as the musician's gesture; the oscillator
// buttons only while the window has them enabled. An effect control names
// its byte in the Mixer's effect table, so it acts whether or not the dialog
// is open.
class MixerControls
{
public:
    explicit MixerControls(Mixer& mixer) : m_mixer(mixer) {}

    static bool exists(const QString& control);
    // Mutes, solos and oscillators: a press switches them.
    static bool isButton(const QString& control);
    // Every control name, in panel order (faders, knobs, groups, pans, mutes,
    // solos, oscillators, then the effects dialog's controls).
    static QStringList all();
    // The effects dialog's knobs and program selectors, in its order.
    static QStringList effects();

    ControlRange range(const QString& control) const;
    // Where the control stands; a button 1 when lit, else 0.
    int value(const QString& control) const;
    // Moves the control to `value` (inside range()); a button is switched to
    // lit for a non-zero value.
    void apply(const QString& control, int value);
    // Whether the oscillator buttons take presses (as the window's do).
    void setOscillatorsEnabled(bool enabled) { m_oscillatorsEnabled = enabled; }

private:
    enum class Type { None, Fader, Knob, Pan, Mute, Solo, Group, Oscillator, Effect };
    struct Target
    {
        Type type = Type::None;
        int index = -1; // strip, knob 0..63, or the effect control's place
    };
    static Target parse(const QString& control);

    Mixer& m_mixer;
    bool m_oscillatorsEnabled = false;
};
