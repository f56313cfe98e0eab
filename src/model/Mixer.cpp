/*
 * Keeps the console's strip records in m_strips, next to panel state for faders, knobs and
 * buttons. Each user action becomes MIDI sends through m_output, a status line through m_status,
 * and a changed(strip, aspect) signal, where strip -1 means every strip. Public actions check the
 * strip or knob index, then hand over to store* helpers that write the record, send and report.
 * The refresh* functions and UpdateControls rebuild panel state from the records and send it
 * again. Solo saves every strip's mute in m_soloSavedMute and restores it when the solo ends.
 * Effect bytes go to an optional EffectSink, and setups copy records, effects, labels, names and
 * limits in and out.
 */
#include "Mixer.h"

#include "ChannelStatusTexts.h"
#include "EffectSink.h"
#include "StatusTexts.h"
#include "StripDefaults.h"

#include <QTimer>

#include <algorithm>

namespace {
// Channel-wide messages go to all sixteen MIDI channels, whatever channels the strips use.
constexpr int ChannelCount = 16;
// Controller number used to mute and unmute program-change strips, which have no fader level to
// send.
constexpr int ChannelVolume = 7;
constexpr int AllNotesOff = 123;
constexpr std::int32_t NoteOnStatus = 0x90;
constexpr std::int32_t NoteOffStatus = 0x80;
// Highest group number; 0 means the strip is in no group, as moveFader's test on Group shows.
constexpr int GroupMax = 126;
constexpr std::int32_t OscIntervalMax = 500;

struct ControllerValue
{
    int controller;
    int value;
};
// Per channel, in this order: NRPN parameter number 127/127 (none selected),
// reset all controllers, sustain off, all notes off.
constexpr std::array<ControllerValue, 5> ControllerReset{
    {{99, 127}, {98, 127}, {121, 0}, {64, 0}, {AllNotesOff, 0}}};

bool validStrip(int s)
{
    return s >= 0 && s < StripCount;
}
bool validKnob(int k)
{
    return k >= 0 && k < KnobCount;
}
// In program-change mode the fader position is stored in FaderController, and FaderValue is left
// alone.
bool isProgramChange(const StripSettings& c)
{
    return c.FaderSendType == ProgramChangeStatus;
}
} // namespace

Mixer::Mixer(MidiSink& sink, QObject* parent)
    : QObject(parent), m_output(sink, m_status)
{
    for (int s = 0; s < StripCount; ++s) {
        // Labels and names start from StripDefaults; the other members keep their in-class values.
        m_labels[index(s)] = StripDefaults::label(s);
        m_names[index(s)] = StripDefaults::stripName(s);
    }
}

// --- Faders ------------------------------------------------------------------

void Mixer::sendFader(const StripSettings& c)
{
    // A muted strip keeps the new value but sends nothing; unmuting sends it through storeMute.
    if (c.Muted == 0)
        m_output.send(c.FaderSendType, c.MidiChannel, c.FaderController, c.FaderValue);
}

void Mixer::showFaderDisplay(int s, int value)
{
    m_faders[index(s)].display = QString::number(value);
}

void Mixer::moveFader(int s, int value)
{
    if (!validStrip(s))
        return;
    Fader& f = m_faders[index(s)];
    // setFaderMaximum and setFaderMinimum keep minimum <= maximum, which std::clamp needs. With
    // range 0..100, a value of 120 gives position 100.
    f.position = std::clamp(value, f.minimum, f.maximum);
    // The change is made on a copy; the stored record is only replaced at the end, after the group
    // has been dealt with.
    StripSettings c = m_strips[index(s)];
    if (isProgramChange(c))
        c.FaderController = f.position;
    else
        c.FaderValue = f.position;
    if (c.Group != 0) {
        // Every member, this strip included, moves from its stored record;
        // then this strip is taken up again as the group left it.
        moveGroup(c.Group, f.position);
        c = m_strips[index(s)];
    }
    sendFader(c);
    // A null text from StatusTexts::fader leaves the status line as it was.
    if (const QString text = StatusTexts::fader(c); !text.isNull())
        m_status.show(text);
    // The display shows whichever field holds the position for the strip's send type.
    showFaderDisplay(s, isProgramChange(c) ? c.FaderController : c.FaderValue);
    m_strips[index(s)] = c;
    // A group move is told once, for every strip.
    emit changed(c.Group != 0 ? -1 : s, Aspect::Faders);
}

