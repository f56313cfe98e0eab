#pragma once

#include "MixerAspect.h"
#include "MixerSetup.h"
#include "OscSettings.h"
#include "OscillatorBank.h"
#include "StatusLine.h"
#include "StripOutput.h"
#include "StripSettings.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

class EffectSink;
class MidiSink;

// The whole mixer: the sixteen strip records, the channel labels, the strip
// names, the card's effect bytes, every fader's and knob's range and what
// each control shows, and the mutes saved by a solo. Every gesture of the
// musician is one operation here; it sends its messages through the one
// StripOutput, writes its status line and says what changed.
//
// Views show what `changed` names (strip -1 = every strip) and forward
// gestures; they hold no mixer state of their own.
class Mixer : public QObject
{
    Q_OBJECT
public:
    using Aspect = MixerAspect;

    // What one fader shows: its range, its position (always inside the
    // range) and the number on its display (empty until first shown).
    struct Fader
    {
        int minimum = FaderMinDefault;
        int maximum = FaderMaxDefault;
        int position = 0;
        QString display;
    };
    // What one knob shows: its range and position (bytes, as the knob holds
    // them) and its display.
    struct Knob
    {
        std::uint8_t minimum = KnobMinDefault;
        std::uint8_t maximum = KnobMaxDefault;
        std::uint8_t position = 0;
        QString display;
    };
    // What one strip's pan, buttons and group selector show.
    struct StripControls
    {
        int panPosition = PanCenter;
        bool muteLit = false;
        bool soloLit = false;
        int groupPosition = 0;
        QString groupDisplay;
    };

    explicit Mixer(MidiSink& sink, QObject* parent = nullptr);

    // Where effect parameters go; none (the default) sends nothing.
    void setEffectSink(EffectSink* sink) { m_effectSink = sink; }

    // --- State ---------------------------------------------------------
    const StripArray& strips() const { return m_strips; }
    const StripSettings& strip(int s) const { return m_strips[index(s)]; }
    const QString& channelLabel(int s) const { return m_labels[index(s)]; }
    const QString& stripName(int s) const { return m_names[index(s)]; }
    const EffectTable& effectSettings() const { return m_effects; }
    const Fader& fader(int s) const { return m_faders[index(s)]; }
    const Knob& knob(int k) const { return m_knobs[std::size_t(k)]; }
    const StripControls& controls(int s) const { return m_controls[index(s)]; }
    std::uint8_t soloSavedMute(int s) const { return m_soloSavedMute[index(s)]; }
    StatusLine& status() { return m_status; }
    const StatusLine& status() const { return m_status; }

    // --- Gestures on one strip ----------------------------------------
    // The fader moved to `value` (already inside its range): stores it (as
    // the program for a program-change fader), moves its group, sends unless
    // muted.
    void moveFader(int s, int value);
    // Knob 0..63 turned to `position`: stores and sends, muted or not.
    void turnKnob(int k, int position);
    // The pan moved: stores and sends unless muted.
    void pan(int s, int value);
    void mute(int s, bool muted);
    // Solo on or off for strip s; a solo mutes every other strip and ends any
    // solo in force, restoring the mutes it saved.
    void solo(int s, bool soloed);
    void setGroup(int s, int group);
    // The group popup's "Reset": strip s leaves its group.
    void resetGroup(int s);
    // The fader popup's send types. Each returns whether the type changed.
    bool useControlChange(int s);
    bool useProgramChange(int s);
    void setFaderController(int s, int controller);
    void setKnobController(int k, int controller);
    void setMidiChannel(int s, int channel);
    // A fader's limits follow a slider's rules: a maximum below the minimum
    // drags the minimum along (and the reverse); the position stays inside.
    void setFaderMaximum(int s, int value);
    void setFaderMinimum(int s, int value);
    void setKnobMaximum(int k, int value);
    void setKnobMinimum(int k, int value);
    // Cut to 30 characters.
    void setChannelLabel(int s, const QString& label);
    // Cut to five characters, upper case.
    void setStripName(int s, const QString& name);
    // One effect byte (row 0 reverb, row 1 chorus) set by hand: stored and
    // sent as its card parameter. A byte the card is sent is kept within
    // what it takes: programs (column 1) 0..7, the others 0..127; the
    // reverb's two spare bytes are stored as they come and never sent.
    void setEffect(int row, int column, std::uint8_t value);
    static std::uint8_t effectInRange(int row, int column, std::uint8_t value);
    // The card parameter (30..39) of an effect byte; 0 for a spare byte.
    static std::uint32_t effectParameter(int row, int column);
    // Sends the stored effect bytes as the effects dialog does when it
    // opens: each knob's byte in the dialog's order (reverb time, feedback,
    // level; chorus delay, feedback, level, rate, depth), then all ten
    // parameters, reverb then chorus (31, 32, 33, 30, 35, 36, 37, 34, 38, 39).
    void sendEffects();