void Mixer::moveGroup(std::int32_t group, int value)
{
    for (int m = 0; m < StripCount; ++m) {
        StripSettings& r = m_strips[index(m)];
        if (r.Group != group)
            continue;
        // Each member takes the position its own range allows.
        Fader& f = m_faders[index(m)];
        // With value 120, a member whose range is 0..100 takes 100, while one with 0..127 takes
        // 120.
        f.position = std::clamp(value, f.minimum, f.maximum);
        if (isProgramChange(r))
            r.FaderController = f.position;
        else
            r.FaderValue = f.position;
        showFaderDisplay(m, f.position);
        // A muted member stores its position but sends nothing.
        sendFader(r);
    }
}

void Mixer::clampFaderPosition(int s)
{
    Fader& f = m_faders[index(s)];
    f.position = std::clamp(f.position, f.minimum, f.maximum);
}

void Mixer::setFaderMaximum(int s, int value)
{
    if (!validStrip(s))
        return;
    Fader& f = m_faders[index(s)];
    // For example, with minimum 20 and maximum 100, setting the maximum to 10 pulls the minimum
    // down to 10 and clamps the position to 10.
    f.maximum = value;
    f.minimum = std::min(f.minimum, value);
    clampFaderPosition(s);
    emit changed(s, Aspect::FaderLimits);
}

void Mixer::setFaderMinimum(int s, int value)
{
    if (!validStrip(s))
        return;
    Fader& f = m_faders[index(s)];
    // The mirror of setFaderMaximum: a minimum above the maximum raises the maximum to match.
    f.minimum = value;
    f.maximum = std::max(f.maximum, value);
    clampFaderPosition(s);
    emit changed(s, Aspect::FaderLimits);
}

bool Mixer::useControlChange(int s)
{
    if (!validStrip(s))
        return false;
    StripSettings& c = m_strips[index(s)];
    // Already in control-change mode: no change and no signal, and the caller gets false.
    if (c.FaderSendType == ControlChangeStatus)
        return false;
    c.FaderSendType = ControlChangeStatus;
    // Brings back the controller number that useProgramChange saved.
    c.FaderController = c.SavedFaderController;
    emit changed(s, Aspect::FaderSendType);
    return true;
}

bool Mixer::useProgramChange(int s)
{
    if (!validStrip(s))
        return false;
    StripSettings& c = m_strips[index(s)];
    if (c.FaderSendType == ProgramChangeStatus)
        return false;
    // Saved first, because in program-change mode FaderController holds the program number that
    // the fader sets.
    c.SavedFaderController = c.FaderController;
    c.FaderSendType = ProgramChangeStatus;
    emit changed(s, Aspect::FaderSendType);
    return true;
}

void Mixer::setFaderController(int s, int controller)
{
    if (!validStrip(s))
        return;
    m_strips[index(s)].FaderController = controller;
    emit changed(s, Aspect::FaderSendType);
}

void Mixer::setMidiChannel(int s, int channel)
{
    if (!validStrip(s))
        return;
    m_strips[index(s)].MidiChannel = channel;
    emit changed(s, Aspect::MidiChannels);
}

// --- Knobs -------------------------------------------------------------------

void Mixer::turnKnob(int k, int position)
{
    if (!validKnob(k))
        return;
    storeKnob(k, position);
    // The strip is k modulo StripCount; the row comes from knobRowOfTag.
    emit changed(k % StripCount, Aspect::Knobs);
}

void Mixer::storeKnob(int k, int position)
{
    const int s = k % StripCount;
    const int row = knobRowOfTag(k);
    Knob& knob = m_knobs[std::size_t(k)];
    // Only the low 8 bits are kept, so 300 becomes 44. The knob's minimum and maximum are not
    // applied here.
    knob.position = std::uint8_t(position & 0xFF);
    StripSettings& c = m_strips[index(s)];
    c.knobValue(row) = knob.position;
    // Knobs send even on a muted strip, unlike faders and pans.
    m_output.send(ControlChangeStatus, c.MidiChannel, c.knobController(row), c.knobValue(row));
    m_status.show(ChannelStatusTexts::knob(c, row));
    knob.display = QString::number(c.knobValue(row));
}

void Mixer::setKnobController(int k, int controller)
{
    if (!validKnob(k))
        return;
    m_strips[index(k % StripCount)].knobController(knobRowOfTag(k)) = controller;
    emit changed(k % StripCount, Aspect::Knobs);
}

void Mixer::setKnobMaximum(int k, int value)
{
    if (!validKnob(k))
        return;
    // The value is truncated to 8 bits, the same as a knob position.
    m_knobs[std::size_t(k)].maximum = std::uint8_t(value);
    emit changed(k % StripCount, Aspect::KnobLimits);
}

void Mixer::setKnobMinimum(int k, int value)
{
    if (!validKnob(k))
        return;
    m_knobs[std::size_t(k)].minimum = std::uint8_t(value);
    emit changed(k % StripCount, Aspect::KnobLimits);
}

void Mixer::refreshKnobs()
{
    // Each knob is set from its value, which reports and sends like a turn;
    // then every value is sent again, row by row.
    for (int k = 0; k < KnobCount; ++k)
        storeKnob(k, m_strips[index(k % StripCount)].knobValue(knobRowOfTag(k)) & 0xFF);
    // Rows count from 1, as knobValue and knobController expect.
    for (int row = 1; row <= KnobRows; ++row)
        for (const StripSettings& r : m_strips)
            m_output.send(ControlChangeStatus, r.MidiChannel, r.knobController(row), r.knobValue(row));
}

// --- Pans, mutes, solos ------------------------------------------------------

void Mixer::pan(int s, int value)
{
    if (!validStrip(s))
        return;
    storePan(s, value);
    emit changed(s, Aspect::Pans);
}

void Mixer::storePan(int s, int value)
{
    // panPosition keeps the unmasked value, and panFrom compares against it; PanValue keeps the
    // low 8 bits.
    m_controls[index(s)].panPosition = value;
    StripSettings& c = m_strips[index(s)];
    c.PanValue = value & 0xFF;
    // Unmuting does not send the pan again: a refresh does.
    if (c.Muted == 0)
        m_output.send(ControlChangeStatus, c.MidiChannel, PanController, c.PanValue);
    m_status.show(ChannelStatusTexts::pan(c));
}

void Mixer::panFrom(int s, int value)
{
    // A pan moves only to a new place on its 0..127 track; a move reports.
    if (value < 0 || value > 127 || value == m_controls[index(s)].panPosition)
        return;
    storePan(s, value);
}

void Mixer::refreshPans()
{
    // A pan that moves sends (unless muted); every pan is then sent once
    // more, muted or not.
    for (int s = 0; s < StripCount; ++s) {
        // Passing the record's own PanValue sends only when the panel position differs from it.
        panFrom(s, m_strips[index(s)].PanValue);
        const StripSettings& r = m_strips[index(s)];
        m_output.send(ControlChangeStatus, r.MidiChannel, PanController, r.PanValue);
    }
}

void Mixer::mute(int s, bool muted)
{
    if (!validStrip(s))
        return;
    storeMute(s, muted);
    emit changed(s, Aspect::Mutes);
}

void Mixer::storeMute(int s, bool muted)
{
    m_controls[index(s)].muteLit = muted;
    StripSettings& c = m_strips[index(s)];
    c.Muted = muted ? 1 : 0;
    // A program-change fader has no level of its own: channel volume goes to
    // 0 and back to full.
    if (isProgramChange(c))
        m_output.send(ControlChangeStatus, c.MidiChannel, ChannelVolume, muted ? 0 : 127);
    else
        m_output.send(c.FaderSendType, c.MidiChannel, c.FaderController, muted ? 0 : c.FaderValue);
    // After the send, so a failed send is reported on this very line.
    m_status.show(ChannelStatusTexts::mute(s, muted));
}

void Mixer::sendMutes()
{
    // Every strip sends what its mute button shows.
    for (int s = 0; s < StripCount; ++s)
        storeMute(s, m_controls[index(s)].muteLit);
    emit changed(-1, Aspect::Mutes);
}