    // --- Commands on every strip --------------------------------------
    void ResetValuesToDefault(Aspect aspect);
    // Pushes the records into what the controls show and sends what carries
    // sound, for one aspect (All: knobs, faders, groups, pans, mutes, solos).
    void UpdateControls(Aspect aspect);
    // Labels "Fader 1" .. "Fader 16".
    void resetLabels();
    // Labels, records and ranges back to their defaults, then all sent.
    void resetAll();
    // Mute all / unmute all; ends a solo without restoring its mutes.
    void setAllMutes(bool muted);
    // NRPN null, reset all controllers, sustain off, all notes off on each of
    // the 16 channels (80 messages).
    void resetAllControllers();
    // All notes off on each of the 16 channels.
    void allNotesOff();
    // Strip s plays a short middle C on its channel, unless it is muted (a
    // solo mutes the others): Note On now, Note Off after TestNoteLength,
    // whatever mute says by then, so the note never hangs.
    void playTestNote(int s);
    static constexpr int TestNote = 60;
    static constexpr int TestNoteVelocity = 100;
    static constexpr int TestNoteLength = 600; // ms

    // --- Oscillators ----------------------------------------------------
    bool oscillatorOn(int s) const { return m_oscillators.OscillatorOn(s); }
    // The window's timer runs while this is true, and only then.
    bool anyOscillatorOn() const { return m_oscillators.anyOn(); }
    // Strip s's oscillator button: switches its oscillator and says so. Its
    // wave starts again at OscMin when switched on; its counter is kept.
    void switchOscillator(int s, bool on);
    OscSettings oscSettings(int s) const;
    // Interval 0..500, controller and both ends 0..126; a running oscillator
    // follows at its next tick.
    void setOscSettings(int s, const OscSettings& settings);
    // One tick of the window's timer: counts, then sends the oscillator
    // messages that are due, in strip order, whatever mute and solo say.
    // A failing send writes one status line (not one per tick while the
    // port stays away). Returns the number of messages that left.
    int oscillatorTick();

    // --- Whole setups --------------------------------------------------
    MixerSetup captureSetup() const;
    // Records, effects, labels, ranges and names in place; nothing is sent
    // (a refresh follows).
    void applySetup(const MixerSetup& setup);
    // A record stored as it is: nothing sent, no control moves.
    void setStrip(int s, const StripSettings& record);

signals:
    void changed(int strip, MixerAspect aspect);

private:
    static std::size_t index(int s) { return std::size_t(s); }
    void sendFader(const StripSettings& c);
    void moveGroup(std::int32_t group, int value);
    void showFaderDisplay(int s, int value);
    // The work of a turn, pan and mute, without telling the views (the
    // refreshes tell them once).
    void storeKnob(int k, int position);
    void storePan(int s, int value);
    void storeMute(int s, bool muted);
    void panFrom(int s, int value);
    void unSolo(int s);
    void sendMutes();
    void refreshKnobs();
    void refreshFaders();
    void refreshPans();
    void clampFaderPosition(int s);

    void sendEffect(int row, int column);

    StatusLine m_status;
    StripOutput m_output;
    EffectSink* m_effectSink = nullptr;
    StripArray m_strips{};
    std::array<QString, StripCount> m_labels;
    std::array<QString, StripCount> m_names;
    EffectTable m_effects{};
    std::array<std::uint8_t, StripCount> m_soloSavedMute{};
    std::array<Fader, StripCount> m_faders{};
    std::array<Knob, KnobCount> m_knobs{};
    std::array<StripControls, StripCount> m_controls{};
    OscillatorBank m_oscillators;
    // The oscillator's last send failed and was said.
    bool m_oscillatorFailureSaid = false;
};