void Mixer::unSolo(int s)
{
    m_strips[index(s)].Soloed = 0;
    for (int m = 0; m < StripCount; ++m)
        m_strips[index(m)].Muted = m_soloSavedMute[index(m)];
    m_controls[index(s)].soloLit = false;
    emit changed(s, Aspect::Solos);
    // Relights the mute buttons from the restored records and emits changed(-1, Mutes).
    UpdateControls(Aspect::Mutes);
}

void Mixer::solo(int t, bool soloed)
{
    if (!validStrip(t))
        return;
    m_controls[index(t)].soloLit = soloed;
    // The working copy is taken before any solo in force ends.
    StripSettings c = m_strips[index(t)];
    // A solo on another strip ends first, so at most one strip is soloed at a time.
    for (int s = 0; s < StripCount; ++s)
        if (m_strips[index(s)].Soloed == 1)
            unSolo(s);
    // Ending a solo in force may have put out this strip's own button.
    if (m_controls[index(t)].soloLit) {
        m_status.show(ChannelStatusTexts::solo(t, true));
        c.Soloed = 1;
        for (int s = 0; s < StripCount; ++s) {
            if (s == t)
                continue;
            StripSettings& r = m_strips[index(s)];
            // Each other strip's own mute is saved before being forced on, so ending the solo can
            // bring it back.
            m_soloSavedMute[index(s)] = std::uint8_t(r.Muted);
            m_controls[index(s)].muteLit = true;
            r.Muted = 1;
        }
        // The soloed strip's mute is saved too, then cleared, so it can be heard during the solo.
        m_soloSavedMute[index(t)] = std::uint8_t(m_strips[index(t)].Muted);
        c.Muted = 0;
        m_controls[index(t)].muteLit = false;
    } else {
        m_status.show(ChannelStatusTexts::solo(t, false));
        c.Soloed = 0;
        for (int s = 0; s < StripCount; ++s)
            m_strips[index(s)].Muted = m_soloSavedMute[index(s)];
        // Takes the restored mute, since the copy was made before any restore.
        c.Muted = m_strips[index(t)].Muted;
        UpdateControls(Aspect::Mutes);
    }
    m_strips[index(t)] = c;
    emit changed(t, Aspect::Solos);
    // Sends every strip's level as its mute button now shows: 0, or controller 7 at 0, for muted
    // strips.
    sendMutes();
}

void Mixer::setAllMutes(bool muted)
{
    if (muted) {
        for (StripSettings& r : m_strips)
            r.Muted = 1;
    } else {
        // Sets only the records' mutes to their defaults; fader limits are reset only for All or
        // Faders.
        ResetValuesToDefault(Aspect::Mutes);
    }
    UpdateControls(Aspect::Mutes);
    // Ends a solo without restoring: the next solo saves the mutes afresh.
    for (int s = 0; s < StripCount; ++s) {
        if (m_strips[index(s)].Soloed == 1)
            m_strips[index(s)].Soloed = 0;
        m_controls[index(s)].soloLit = false;
    }
    emit changed(-1, Aspect::Solos);
    sendMutes();
}

// --- Groups ------------------------------------------------------------------

void Mixer::setGroup(int s, int group)
{
    if (!validStrip(s))
        return;
    StripControls& ctl = m_controls[index(s)];
    // For example, 200 becomes 126 and -3 becomes 0.
    ctl.groupPosition = std::clamp(group, 0, GroupMax);
    StripSettings& c = m_strips[index(s)];
    c.Group = ctl.groupPosition & 0xFFFF;
    m_status.show(StatusTexts::group(c.Group));
    ctl.groupDisplay = StatusTexts::groupDisplay(c.Group);
    emit changed(s, Aspect::Groups);
}

void Mixer::resetGroup(int s)
{
    setGroup(s, 0);
}

// --- Labels, names, effects --------------------------------------------------

void Mixer::setChannelLabel(int s, const QString& label)
{
    if (!validStrip(s))
        return;
    // Longer labels are cut to LabelLength characters.
    m_labels[index(s)] = label.left(LabelLength);
    emit changed(s, Aspect::Labels);
}

void Mixer::resetLabels()
{
    for (int s = 0; s < StripCount; ++s)
        m_labels[index(s)] = StripDefaults::label(s);
    emit changed(-1, Aspect::Labels);
}

void Mixer::setStripName(int s, const QString& name)
{
    if (!validStrip(s))
        return;
    const QString upper = name.left(StripNameLength).toUpper();
    // Names are compared after being cut and uppercased, so typing "bass" over "BASS" emits
    // nothing.
    if (upper == m_names[index(s)])
        return;
    m_names[index(s)] = upper;
    emit changed(s, Aspect::Names);
}

void Mixer::setEffect(int row, int column, std::uint8_t value)
{
    // Both bounds come from the array, so any (row, column) outside m_effects is ignored.
    if (row < 0 || row >= int(m_effects.size()) || column < 0 || column >= int(m_effects[0].size()))
        return;
    std::uint8_t& stored = m_effects[std::size_t(row)][std::size_t(column)];
    const std::uint8_t kept = effectInRange(row, column, value);
    const bool changes = stored != kept;
    stored = kept;
    // Sent even when the stored byte did not change; the signal goes out only on a change.
    sendEffect(row, column);
    if (changes)
        emit changed(-1, Aspect::Effects);
}

std::uint32_t Mixer::effectParameter(int row, int column)
{
    // Reverb: level, program, time, feedback, two spare bytes; chorus:
    // level, program, delay, feedback, rate, depth.
    constexpr std::uint32_t Parameters[2][6] = {{30, 31, 32, 33, 0, 0}, {34, 35, 36, 37, 38, 39}};
    // Out of range gives 0, the same as the reverb's two spare bytes; sendEffect sends nothing for
    // 0.
    if (row < 0 || row > 1 || column < 0 || column > 5)
        return 0;
    return Parameters[row][column];
}

void Mixer::sendEffect(int row, int column)
{
    const std::uint32_t parameter = effectParameter(row, column);
    // With no sink installed, effect bytes are stored but go nowhere.
    if (m_effectSink && parameter != 0)
        m_effectSink->setEffectParameter(parameter, m_effects[std::size_t(row)][std::size_t(column)]);
}

void Mixer::sendEffects()
{
    struct Byte
    {
        int row, column;
    };
    constexpr Byte Knobs[] = {{0, 2}, {0, 3}, {0, 0}, {1, 2}, {1, 3}, {1, 0}, {1, 4}, {1, 5}};
    constexpr Byte All[] = {{0, 1}, {0, 2}, {0, 3}, {0, 0}, {1, 1},
                            {1, 2}, {1, 3}, {1, 0}, {1, 4}, {1, 5}};
    // The bytes in Knobs are sent here and again in the second loop, so they go out twice per
    // call.
    for (const Byte& b : Knobs)
        sendEffect(b.row, b.column);
    for (const Byte& b : All)
        sendEffect(b.row, b.column);
}

std::uint8_t Mixer::effectInRange(int row, int column, std::uint8_t value)
{
    // The reverb row's last two bytes are spare: never sent, kept as stored.
    constexpr int SentColumns[2] = {4, 6};
    constexpr int ProgramColumn = 1;
    // Columns past the sent ones, and rows or columns out of range, come back unchanged.
    if (row < 0 || row > 1 || column < 0 || column >= SentColumns[row])
        return value;
    // The program byte is capped at 7, the others at 127: (1,1) with 200 gives 7, (1,3) with 200
    // gives 127, (0,4) with 200 stays 200.
    return std::min<std::uint8_t>(value, column == ProgramColumn ? 7 : 127);
}

// --- Oscillators -------------------------------------------------------------

void Mixer::switchOscillator(int s, bool on)
{
    if (!validStrip(s))
        return;
    // The status line is shown before the oscillator is switched.
    m_status.show(ChannelStatusTexts::oscillator(s, on));
    m_oscillators.setOn(s, on);
    emit changed(s, Aspect::Oscillators);
}

OscSettings Mixer::oscSettings(int s) const
{
    if (!validStrip(s))
        return {};
    const StripSettings& r = m_strips[index(s)];
    return {r.OscInterval, r.OscController, r.OscMin, r.OscMax};
}

void Mixer::setOscSettings(int s, const OscSettings& settings)
{
    if (!validStrip(s))
        return;
    StripSettings& r = m_strips[index(s)];
    // Each field is clamped on the way in: the interval to 0..500, the controller and the limits
    // to 0..126.
    r.OscInterval = std::clamp(settings.OscInterval, 0, OscIntervalMax);
    r.OscController = std::clamp(settings.OscController, 0, 126);
    r.OscMin = std::clamp(settings.OscMin, 0, 126);
    r.OscMax = std::clamp(settings.OscMax, 0, 126);
    emit changed(s, Aspect::Oscillators);
}

int Mixer::oscillatorTick()
{
    int left = 0;
    int firstFailed = -1;
    m_oscillators.tick(m_strips, [&](int s, const ShortMessage& m) {
        // left counts the messages that went, and firstFailed records the first strip whose send
        // failed.
        if (m_output.sendRaw(m.status, m.data1, m.data2))
            ++left;
        else if (firstFailed < 0)
            firstFailed = s;
    });
    if (firstFailed >= 0 && !m_oscillatorFailureSaid) {
        // The line carries the output's error text.
        m_status.show(ChannelStatusTexts::oscillator(firstFailed, true));
        // Latched, so a failure that goes on is reported once. Only a tick in which something went
        // and nothing failed clears the latch.
        m_oscillatorFailureSaid = true;
    } else if (firstFailed < 0 && left > 0) {
        m_oscillatorFailureSaid = false;
    }
    return left;
}

// --- Reset and refresh -------------------------------------------------------

void Mixer::ResetValuesToDefault(Aspect aspect)
{
    // Resets only the records; the panel and MIDI catch up through UpdateControls.
    StripDefaults::reset(m_strips, aspect);
    if (aspect == Aspect::All || aspect == Aspect::Faders) {
        for (int s = 0; s < StripCount; ++s) {
            // The maximum is set before the minimum, and each setter keeps minimum <= maximum.
            // Each call also clamps the position and emits FaderLimits for its strip.
            setFaderMaximum(s, FaderMaxDefault);
            setFaderMinimum(s, FaderMinDefault);
        }
    }
}

void Mixer::refreshFaders()
{
    for (int s = 0; s < StripCount; ++s) {
        const StripSettings& r = m_strips[index(s)];
        Fader& f = m_faders[index(s)];
        f.position = std::clamp(r.FaderValue, f.minimum, f.maximum);
        // The display shows the stored value, while the send uses the clamped position. FaderValue
        // 120 with range 0..100 shows "120" and sends 100.
        showFaderDisplay(s, r.FaderValue);
        // The fader's own position leaves, so a value beyond its range is
        // sent as the range allows.
        if (r.Muted == 0)
            m_output.send(r.FaderSendType, r.MidiChannel, r.FaderController, f.position);
    }
}

void Mixer::UpdateControls(Aspect aspect)
{
    // Knobs, Faders and Pans send MIDI as well; Groups, Mutes and Solos only rebuild panel state.
    switch (aspect) {
    case Aspect::All:
        for (Aspect a : {Aspect::Knobs, Aspect::Faders, Aspect::Groups, Aspect::Pans, Aspect::Mutes,
                         Aspect::Solos})
            UpdateControls(a);
        // Each aspect has already emitted its own changed(-1, aspect); All itself emits nothing.
        return;
    case Aspect::Knobs: refreshKnobs(); break;
    case Aspect::Faders: refreshFaders(); break;
    case Aspect::Groups:
        for (int s = 0; s < StripCount; ++s) {
            const std::int32_t g = m_strips[index(s)].Group;
            // Group numbers outside 0..126 are clamped for the control; the display is built from
            // the stored value.
            m_controls[index(s)].groupPosition = std::clamp(int(g & 0xFFFF), 0, GroupMax);
            m_controls[index(s)].groupDisplay = StatusTexts::groupDisplay(g);
        }
        break;
    case Aspect::Pans: refreshPans(); break;
    case Aspect::Mutes:
        for (int s = 0; s < StripCount; ++s)
            m_controls[index(s)].muteLit = m_strips[index(s)].Muted != 0;
        break;
    case Aspect::Solos:
        for (int s = 0; s < StripCount; ++s)
            m_controls[index(s)].soloLit = m_strips[index(s)].Soloed != 0;
        break;
    // Any other aspect returns without a signal.
    default: return;
    }
    emit changed(-1, aspect);
}

void Mixer::resetAll()
{
    // Labels first, then the records and limits; UpdateControls then rebuilds the panel from them
    // and sends.
    resetLabels();
    ResetValuesToDefault(Aspect::All);
    UpdateControls(Aspect::All);
}

// --- Channel-wide messages ---------------------------------------------------

void Mixer::resetAllControllers()
{
    for (int c = 0; c < ChannelCount; ++c)
        for (const ControllerValue& cv : ControllerReset)
            m_output.send(ControlChangeStatus, c, cv.controller, cv.value);
}

void Mixer::allNotesOff()
{
    for (int c = 0; c < ChannelCount; ++c)
        m_output.send(ControlChangeStatus, c, AllNotesOff, 0);
}

void Mixer::playTestNote(int s)
{
    if (!validStrip(s))
        return;
    const StripSettings& c = m_strips[index(s)];
    // A muted strip gets a status line instead of a note.
    if (c.Muted != 0) {
        m_status.show(QStringLiteral("Strip %1 is muted: no test note").arg(s + 1));
        return;
    }
    const std::int32_t channel = c.MidiChannel;
    // The note-off is scheduled only if the note-on went out.
    if (!m_output.send(NoteOnStatus, channel, TestNote, TestNoteVelocity))
        return;
    m_status.show(QStringLiteral("Channel: %1 Test note").arg(channel + 1));
    // The channel is captured by value, so changing the strip's channel meanwhile still turns off
    // the right note. Qt drops the call if this Mixer is destroyed first.
    QTimer::singleShot(TestNoteLength, this, [this, channel] {
        m_output.send(NoteOffStatus, channel, TestNote, 0);
    });
}

// --- Setups ------------------------------------------------------------------

MixerSetup Mixer::captureSetup() const
{
    MixerSetup setup;
    setup.Strips = m_strips;
    setup.EffectSettings = m_effects;
    setup.ChannelLabels = m_labels;
    setup.stripNames = m_names;
    for (int s = 0; s < StripCount; ++s)
        setup.faderLimits[index(s)] = {m_faders[index(s)].maximum, m_faders[index(s)].minimum};
    for (int k = 0; k < KnobCount; ++k)
        setup.knobLimits[std::size_t(k)] = {m_knobs[std::size_t(k)].minimum, m_knobs[std::size_t(k)].maximum};
    return setup;
}

void Mixer::applySetup(const MixerSetup& setup)
{
    // The records are copied whole. Neither this function nor the rest of applySetup sends MIDI or
    // effect bytes; refresh and sendEffects do that.
    m_strips = setup.Strips;
    for (int row = 0; row < int(m_effects.size()); ++row)
        for (int column = 0; column < int(m_effects[0].size()); ++column)
            m_effects[std::size_t(row)][std::size_t(column)] = effectInRange(
                row, column, setup.EffectSettings[std::size_t(row)][std::size_t(column)]);
    for (int s = 0; s < StripCount; ++s) {
        m_labels[index(s)] = setup.ChannelLabels[index(s)].left(LabelLength);
        const MixerSetup::FaderLimits& l = setup.faderLimits[index(s)];
        // These setters also clamp each fader's position and emit FaderLimits for the strip.
        setFaderMaximum(s, l.MaximumValue);
        setFaderMinimum(s, l.MinimumValue);
        // Cut, uppercased, and signalled only for names that changed.
        setStripName(s, setup.stripNames[index(s)]);
    }
    for (int k = 0; k < KnobCount; ++k) {
        m_knobs[std::size_t(k)].minimum = setup.knobLimits[std::size_t(k)].Min;
        m_knobs[std::size_t(k)].maximum = setup.knobLimits[std::size_t(k)].Max;
    }
    emit changed(-1, Aspect::KnobLimits);
    emit changed(-1, Aspect::Labels);
    emit changed(-1, Aspect::Effects);
}

void Mixer::setStrip(int s, const StripSettings& record)
{
    if (!validStrip(s))
        return;
    // The record is replaced with no send, no clamping and no signal.
    m_strips[index(s)] = record;
}
